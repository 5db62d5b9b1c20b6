/*
 * Checks how control of city blocks becomes election shares, in two stages. The first tests use
 * Grid, a sparse hand-filled map, so that each vote count can be worked out exactly. The later
 * ones use Town, a small built world, to check that WorldElection presents real objects and links
 * in the same tile form and that shares_world finds its candidates there. Block sets are bit grids
 * with the highest bit of a byte as the first block.
 */
#include "sim/law/election_shares.hpp"

#include <gtest/gtest.h>

#include <map>

#include "sim/lifecycle/fix_refs_fx.hpp"
#include "sim/support/city_fx.hpp"

namespace {

namespace es = sim::law::election_shares;
namespace city = formats::save::city;
using es::BlockGrid;
using es::ElectionTile;

// A map of cols x rows blocks; tiles without an entry have no controller.
struct Grid final : es::ElectionMap {
  std::int32_t cols = 3, rows = 1;
  std::vector<std::uint32_t> types = std::vector<std::uint32_t>(3, 1);
  std::map<std::pair<int, int>, ElectionTile> tiles;
  std::pair<std::int32_t, std::int32_t> size() const override { return {cols, rows}; }
  // Blocks are stored row by row; an index past the end of types reads as type 0.
  std::uint32_t block_type(std::int32_t c, std::int32_t r) const override {
    const auto i = static_cast<std::size_t>(r * cols + c);
    return i < types.size() ? types[i] : 0;
  }
  ElectionTile tile(std::int32_t x, std::int32_t y) const override {
    const auto it = tiles.find({x, y});
    return it == tiles.end() ? ElectionTile{} : it->second;
  }
  // Every inner tile of block (c, r) set to t.
  void fill(int c, int r, ElectionTile t) {
    // A block is 5 x 5 tiles and only the middle 3 x 3 is set: block 1 covers x 6 to 8. The border
    // tiles keep no controller.
    for (int y = 5 * r + 1; y <= 5 * r + 3; ++y)
      for (int x = 5 * c + 1; x <= 5 * c + 3; ++x) tiles[{x, y}] = t;
  }
};

// Sets every bit. The extra byte covers sizes that are not a multiple of 8, such as 3 blocks, for
// which w * h / 8 alone would be 0.
BlockGrid all(std::uint32_t w, std::uint32_t h) { return BlockGrid{w, h, std::vector<std::uint8_t>(w * h / 8 + 1, 0xFF)}; }

// A tile with a controller. Hostility and fear are the same for every gang slot, so the result
// does not depend on which slot is asked about.
ElectionTile house(std::uint8_t kind, std::uint8_t type, std::uint8_t hostility, std::uint8_t fear, std::uint8_t number = 255) {
  ElectionTile t;
  t.gang_link = 0;
  t.kind = kind;
  t.ctrl_type = type;
  t.ctrl_number = number;
  t.hostility.fill(hostility);
  t.fear.fill(fear);
  return t;
}

TEST(GangVotes, BlocksByTheirMeanAttitude) {
  struct Case {
    const char* what;
    ElectionTile t;
    bool qz13;
    std::int32_t votes;
  };
  // Hostility costs the gang a block's vote and fear holds it, with 128 as the neutral mean. A
  // tile of the gang's own ignores the hostility of 200 and counts as 128, hence 1 vote instead of
  // 0. The last three rows show that QZ13 decides whether a lieutenant's number 0 is taken for
  // slot 0.
  for (const Case& c : {
           Case{"no controller: kept", ElectionTile{}, false, 3},
           Case{"warm: cleared", house(2, 0x20, 100, 0), true, 0},
           Case{"mean 128 of three: 3 x 36 / 100 = 1 kept", house(2, 0x20, 0, 0), true, 1},
           Case{"cold: kept", house(2, 0x20, 0, 200), true, 3},
           Case{"kind 4 skipped: kept", house(4, 0x20, 100, 0), true, 3},
           Case{"own gang, fear 0: 128", house(2, 0x1E, 200, 0, 0), true, 1},
           Case{"QZ13 off: a lieutenant without trucks owns for slot 0", house(2, 0x1F, 200, 0, 0), false, 1},
           Case{"QZ13 on: not owned, warm", house(2, 0x1F, 200, 0, 0), true, 0},
           Case{"QZ13 off, trucks: no slot", house(2, 0x1F, 200, 0, 255), false, 0},
       }) {
    sim::core::Faults faults;
    faults.set("QZ13", c.qz13);
    Grid m;
    for (int k = 0; k < 3; ++k) m.fill(k, 0, c.t);
    auto g = all(3, 1);
    // The top three bits, one for each block of the 3 x 1 map.
    g.bytes = {0xE0};
    EXPECT_EQ(es::gang_votes(m, 0, g, faults.qz13), c.votes) << c.what;
  }
  // Blocks of types 4, 7, 9 and 11 to 14 are never examined.
  Grid never;
  never.types = {4, 12, 9};
  for (int k = 0; k < 3; ++k) never.fill(k, 0, house(2, 0x20, 100, 0));
  BlockGrid g{3, 1, {0xE0}};
  // The tiles are as warm as in the cleared case above, yet all three votes remain, because blocks
  // of these types are passed over.
  EXPECT_EQ(es::gang_votes(never, 0, g, false), 3);
}

TEST(GangElectionShares, PoolSplitPurchasesAndPercent) {
  Grid m;
  m.cols = 8;
  m.rows = 1;
  // Only the four blocks of type 12 can be open; the other four stay without a controller.
  m.types = {12, 12, 12, 12, 1, 1, 1, 1};
  for (int k = 0; k < 4; ++k) m.fill(k, 0, house(1, 0x10, 0, 0));  // open: a civilian controller
  const sim::law::vote_filter::FilterMap f{std::vector<std::uint32_t>(8, 1), {}, {{2 << 1, 0}}, 8, 1};
  struct Case {
    const char* what;
    es::SharesInput in;
    sim::law::election::Shares want;
  };
  // In the second row A's 7 votes give 1 percent and B's 493 give 98, and the lost point makes A
  // 2. In the third, 250, 250 and 4 of 504 truncate to 49, 49 and 0, so A ends at 51. In the last
  // row slot 3 has no grid and gets nothing, although every bit of grid 0 is set.
  for (const Case& c : {
           // 500 free votes split in halves; nothing bought.
           Case{"no weights", {{BlockGrid{8, 1, {0}}}, {0}, {128}, {128}, {}}, {50, 50, 0, 0, 0, 0}},
           // wA = 255 / 4 + 1 = 64, wB = 1: A takes 500 x 1 / 65 = 7.
           Case{"warmer A takes less", {{BlockGrid{8, 1, {0}}}, {0}, {255}, {0}, {}}, {2, 98, 0, 0, 0, 0}},
           // The gang buys all four open blocks: 4 votes of 504, A takes the two points lost.
           Case{"bought blocks vote", {{BlockGrid{8, 1, {0}}}, {1}, {128}, {128}, {0}}, {51, 49, 0, 0, 0, 0}},
           Case{"a slot past the grids", {{BlockGrid{8, 1, {0xFF}}}, {0}, {128}, {128}, {3}}, {50, 50, 0, 0, 0, 0}},
       }) {
    EXPECT_EQ(es::gang_election_shares(m, f, c.in, false), c.want) << c.what;
  }
  // Open blocks whose sample has no controller, or a gang-side one, are not open.
  Grid closed = m;
  closed.fill(0, 0, ElectionTile{});
  closed.fill(1, 0, house(1, 0x1D, 0, 0));
  BlockGrid open{8, 1, {0}};
  EXPECT_EQ(es::free_blocks(closed, open), 2u);
  // Blocks 0 and 1 dropped out, which leaves the bits of blocks 2 and 3: 0x20 + 0x10.
  EXPECT_EQ(open.bytes[0], 0x30);
}

TEST(CampaignWeight, ThirteenAndOneHundredThirteen) {
  using E = es::CampaignEntry;
  EXPECT_EQ(es::campaign_weight(std::vector<E>{}), 0);
  EXPECT_EQ(es::campaign_weight(std::vector<E>{{12, 113}, {13, std::nullopt}}), 1);
  // Each 13 adds 1, and 1 more when its second value is 113, so the sum is 1 + 2 = 3. A 113 beside
  // 12 adds nothing.
  EXPECT_EQ(es::campaign_weight(std::vector<E>{{13, 112}, {13, 113}}), 3);
}

TEST(RecordType, ByClass) {
  using C = sim::world::object::Class;
  struct Case {
    C c;
    std::uint8_t t;
  };
  // Classes without a type of their own give 0, so 0 does not identify a class.
  for (const Case& c : {Case{C::Plain, 0}, Case{C::Smoke, 7}, Case{C::Junction, 0}, Case{C::Tram, 8}, Case{C::Car, 0x0D},
                        Case{C::Actor, 0x0F}, Case{C::Civilian, 0x10}, Case{C::Attorney, 0x16}, Case{C::CityPerson, 0x18},
                        Case{C::Gangster, 0x1C}, Case{C::Gang, 0x1E}, Case{C::Informer, 0x24}, Case{C::CrimeEvent, 0}})
    EXPECT_EQ(es::record_type(c.c), c.t) << int(c.c);
  EXPECT_TRUE(es::is_hood_class(0x1A));
  EXPECT_FALSE(es::is_hood_class(0x20));
}

}  // namespace

namespace {

using namespace fix_fx;

// A 2 x 2 city of kind-2 tiles; a gang in slot 0, a squad of it, a
// lieutenant with a truck, a mayor and a judge.
struct Town {
  // The ids follow the order of the add calls in the constructor, counted from 1, and have to be
  // changed together with it.
  static constexpr ObjId GANG = 1, SQUAD = 2, LT = 3, MAYOR = 4, JUDGE = 5;
  World w;
  Town() {
    Builder b;
    b.add(Class::Gang);
    b.add(Class::Gangster);
    b.add(Class::Lieutenant);
    b.add(Class::Mayor);
    b.add(Class::Judge);
    b.link(SQUAD, "+0x74", To{GANG});
    w = b.world();
    w.game.city = city_fx::city_of(2, 2, 2, city::body::Kind2{}).game.city;
    w.gang_slots.resize(1);
    w.gang_slots[0].gang = GANG;
    // Deliberately different from the gang's slot 0, so that a tile's number cannot be mixed up
    // with its slot.
    w.obj_mut(GANG).data.get<Class::Gang>()->gang_index = 6;
    w.obj_mut(LT).data.get<Class::Lieutenant>()->base.garage.trucks.resize(1);
    w.obj_mut(GANG).data.actor()->hostility[0] = 9;
    control(0, 0, GANG);
    control(6, 1, SQUAD);
    control(1, 6, LT);
    control(6, 6, MAYOR);
  }
  void control(std::int32_t x, std::int32_t y, ObjId who) {
    // Splits a tile position into block and cell for a city two blocks wide: (6, 1) is block 0 x 2
    // + 1 = 1 and cell 1 x 5 + 1 = 6. Coordinates must not be negative.
    w.tile_links.push_link({static_cast<std::uint32_t>(y / 5 * 2 + x / 5), static_cast<std::uint8_t>(y % 5 * 5 + x % 5),
                            To{who}, Ref{}});
  }
};

TEST(WorldElection, TilesAsTheCountSeesThem) {
  Town t;
  // A part of a building at (2, 2) whose anchor is cell (0, 0).
  auto& part = city_fx::tile(t.w, 2, 2);
  part.kind = 3;
  part.a = 0;
  part.b = 0;
  const es::WorldElection m(t.w);
  EXPECT_EQ(m.size(), std::make_pair(2, 2));
  struct Case {
    const char* what;
    std::int32_t x, y;
    std::uint8_t link, slot, type, number, kind, anchored;
  };
  // Link 2 means no controller, 1 a member tied to a gang slot, and 0 any other controller, the
  // gang itself included. The building part keeps its own kind 3 but takes its controller from the
  // anchor cell. Only the gang shows a real number, 6; the other controllers show 255.
  for (const Case& c : {
           Case{"off the map", -1, 0, 2, 0, 0, 0, 0, 0},
           Case{"no controller", 1, 1, 2, 0, 0, 0, 2, 0},
           Case{"a gang", 0, 0, 0, 0, 0x1E, 6, 2, 0},
           Case{"the anchor's controller", 2, 2, 0, 0, 0x1E, 6, 3, 1},
           Case{"a squad of slot 0", 6, 1, 1, 0, 0x1C, 255, 2, 0},
           Case{"a lieutenant with a truck", 1, 6, 0, 0, 0x1F, 255, 2, 0},
           Case{"the mayor", 6, 6, 0, 0, 0x20, 255, 2, 0},
       }) {
    const auto tile = m.tile(c.x, c.y);
    EXPECT_EQ(tile.gang_link, c.link) << c.what;
    EXPECT_EQ(tile.ctrl_slot, c.slot) << c.what;
    EXPECT_EQ(tile.ctrl_type, c.type) << c.what;
    EXPECT_EQ(tile.ctrl_number, c.number) << c.what;
    EXPECT_EQ(tile.kind, c.kind) << c.what;
    EXPECT_EQ(tile.anchored, c.anchored) << c.what;
  }
  EXPECT_EQ(m.tile(0, 0).hostility[0], 9);
  // Row 5 lies outside the two rows of the city and reads as type 0.
  EXPECT_EQ(m.block_type(1, 5), 0u);
}

TEST(SharesWorld, NeedsTwoOfficialPersons) {
  Town t;
  EXPECT_FALSE(es::shares_world(t.w, {}));
  // The first index picks the candidate: 0 for A and 1 for B. Without these links there are no
  // shares at all.
  t.w.game_links.push({"g_2554", {0, 0, 0}, To{Town::MAYOR}});
  t.w.game_links.push({"g_2554", {1, 0, 0}, To{Town::JUDGE}});
  sim::law::election::Election e;
  // Two civic candidates and one gang, so only the first three places can hold a share.
  e.count = 3;
  e.entries[0] = {1, 0};
  const auto s = es::shares_world(t.w, e);
  ASSERT_TRUE(s);
  // Four blocks, no open ones: 500 civilian votes in halves and the gang's.
  EXPECT_EQ((*s)[0] + (*s)[1] + (*s)[2], 100);
  EXPECT_EQ((*s)[3], 0);
  t.w.game_links.push({"g_2554", {1, 0, 0}, Ref{}});  // the later link wins: no candidate B
  EXPECT_FALSE(es::shares_world(t.w, e));
}

}  // namespace
