/*
 * Checks the routines that put houses, shops, large lots and whole-block buildings on a city
 * block, first one by one and then through construct, which takes a map tile, a kind and a sub
 * number. Tests that build start from a small city made by lots or classed, replay the expected
 * random numbers on a separate GameRng and compare tiles, bodies, owners and block type with the
 * replay. The number and order of draws are checked as well, because one draw more or less shifts
 * every later result. A building of several tiles has one anchor, whose a is -1, and parts whose a
 * and b hold the anchor's column and row. Orders answered with Refused or Diverged must leave the
 * world as it was.
 */
#include "sim/economy/building_construct.hpp"

#include <gtest/gtest.h>

#include "sim/economy/building_construct/construct.hpp"
#include "sim/economy/building_construct/parts.hpp"
#include "sim/map/path/doors.hpp"
#include "sim/world/map.hpp"
#include "sim/map/tile_controller.hpp"
#include "sim/support/kit_fx.hpp"
#include "sim/support/lot_fx.hpp"
#include "sim/support/rules_fx.hpp"
#include "sim/world/game_fields.hpp"

namespace {

using namespace rules_fx;
namespace bc = sim::economy::building_construct;
namespace nb = sim::economy::new_business;
namespace gf = sim::world::game_fields;
using bc::Cell;
using sim::core::rng::GameRng;
using sim::map::tile_controller::controller_of;

constexpr std::uint32_t BLOCK = 4;  // column 1, row 1 of a 3 x 2 city

// Lots of kind 1 with an actor to copy owners from; records 0 to 150, the
// houses' record 150.
World lots() {
  World wd = lot_fx::lot_city(3, 2);
  auto& e = wd.game.economy;
  e.businesses.resize(151);
  // The three values are picked so that their traces show up later: 1000 is the base of cash, 77
  // reappears as protection_fee, and held starts at 128 so that one more building reads 192.
  for (auto& b : e.businesses) {
    b.v_29 = 1000;
    b.w_46 = 77;
    b.held = 128;
  }
  // The houses' anchor is expected to carry this number as its business, so it must stay inside
  // the 151 records made above.
  e.word_a = 150;
  wd.assets.emplace();
  look_assets(*wd.assets);
  number_constants(wd);
  wd.saved_layout = true;
  p::Actor proto;
  proto.bits_24.v.assign(13, 9);
  proto.bits_24b = 3;
  // Owners are made by copying an actor from this list. A test that clears row 8 gets buildings
  // without an owner.
  wd.lists.rows[8] = {wd.add_object(Class::Actor, w::object::ObjData(proto))};
  wd.person_counter = 60;
  return wd;
}

// Cells count along rows, x + 5 * y, while the marks passed to the builders are indexed by lot, 5
// * x + y. The tile (2, 1) is therefore cell 7 but lot 11; mixing the two swaps column and row.
const city::Tile& at(const World& wd, std::uint32_t x, std::uint32_t y) {
  return wd.game.city.blocks[BLOCK].tiles[x + 5 * y];
}

// Cells (5 x row + column) of kind-3 or kind-9 tiles pointing at the anchor.
std::vector<std::uint32_t> parts_of(const World& wd, Cell anchor) {
  // The anchor itself is not in the result, as its own a is -1 and matches no column. Cells come
  // out in rising order, so callers can compare with a sorted list directly.
  std::vector<std::uint32_t> out;
  for (std::uint32_t c = 0; c < 25; ++c) {
    const auto& t = wd.game.city.blocks[BLOCK].tiles[c];
    if ((t.kind == 3 || t.kind == 9) && t.a == anchor.first && t.b == anchor.second) out.push_back(c);
  }
  return out;
}

// Steps a generator from one state until it reaches the other and returns the number of steps, 0
// when both are equal. The cap of 100000 ends the search when the target is not met, and that
// value then shows up in the failed comparison.
std::uint32_t draws_between(std::uint32_t from, std::uint32_t to) {
  GameRng r{from};
  for (std::uint32_t n = 0; n < 100000; ++n, r.next())
    if (r.state == to) return n;
  return 100000;
}

// Each pass leaves just one reason to build nothing: with assets every lot is marked, the centre
// included; without assets no lot is marked. The unchanged random state shows that both checks
// come before the first draw.
TEST(LotHouses, CentreMarkOrNoKitBuildsNothing) {
  for (bool assets : {true, false}) {
    World wd = lots();
    if (!assets) wd.assets.reset();
    bc::FreedTiles marks{};
    marks.fill(assets ? 1 : 0);
    const World before = wd;
    EXPECT_EQ(bc::lot_houses(wd, BLOCK, marks), std::nullopt);
    EXPECT_TRUE(wd.game.city.blocks == before.game.city.blocks);
    EXPECT_EQ(wd.rng.state, before.rng.state);
  }
}

// Runs every set of marks with three seeds, so that the drawn column and type number vary, and
// works out the expected parts from the marks independently of the builder.
TEST(LotHouses, HousesFollowTheMarks) {
  // Marks by lot index (5 x column + row).
  struct Case {
    const char* name;
    std::vector<std::pair<std::uint8_t, std::uint8_t>> marks;  // lot, mark
  };
  // Lots 6, 11 and 16 are row 1 of columns 1 to 3, lots 8, 13 and 18 are row 3, and lots 7 and 17
  // are the two ends of row 2. Lot 12, the centre, stays unmarked in every case, because a mark
  // there stops the building.
  const std::vector<Case> cases = {
      {"none", {}},
      {"rows 1 and 3 marked 1", {{6, 1}, {8, 1}, {11, 1}, {13, 1}, {16, 1}, {18, 1}}},
      {"row 3 marked 2", {{8, 2}, {13, 2}, {18, 2}}},
      {"row 2 everywhere but the centre", {{7, 1}, {17, 1}}},
  };
  for (std::uint32_t seed : {1u, 2u, 7u}) {
    for (const auto& c : cases) {
      World wd = lots();
      wd.rng.state = seed;
      bc::FreedTiles marks{};
      for (auto [lot, m] : c.marks) marks[lot] = m;
      // Replays the builder's first two draws: the first picks the returned number from 2, 1, 3
      // and the second puts the anchor in column 3 when odd and column 1 when even.
      GameRng r{seed};
      const std::uint32_t number = std::array<std::uint32_t, 3>{2, 1, 3}[r.next() % 3];
      const std::uint8_t column = r.next() & 1 ? 3 : 1;
      const std::uint32_t start = wd.rng.state;
      ASSERT_EQ(bc::lot_houses(wd, BLOCK, marks), number) << c.name;

      std::vector<std::uint32_t> expected;
      for (std::uint32_t y = 1; y <= 3; ++y)
        for (std::uint32_t x = 1; x <= 3; ++x) {
          // A row 1 lot becomes a part on any mark, a row 2 lot on any mark unless it is the
          // anchor's, and a row 3 lot on mark 1 alone. So row 3 marked 2 gives no parts, and with
          // lots 7 and 17 marked and the anchor in column 3 the single part is cell 11.
          const std::uint8_t m = marks[5 * x + y];
          if ((y == 1 && m) || (y == 2 && m && x != column) || (y == 3 && m == 1)) expected.push_back(x + 5 * y);
        }
      EXPECT_EQ(parts_of(wd, Cell{column, 2}), expected) << c.name;
      const auto& anchor = at(wd, column, 2);
      EXPECT_EQ(anchor.kind, 9);
      EXPECT_EQ(anchor.base.own_kind, 9);
      ASSERT_TRUE(std::holds_alternative<city::body::Kind9>(anchor.body));
      const auto& k3 = std::get<city::body::Kind9>(anchor.body).k3;
      EXPECT_EQ(k3.business, 150);
      EXPECT_EQ(k3.protection_fee, 77);
      EXPECT_GE(k3.share, 10);
      EXPECT_LE(k3.income_factor, 120);
      EXPECT_EQ(k3.cash % 10, 0u);  // 1000 x (e2 mod 51) / 100
      // Column + 10 is the cell of (column, 2), since row 2 starts at cell 10.
      EXPECT_TRUE(controller_of(wd, BLOCK, column + 10).has_value());
      // One set of houses adds 64 to the record's 128, however many parts were laid.
      EXPECT_EQ(gf::business_held(wd.game.economy.businesses[150]), 192u);
      // h, c; the anchor's u, look and owner; e1 to e3; u and look per part.
      EXPECT_EQ(draws_between(start, wd.rng.state),
                2 + 1 + look_draws(2) + OWNER_DRAWS + 3 + (1 + look_draws(2)) * expected.size())
          << c.name;
      // Every house has a look of class 9 at a drawn offset 0 to 3.
      expected.push_back(column + 10);
      // The anchor's cell was just appended to the parts, so this loop covers every house.
      for (std::uint32_t cell : expected) {
        const std::string look = look_of(wd.game.city.blocks[BLOCK].tiles[cell]);
        EXPECT_TRUE(look == "9 0 2" || look == "9 1 2" || look == "9 2 2" || look == "9 3 2")
            << c.name << ": " << look;
      }
    }
  }
}

// Kind 142 covers all nine inner cells: the anchor on a corner of the ring, the other seven ring
// cells and the centre.
TEST(LotGroup1, Kind142PlacesEightPartsAndTheCentre) {
  World wd = lots();
  const std::uint32_t start = wd.rng.state;
  GameRng r{start};
  // Ring positions run clockwise from (1, 1) at 0 to (1, 2) at 7, so masking with 6 leaves an even
  // position, which is a corner. The next draw's low bit gives the direction in which the parts
  // are counted.
  const std::int32_t a = static_cast<std::int32_t>(r.next() & 6);
  const std::int32_t s = r.next() & 1 ? 1 : -1;
  r.next();  // the mode, 0 or 1, which draws nothing more here
  const auto anchor = bc::group1(wd, BLOCK, 142);
  ASSERT_EQ(anchor, bc::ring_at(a));
  std::vector<std::uint32_t> want = {6, 7, 8, 11, 12, 13, 16, 17, 18};
  // Takes the anchor out of the nine cells, because parts_of does not list it; the centre, cell
  // 12, stays in as a part.
  want.erase(std::find(want.begin(), want.end(), anchor->first + 5u * anchor->second));
  EXPECT_EQ(parts_of(wd, *anchor), want);
  // The parts of middle 2 take the anchor's words; the one of middle 3 and
  // the fresh ones draw their own.
  const auto look_at = [&](Cell c) { return look_of(at(wd, c.first, c.second)); };
  EXPECT_EQ(look_at(*anchor), "3 142 2");
  // Steps 2 and 4 from an even position land on corners again, and masking with 6 wraps them: from
  // 0 backwards, step 2 is -2, and -2 & 6 is 6, the corner (1, 3).
  for (std::int32_t i : {1, 2, 4, 5, 6})
    EXPECT_EQ(look_at(bc::ring_at(i == 2 || i == 4 ? (a + i * s) & 6 : a + i * s)), "11 25 2") << i;
  EXPECT_EQ(look_at(bc::ring_at(a + 3 * s)), "11 22 3");
  EXPECT_EQ(look_at(bc::ring_at(a + 7 * s)), "11 24 2");
  EXPECT_EQ(look_at(Cell{2, 2}), "13 0 2");
  // g, h, x; the anchor's look (mode 0 or 1), owner, e1, e2; five looks from
  // the anchor (colours and choice), one of middle 3, two in mode 2.
  EXPECT_EQ(draws_between(start, wd.rng.state),
            3 + look_draws(2, false) + OWNER_DRAWS + 2 + 5 * 3 + look_draws(3, false) + 2 * look_draws(2));
}

// A shape draw of 1 is rejected and drawn again. The test needs a seed that is known to take this
// path, otherwise it could pass without a repeat.
TEST(LotGroup1, ShapeDrawRepeatsOnOne) {
  // A seed whose first shape draw is 1 mod 6 and whose second is not.
  std::uint32_t seed = 1;
  // The shape is the fifth draw, so four are skipped. The second condition runs only when the
  // first holds, which makes it the sixth draw, the one that must be accepted.
  for (;; ++seed) {
    GameRng r{seed};
    for (int i = 0; i < 4; ++i) r.next();
    if (r.next() % 6 == 1 && r.next() % 6 != 1) break;
  }
  World wd = lots();
  wd.rng.state = seed;
  // The replay keeps the third draw as g, drops the fifth as the rejected shape and uses the
  // sixth. Dropping one draw too few would compare against the shape that was thrown away.
  GameRng r{seed};
  r.next();
  r.next();
  const std::uint32_t g = r.next();
  r.next();
  r.next();
  const std::uint32_t shape = r.next() % 6;
  // Bit 2 of g picks position 0 or 4, and shapes 2 and 3 move on by one corner. With g = 5 and
  // shape 3 the anchor is at 4 + 2 = 6, the corner (1, 3).
  const std::int32_t a = static_cast<std::int32_t>(g & 4) + (shape == 2 || shape == 3 ? 2 : 0);
  EXPECT_EQ(bc::group1(wd, BLOCK, 120), bc::ring_at(a));
  // The third number of the anchor's look depends on the shape as well: 3 for shapes 2, 4 and 5,
  // and 2 for shapes 0 and 3.
  const std::uint8_t size = shape == 2 || shape == 4 || shape == 5 ? 3 : 2;
  EXPECT_EQ(look_of(at(wd, bc::ring_at(a).first, bc::ring_at(a).second)), cat("3 120 ", size));
  EXPECT_EQ(parts_of(wd, bc::ring_at(a)).size(), 8u);
}

// Samples the lookup of a part's look by kind, shape and step. A default PartLook and an empty
// optional are different answers: the first is a descriptor, the second means that there is none
// for this kind or shape.
TEST(LotGroup1, RingPartDescriptors) {
  using bc::LookHow;
  struct Case {
    std::uint8_t kind, shape;
    std::uint32_t step;
    std::optional<bc::PartLook> want;
  };
  const bc::PartLook D{};
  // Kinds 116 and 142 and shape 1 have no descriptor. Shape 1 never gets this far in group1, which
  // draws again, and kind 142 has its looks checked in its own test above. A kind of 3 means that
  // the part takes the class of the anchor's own record, as with 120 at step 2.
  const std::vector<Case> cases = {
      {139, 0, 1, bc::PartLook{11, 25, 3, 1, LookHow::FromAnchor}},
      {139, 0, 4, D},
      {120, 0, 2, bc::PartLook{3, 120, 2, 1, LookHow::FromAnchor}},
      {120, 3, 1, bc::PartLook{11, 25, 2, 1, LookHow::FromAnchor}},
      {141, 2, 6, D},
      {143, 4, 7, bc::PartLook{11, 24, 2, 2, LookHow::Fresh}},
      {149, 5, 6, bc::PartLook{3, 149, 3, 1, LookHow::FromAnchor}},
      {130, 2, 2, bc::PartLook{11, 23, 3, 1, LookHow::Fresh}},
      {116, 0, 1, std::nullopt},
      {142, 0, 1, std::nullopt},
      {120, 1, 1, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(bc::big_part_look(c.kind, c.shape, c.step, 3, 1), c.want) << int(c.kind) << " " << int(c.shape);
}

// Runs both modes, because the anchor's look takes two more draws in mode 1 and the parts must
// repeat its extra word without drawing one.
TEST(LotBig8, Kind68UsesOffsetFiveOnTheCorners) {
  bc::FreedTiles marks{};
  marks.fill(1);
  // Lot 6 with mark 2 is left out, so of the nine inner cells eight remain: the anchor and seven
  // parts, the centre among them.
  marks[5 * 1 + 1] = 2;  // (1, 1) is not a part
  for (const std::uint32_t mode : {0u, 1u}) {
    World wd = lots();
    // With a single entry in the list the extra word can only be 2, which lets the test count it
    // in the tiles below.
    wd.assets->look_sequences[0].lists[1] = {2};  // mode 1 adds the word 2 before the last
    while ((GameRng{advanced(wd.rng.state, 1)}.next() & 1) != mode) wd.rng.next();  // the second draw's mode
    GameRng r{wd.rng.state};
    const std::array<Cell, 4> anchors = {Cell{2, 1}, Cell{1, 2}, Cell{2, 3}, Cell{3, 2}};
    const Cell anchor = anchors[r.next() & 3];
    const std::uint32_t start = wd.rng.state;
    EXPECT_EQ(bc::big8(wd, BLOCK, 68, marks), anchor);
    EXPECT_EQ(parts_of(wd, anchor).size(), 7u);
    // The corners (3, 1), (1, 3), (3, 3) take offset 5; the anchor and the
    // middle cells the record's look; all in the drawn mode.
    for (const Cell& c : {Cell{3, 1}, Cell{1, 3}, Cell{3, 3}}) EXPECT_EQ(look_of(at(wd, c.first, c.second)), "11 5 2");
    for (const Cell& c : {Cell{2, 1}, Cell{1, 2}, Cell{2, 2}, Cell{3, 2}, Cell{2, 3}})
      EXPECT_EQ(look_of(at(wd, c.first, c.second)), "3 68 2");
    // The eight cells leave out cell 6. Each must hold the word 2 once in mode 1 and not at all in
    // mode 0, so the count can be compared with the mode itself.
    for (std::uint32_t c : {7u, 8u, 11u, 12u, 13u, 16u, 17u, 18u}) {
      const auto& words = wd.game.city.blocks[BLOCK].tiles[c].base.path_words;
      EXPECT_EQ(std::count(words.begin(), words.end(), 2), mode) << c;
    }
    // The anchor and mode draws, the anchor's look (mode 1: two more) and
    // owner, e1, e2; the parts copy its words.
    EXPECT_EQ(draws_between(start, wd.rng.state), 2 + look_draws(2, false) + 2 * mode + OWNER_DRAWS + 2 + 7 * 3)
        << mode;
  }

  // A kind that big8 does not handle is turned down before any draw, so a caller can go on with
  // the same random state.
  World other = lots();
  const World before = other;
  EXPECT_EQ(bc::big8(other, BLOCK, 69, marks), std::nullopt);
  EXPECT_EQ(other.rng.state, before.rng.state);
}

// Lays three cells from a ring position in a given direction and checks where the anchor ends up,
// the looks in laying order and the cost in draws.
TEST(LotShop3, PartsAndAnchors) {
  struct Case {
    std::uint8_t kind;
    std::int32_t first, step;
    std::optional<Cell> anchor;
    std::vector<std::string> looks;  // of the three cells from the first
    std::size_t draws;
  };
  // Kinds 15 and 95 draw fresh looks for the parts; the others copy the anchor's words.
  const std::size_t anchor_draws = 1 + look_draws(2, false) + OWNER_DRAWS + 2;
  // The anchor is not the first cell for every kind. Kind 4 from position 2 covers (3, 1), (3, 2),
  // (3, 3) and is anchored in the middle; kind 95 from 6 backwards covers (1, 3), (2, 3), (1 + 2,
  // 3) and is anchored on the first. Kind 3 has no parts and must cost no draw.
  const std::vector<Case> cases = {
      {15, 0, 1, Cell{1, 1}, {"3 15 2", "11 27 2", "11 26 2"}, anchor_draws + 2 * look_draws(2, false)},
      {95, 6, -1, Cell{1, 3}, {"3 95 2", "11 29 2", "11 28 2"}, anchor_draws + 2 * look_draws(2, false)},
      {4, 2, 1, Cell{3, 2}, {"11 17 2", "3 4 2", "11 17 2"}, anchor_draws + 2 * 3},
      {3, 0, 1, std::nullopt, {}, 0},
  };
  for (const auto& c : cases) {
    World wd = lots();
    const std::uint32_t start = wd.rng.state;
    EXPECT_EQ(bc::shop_row(wd, BLOCK, c.first, c.step, c.kind), c.anchor) << int(c.kind);
    if (!c.anchor) {
      EXPECT_EQ(wd.rng.state, start);
      continue;
    }
    for (std::int32_t i = 0; i < 3; ++i) {
      const Cell cell = bc::ring_at(c.first + i * c.step);
      EXPECT_EQ(look_of(at(wd, cell.first, cell.second)), c.looks[static_cast<std::size_t>(i)]) << int(c.kind);
    }
    EXPECT_EQ(draws_between(start, wd.rng.state), c.draws) << int(c.kind);
    EXPECT_EQ(parts_of(wd, *c.anchor).size(), 2u);
  }
}

// With 100 records, kind 120 has none to read. Its cash and fee fall to 0, but the look, the owner
// and the two value draws are still made, so the random sequence keeps its length.
TEST(SetupAnchor, KindBeyondTheRecordsCostsNothing) {
  World wd = lots();
  wd.game.economy.businesses.resize(100);
  auto kit = sim::people::spawn::person_kit(wd);
  ASSERT_TRUE(kit);
  const auto views = wd.assets->views();
  const std::uint32_t start = wd.rng.state;
  bc::setup_anchor(wd, *kit, views, BLOCK, Cell{2, 1}, 120, 2, 0);
  // The look, the owner, e1 and e2.
  EXPECT_EQ(draws_between(start, wd.rng.state), look_draws(2, false) + OWNER_DRAWS + 2);
  const auto& t = at(wd, 2, 1);
  const auto& k3 = std::get<city::body::Kind3>(t.body).k3;
  EXPECT_EQ(k3.cash, 0u);
  EXPECT_EQ(k3.protection_fee, 0);
  EXPECT_EQ(k3.business, 120);
  EXPECT_EQ(t.a, -1);
  EXPECT_EQ(t.kind, 3);
  EXPECT_EQ(look_of(t), "3 120 2");
  EXPECT_TRUE(controller_of(wd, BLOCK, 7).has_value());
}

// Without a model in row 8 the function returns nothing and adds no object.
TEST(AddOwner, NeedsAnActorToCopy) {
  World wd = lots();
  wd.lists.rows[8].clear();
  const auto objects = wd.objects.size();
  EXPECT_EQ(bc::add_owner(wd, BLOCK, 7, nb::ActorInit{}), std::nullopt);
  EXPECT_EQ(wd.objects.size(), objects);
}

// The first call succeeds and returns 1; the second, after the assets are dropped, returns 2.
TEST(Charity, OneTileBusinessWithItsOwner) {
  World wd = lots();
  wd.game.city.blocks.get_mut(BLOCK)->land_value = 0xF0;
  EXPECT_EQ(bc::charity(wd, BLOCK, 7), 1);
  const auto& t = at(wd, 2, 1);
  EXPECT_EQ(t.kind, 7);
  EXPECT_EQ(t.base.overlay, 255);
  const auto& k7 = std::get<city::body::Kind7>(t.body);
  // The land value shows up in the low bits: 0xF0 shifted right by two is 0x3C.
  EXPECT_EQ(k7.building.bits_40_lo, 0x3C);
  EXPECT_EQ(k7.v_44[1], 999u);
  EXPECT_EQ(look_of(t), "7 0 2");
  EXPECT_TRUE(controller_of(wd, BLOCK, 7).has_value());
  wd.assets.reset();
  EXPECT_EQ(bc::charity(wd, BLOCK, 8), 2);
}

// Codes 31, 67 and 68 set a fixed type and draw nothing, whatever the type was. Any other code
// tested keeps a type of 16 and replaces a type of 3 by a drawn one.
TEST(BlockTypeTail, Codes) {
  struct Case {
    std::uint32_t code, type;
    bool draws;
    std::optional<std::uint32_t> want;
  };
  const std::vector<Case> cases = {
      {31, 3, false, 49}, {67, 3, false, 50}, {68, 16, false, 55}, {20, 16, false, 16}, {20, 3, true, std::nullopt},
  };
  for (const auto& c : cases) {
    World wd = lots();
    wd.game.city.blocks.get_mut(BLOCK)->block_type = c.type;
    // The generator is a copy, so working out the drawn type in advance does not move the world's
    // own state. A drawn type is 15 plus the two low bits, hence 15 to 18.
    GameRng r{wd.rng.state};
    const std::uint32_t drawn = 15 + (r.next() & 3);
    const std::uint32_t start = wd.rng.state;
    bc::block_type_tail(wd, BLOCK, c.code);
    EXPECT_EQ(wd.rng.state != start, c.draws) << c.code;
    EXPECT_EQ(wd.game.city.blocks[BLOCK].block_type, c.want.value_or(drawn)) << c.code;
  }
}

// Derives a part's look from the words of the anchor's look, and checks when words are copied,
// when they are drawn and when the anchor is too short to be used.
TEST(LookFrom, DrawsAgainstTheAnchorsWords) {
  World wd = lots();
  auto& a = *wd.assets;
  a = {};
  // Class 3 starts at record 1. Offset 0 is then record 1, without variants, offset 1 is record 2,
  // with one variant, and offset 5 is record 6, past the three records.
  a.look_starts = {0, 0, 0, 1};
  a.look_records.resize(3);
  a.look_records[1].first = 500;
  a.look_records[2].first = 600;
  a.look_records[2].choices = {0};
  a.look_sequences.resize(1);
  a.look_sequences[0].lists[1] = {71, 72, 73};
  a.values_a = {0, 11, 12};
  a.values_b = {0, 21, 22};
  const auto views = a.views();
  nb::Look anchor;
  anchor.words = {1, 2, 3, 4};  // n + 2 for n = 2
  struct Case {
    const char* name;
    std::int32_t offset;
    std::uint8_t mode;
    std::vector<std::uint16_t> words;
    bool made;
    std::uint32_t draws;
    std::vector<std::uint16_t> want;
  };
  // The two colours cost two draws, variants one more and mode 2 one at the very start. That is
  // why the number past the looks in mode 2 fails after exactly one draw. With variants the first
  // word comes from the record and the rest from the anchor; a fifth word in the anchor is copied
  // in mode 1 at no cost.
  const std::vector<Case> cases = {
      {"no variants", 0, 0, {1, 2, 3, 4}, true, 2, {500}},
      {"mode 2 draws first", 0, 2, {1, 2, 3, 4}, true, 3, {500}},
      {"variants, mode 0", 1, 0, {1, 2, 3, 4}, true, 3, {600, 2, 3, 4}},
      {"extra word copied", 1, 1, {1, 2, 3, 9, 4}, true, 3, {600, 2, 3, 9, 4}},
      {"number past the looks", 5, 2, {1, 2, 3, 4}, false, 1, {}},
  };
  for (const auto& c : cases) {
    nb::Look out, anchor_look;
    anchor_look.words = c.words;
    GameRng rng{9};
    EXPECT_EQ(bc::look_from(views, out, 3, c.offset, 2, c.mode, anchor_look, rng), c.made) << c.name;
    EXPECT_EQ(draws_between(9, rng.state), c.draws) << c.name;
    EXPECT_EQ(out.words, c.want) << c.name;
  }
  // A drawn extra word: one draw more.
  nb::Look out;
  // This anchor has four words and so no extra one to copy. Mode 1 must then draw it, which raises
  // the three draws of the copied case to four.
  GameRng rng{9};
  ASSERT_TRUE(bc::look_from(views, out, 3, 1, 2, 1, anchor, rng));
  EXPECT_EQ(draws_between(9, rng.state), 4u);
  EXPECT_EQ(out.steps, (std::vector<std::uint8_t>{0, 2, 4, 6, 7}));
  // Too short an anchor: a fresh look of the same class, offset, middle and mode.
  nb::Look fresh, short_anchor, direct;
  // Three words are fewer than the n + 2 = 4 needed. Running look_generate from the same seed
  // proves that the fallback is the plain generator, in its result and in its draws.
  short_anchor.words = {1, 2, 3};
  GameRng rng2{9}, rng3{9};
  bc::look_from(views, fresh, 3, 1, 2, 1, short_anchor, rng2);
  nb::look_generate(views, direct, 3, 1, 2, 1, rng3);
  EXPECT_EQ(fresh, direct);
  EXPECT_EQ(rng2.state, rng3.state);
  EXPECT_EQ(draws_between(9, rng2.state), 8u);  // colours, choice, two middle words, the mode-1 three
}

// Moves one standing actor and two civilians and shows which fields change in each case: the
// position, the spot and, for the walker, the street kind.
TEST(ControllerMove, ByClass) {
  World wd = lots();
  const ObjId standing = wd.add_object(Class::Actor, w::object::ObjData(p::Actor{}));
  const ObjId walker = wd.add_object(Class::Civilian, person_of_kind(2, 1, 1));
  p::Civilian gone;
  gone.base.base.bits_24b = 3;
  const ObjId replaced = wd.add_object(Class::Civilian, w::object::ObjData(gone));
  const World before = wd;

  bc::controller_move(wd, standing, 7, 6);
  EXPECT_EQ(actor(wd, standing).base.pos.x, 7);
  EXPECT_EQ(actor(wd, standing).spot_y.v, 6);

  bc::controller_move(wd, walker, 7, 6);  // a lot: street kind 41
  EXPECT_EQ(wd.obj(walker).data.civilian()->street_kind, 41);
  EXPECT_EQ(actor(wd, walker).base.pos.y, 6);
  // A target off the map changes the spot but not the position. The spot is kept in a byte, so -2
  // reads back as 254.
  bc::controller_move(wd, walker, -2, 3);  // off the map
  EXPECT_EQ(wd.obj(walker).data.civilian()->street_kind, 54);
  EXPECT_EQ(actor(wd, walker).base.pos.x, 7);
  EXPECT_EQ(actor(wd, walker).spot_x.v, 254);

  // The civilian whose bits_24b is 3 gets the new spot but stays at its old position.
  bc::controller_move(wd, replaced, 7, 6);
  EXPECT_EQ(actor(wd, replaced).base.pos, before.obj(replaced).data.actor()->base.pos);
  EXPECT_EQ(actor(wd, replaced).spot_x.v, 7);
}

// Feeds the choice with a list of covered points instead of a real map. The answers number the
// quadrants 0 for low x and low y, 1 for high x and low y, 2 for both high and 3 for low x and
// high y.
TEST(DockQuadrant, Choices) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::int32_t, std::int32_t>> covered;
    std::int32_t bx, by;
    bool fixed;
    std::uint8_t want;
  };
  // The own quadrant is taken when free, then the vertical neighbour, then the horizontal or the
  // diagonal one. With all covered the own one is kept, as (25, 20) giving 2 shows. With the
  // switch off the point looked at is (bx, bx), so covering (5, 5) matters for (5, 30) only then.
  const std::vector<Case> cases = {
      {"free own quadrant", {}, 5, 30, true, 3},
      {"switch off looks at (5, 5)", {{5, 5}}, 5, 30, false, 0},
      {"switch on looks at (5, 30)", {{5, 5}}, 5, 30, true, 3},
      {"covered, vertical free", {{5, 3}}, 5, 3, true, 3},
      {"vertical covered, horizontal free", {{5, 0}, {0, 16}}, 5, 0, true, 1},
      {"vertical covered, diagonal nearer", {{5, 3}, {0, 16}}, 5, 3, true, 2},
      {"all neighbours covered", {{25, 20}, {0, 16}, {20, 0}, {0, 0}}, 25, 20, true, 2},
      {"only the diagonal free", {{25, 17}, {0, 16}, {20, 0}}, 25, 17, true, 0},
  };
  for (const auto& c : cases) {
    const bc::CoverTest test = [&](std::int32_t x, std::int32_t y) {
      return std::find(c.covered.begin(), c.covered.end(), std::pair{x, y}) != c.covered.end();
    };
    EXPECT_EQ(bc::dock_quadrant_opt(test, c.bx, c.by, c.fixed), c.want) << c.name;
  }
}

// Each pass has its own reason to refuse: block type 6 with no dock groups at all, then type 7,
// which does take one, with four groups already listed.
TEST(DockGroup, RefusalsChangeNothing) {
  for (int groups : {0, 4}) {
    World wd = lots();
    wd.game.city.blocks.get_mut(BLOCK)->block_type = groups ? 7 : 6;
    for (int i = 0; i < groups; ++i)
      wd.lists.rows[3].push_back(wd.add_object(Class::DockGroup, w::object::ObjData(p::Type23{})));
    const auto objects = wd.objects.size();
    EXPECT_FALSE(bc::dock_group_opt(wd, BLOCK, 7, 7, true)) << groups;
    EXPECT_EQ(wd.objects.size(), objects);
  }
}

// Finishes a building on cells 6 to 8, where cell 6 is the anchor, cell 7 its part and cell 8 a
// tile of another anchor, which has to stay untouched.
TEST(Finish, AnchorAndItsOwnParts) {
  for (bool set_up : {false, true}) {
    World wd = lots();
    const std::uint8_t lo = set_up ? 0x80 : 0x00;
    for (std::uint32_t c : {6u, 7u, 8u}) {
      auto& t = sim::map::tile_controller::tile_mut(wd, BLOCK, c);
      city::body::Kind3 body;
      body.k3.works_cost = 500;
      body.building.bits_40_lo = lo;
      body.building.bits_38_a = 2;
      t.body = body;
      t.kind = 3;
      // Cell 7 points at (1, 1), the anchor being finished, while cell 8 points at (3, 1). The
      // match goes by a and b, not by being next to the anchor.
      t.a = c == 6 ? -1 : c == 7 ? 1 : 3;  // cell 8 belongs to another anchor
      t.b = c == 6 ? -1 : 1;
      t.base.path_12 = 9;
    }
    bc::finish(wd, BLOCK, Cell{1, 1}, 44);
    const auto body = [&](std::uint32_t x) { return std::get<city::body::Kind3>(at(wd, x, 1).body); };
    EXPECT_EQ(body(1).building.works_weeks, 44);
    // The cost is cleared in both passes. What depends on bit 0x80 is the rest: without it the
    // state goes to 4, the low bits gain 0xC0 and the mask becomes 1; with it all three keep their
    // values.
    EXPECT_EQ(body(1).k3.works_cost, 0u);
    EXPECT_EQ(body(2).k3.works_cost, 0u);
    EXPECT_EQ(body(3).k3.works_cost, 500u);
    EXPECT_EQ(body(1).building.bits_38_a, set_up ? 2 : 4);
    EXPECT_EQ(body(2).building.bits_40_lo, set_up ? 0x80 : 0xC0);
    EXPECT_EQ(at(wd, 2, 1).base.path_12, set_up ? 9 : 1);
    EXPECT_EQ(at(wd, 3, 1).base.path_12, 9);
  }
}

// Clearing a cell removes its position from tiles_1dc of every gang slot, each copy of it, and
// leaves other positions and the list tiles_1fc alone.
TEST(ClearCells, ControllersAndEveryListedPosition) {
  World wd = lots();
  wd.gang_slots.resize(2);
  const auto key = sim::map::tile_controller::list_pos(wd, BLOCK, 7);
  const auto other = sim::map::tile_controller::list_pos(wd, BLOCK, 8);
  // The position is listed twice in slot 0, so removing just the first match would leave one
  // behind.
  wd.gang_slots[0].tiles.tiles_1dc = {key, other, key};
  wd.gang_slots[1].tiles.tiles_1dc = {key};
  wd.gang_slots[1].tiles.tiles_1fc = {key};
  const std::array<Cell, 1> cells = {Cell{2, 1}};
  bc::clear_cells(wd, BLOCK, cells);
  EXPECT_EQ(wd.gang_slots[0].tiles.tiles_1dc, (std::vector<sim::world::GangTiles::Tile>{other}));
  EXPECT_TRUE(wd.gang_slots[1].tiles.tiles_1dc.empty());
  EXPECT_EQ(wd.gang_slots[1].tiles.tiles_1fc.size(), 1u);
  EXPECT_FALSE(controller_of(wd, BLOCK, 7).has_value());
}

// ---- construction of build orders ----

// Record classes with the whole-block kinds from 117, the block-filling
// record 146 and the one-tile family from 148; each record's set-up weeks
// are 200 + its index (cut to a byte), each illegal record's 30 + its index.
World classed(std::uint32_t width = 3, std::uint32_t height = 2) {
  World wd = lots();
  // Another city size needs a new world. Economy, assets and tables are carried over, but the
  // model actor is made again, because an object id is only of use in the world that holds the
  // object.
  if (width != 3 || height != 2) {
    World wide = lot_fx::lot_city(width, height);
    wide.game.economy = wd.game.economy;
    wide.assets = wd.assets;
    wide.tables = wd.tables;
    wide.saved_layout = true;
    p::Actor proto;
    proto.bits_24.v.assign(13, 9);
    proto.bits_24b = 3;
    wide.lists.rows[8] = {wide.add_object(Class::Actor, w::object::ObjData(proto))};
    wide.person_counter = 60;
    wd = std::move(wide);
  }
  auto& e = wd.game.economy;
  // Entry 3 is the block-filling record 146 and entry 5 the start of the one-tile family, so sub 3
  // of kind 7 would be record 148 + 3 = 151, one past the last.
  const std::array<std::uint32_t, 8> starts = {0, 117, 145, 146, 147, 148, 149, 150};
  for (std::size_t c = 0; c < 8; ++c) e.group_starts[c] = starts[c];
  // Distinct weeks show which record was read. The cast wraps: record 10 gives 210, but record 146
  // gives 346 - 256 = 90.
  for (std::size_t i = 0; i < e.businesses.size(); ++i)
    e.businesses[i].setup_weeks = static_cast<std::uint8_t>(200 + i);
  for (std::size_t i = 0; i < e.illegal.v.size(); ++i) e.illegal.v[i].raw_00[2] = static_cast<std::uint8_t>(30 + i);
  return wd;
}

// The tile (x, y) of a cell of BLOCK (column 1, row 1 of the 3 x 2 city).
std::pair<std::int32_t, std::int32_t> xy(std::uint32_t cell) {
  // The block's first tile is (5, 5), so cell 7 is the tile (7, 6) that the tests below order on.
  return {static_cast<std::int32_t>(5 + cell % 5), static_cast<std::int32_t>(5 + cell / 5)};
}

bc::ConstructResult build(World& wd, std::uint32_t cell, std::uint8_t kind, std::uint8_t sub) {
  const auto [x, y] = xy(cell);
  return bc::construct(wd, x, y, kind, sub);
}

// Everything construction may touch.
void expect_unchanged(const World& wd, const World& before, const std::string& name) {
  // Objects are compared by their number alone; blocks, economy, links and gang slots are compared
  // in full. The random state is included, so an order that draws and then gives up is caught too.
  EXPECT_TRUE(wd.game.city.blocks == before.game.city.blocks) << name;
  EXPECT_TRUE(wd.game.economy == before.game.economy) << name;
  EXPECT_EQ(wd.rng.state, before.rng.state) << name;
  EXPECT_EQ(wd.objects.size(), before.objects.size()) << name;
  EXPECT_TRUE(wd.tile_links == before.tile_links) << name;
  EXPECT_TRUE(wd.gang_slots == before.gang_slots) << name;
  EXPECT_EQ(wd.person_counter, before.person_counter) << name;
}

// Covers orders that construct turns down: positions off the map, tiles that are not lots, kinds
// it does not take and lots whose body is not a vacant building.
TEST(Construct, RefusalsChangeNothing) {
  struct Case {
    const char* name;
    std::int32_t x, y;
    std::uint8_t kind, sub;
    std::function<void(World&)> setup;
  };
  const auto tile_kind = [](std::uint8_t k) {
    // Changes only the tile's kind and leaves its body as it was, so the refusal must come from
    // the kind.
    return [k](World& wd) { sim::map::tile_controller::tile_mut(wd, BLOCK, 7).kind = k; };
  };
  const auto none = [](World&) {};
  const std::vector<Case> cases = {
      {"negative x", -1, 6, 2, 0, none},
      {"negative y", 7, -3, 2, 0, none},
      {"past the blocks", 7, 10, 2, 0, none},
      {"street tile", 7, 6, 2, 0, tile_kind(0)},
      {"illegal business", 7, 6, 2, 0, tile_kind(2)},
      {"legal business", 7, 6, 3, 4, tile_kind(3)},
      {"kind 4", 7, 6, 4, 0, none},
      {"kind 5", 7, 6, 5, 0, none},
      {"kind 8", 7, 6, 8, 0, none},
      {"kind 1", 7, 6, 1, 0, none},
      {"kind 2 on a lot without a vacant building", 7, 6, 2, 0,
       [](World& wd) { sim::map::tile_controller::tile_mut(wd, BLOCK, 7).body = city::body::Plain{}; }},
      {"kind 7 on a lot without a vacant building", 7, 6, 7, 0,
       [](World& wd) { sim::map::tile_controller::tile_mut(wd, BLOCK, 7).body = city::body::Kind10{}; }},
      {"one-tile business on a lot without a vacant building", 7, 6, 3, 10,
       [](World& wd) {
         // Size 1 sends the order down the one-tile path; the body set next is then the only
         // reason left to refuse.
         wd.game.economy.businesses[10].raw_07[4] = 1;
         sim::map::tile_controller::tile_mut(wd, BLOCK, 7).body = city::body::Kind10{};
       }},
  };
  for (const auto& c : cases) {
    World wd = classed();
    c.setup(wd);
    // Copied after the case's own changes, so that only what construct does can make a difference.
    const World before = wd;
    EXPECT_EQ(bc::construct(wd, c.x, c.y, c.kind, c.sub), (bc::ConstructResult{bc::Answer::Refused, 0, 0})) << c.name;
    expect_unchanged(wd, before, c.name);
  }
}

// These orders name a valid lot but lack something the builder needs, such as assets, a record or
// shop parts. The answer must come before the first change, or a half-built block would remain.
TEST(Construct, DivergedChangesNothing) {
  struct Case {
    const char* name;
    std::uint32_t cell;
    std::uint8_t kind, sub;
    std::function<void(World&)> setup;
  };
  const auto no_assets = [](World& wd) { wd.assets.reset(); };
  // Gives a record a lot size, which selects the builder, and drops the assets on request. The
  // size is thus what separates the shop row from the large lot cases.
  const auto sized = [](std::uint8_t k, std::uint8_t size, bool assets) {
    return [=](World& wd) {
      wd.game.economy.businesses[k].raw_07[4] = size;
      if (!assets) wd.assets.reset();
    };
  };
  // In the third case the plain tile is cell 18, not the ordered cell 7: all nine inner tiles have
  // to be checked before the first is changed.
  const std::vector<Case> cases = {
      {"block filling without game assets", 7, 6, 0, no_assets},
      {"block filling without its record", 7, 6, 0, [](World& wd) { wd.game.economy.group_starts[3] = 151; }},
      {"block filling over a plain tile", 7, 6, 0,
       [](World& wd) { sim::map::tile_controller::tile_mut(wd, BLOCK, 18).body = city::body::Plain{}; }},
      {"kind 7 without game assets", 7, 7, 0, no_assets},
      {"kind 7 past the records", 7, 7, 3, [](World&) {}},
      {"legal kind past the records", 7, 3, 151, [](World&) {}},
      {"one-tile business without game assets", 7, 3, 10, sized(10, 1, false)},
      {"shop row without shop parts", 7, 3, 3, sized(3, 3, true)},
      {"shop row without game assets", 7, 3, 4, sized(4, 3, false)},
      {"large lot of another kind", 7, 3, 10, sized(10, 8, true)},
      {"large lot without game assets", 7, 3, 67, sized(67, 8, false)},
      {"whole block without game assets", 7, 3, 124, no_assets},
  };
  for (const auto& c : cases) {
    World wd = classed();
    c.setup(wd);
    const World before = wd;
    EXPECT_EQ(build(wd, c.cell, c.kind, c.sub).answer, bc::Answer::Diverged) << c.name;
    expect_unchanged(wd, before, c.name);
  }
}

// Turns a vacant building into an illegal business and checks what is carried over from the old
// body, what is reset and what depends on whether it was set up before.
TEST(Construct, IllegalBusiness) {
  struct Case {
    const char* name;
    std::uint8_t sub;
    bool assets;
    std::uint8_t lo, state, path_12;  // the old building's bits_40_lo, bits_38_a, the tile's mask
    std::uint8_t want_lo, want_state, want_path_12, want_weeks;
    std::uint32_t draws;
  };
  // A first set-up adds 0xC0 to the low bits, so 0x04 becomes 0xC4, and sets state 4. With bit
  // 0x80 already there the low bits, state and mask stay, yet the weeks are still written: 30 + 3
  // = 33. Sub 20 has no record and gets 0 weeks. From state 3 the mask has one bit for each of the
  // three path words, 0x07.
  const std::vector<Case> cases = {
      // The income draw, then a look of class 13 that is dropped.
      {"first set-up", 3, true, 0x04, 0, 9, 0xC4, 4, 1, 33, 1 + look_draws(2)},
      {"state 3 masks the sprite words", 3, true, 0x00, 3, 9, 0xC0, 4, 0x07, 33, 1 + look_draws(2)},
      {"already set up", 3, true, 0x80, 2, 9, 0x80, 2, 9, 33, 1 + look_draws(2)},
      {"beyond the illegal records", 20, true, 0x00, 0, 9, 0xC0, 4, 1, 0, 1 + look_draws(2)},
      {"without game assets", 3, false, 0x00, 0, 9, 0xC0, 4, 1, 33, 1},
  };
  for (const auto& c : cases) {
    World wd = classed();
    if (!c.assets) wd.assets.reset();
    {
      auto& t = sim::map::tile_controller::tile_mut(wd, BLOCK, 7);
      auto& b = std::get<city::body::Kind1>(t.body).building;
      b.bits_40_lo = c.lo;
      b.bits_38_a = c.state;
      // The two fields tell carrying over from resetting: 0x13 must survive in the new body, while
      // the 5 below must become 0.
      b.bits_28 = 0x13;
      b.bits_38_c = 5;
      t.base.path_12 = c.path_12;
      t.base.path_words = {1, 2, 3};
    }
    const auto illegal_before = wd.game.economy.illegal;
    const std::uint32_t start = wd.rng.state;
    // The income factor comes from the first draw, ahead of the look. A draw of 100 gives 80 + 100
    // % 41 = 98, and the range is 80 to 120.
    const std::uint32_t d0 = GameRng{start}.next();
    ASSERT_EQ(build(wd, 7, 2, c.sub), (bc::ConstructResult{bc::Answer::Built, BLOCK, 7})) << c.name;
    EXPECT_EQ(draws_between(start, wd.rng.state), c.draws) << c.name;
    const auto& t = at(wd, 2, 1);
    EXPECT_EQ(t.kind, 2) << c.name;
    EXPECT_EQ(t.base.own_kind, 2) << c.name;
    EXPECT_EQ(t.base.path_12, c.want_path_12) << c.name;
    ASSERT_TRUE(std::holds_alternative<city::body::Kind2>(t.body)) << c.name;
    const auto& body = std::get<city::body::Kind2>(t.body);
    EXPECT_EQ(body.building.bits_40_lo, c.want_lo) << c.name;
    EXPECT_EQ(body.building.bits_38_a, c.want_state) << c.name;
    EXPECT_EQ(body.building.works_weeks, c.want_weeks) << c.name;
    EXPECT_EQ(body.building.bits_28, 0x13) << c.name;
    EXPECT_EQ(body.building.bits_38_c, 0) << c.name;
    EXPECT_EQ(body.k2.business, c.sub) << c.name;
    EXPECT_EQ(body.k2.income_factor, 80 + d0 % 41) << c.name;
    EXPECT_EQ(body.k2.trend, 8) << c.name;
    EXPECT_EQ(body.k2.w_46, 100) << c.name;
    EXPECT_EQ(body.k2.v_48, 1u) << c.name;
    // Only the record ordered gains 64. For sub 20 no index matches, so the loop then demands that
    // every record is unchanged.
    for (std::size_t i = 0; i < illegal_before.v.size(); ++i)
      EXPECT_EQ(gf::illegal_market_position_mut(wd.game.economy.illegal.v[i]),
                static_cast<std::uint16_t>(illegal_before.v[i].market_position + (i == c.sub ? 64 : 0)))
          << c.name;
  }
}

// One order on cell 7 replaces all nine inner tiles, each with its own look and its own body, and
// no tile is a part of another.
TEST(Construct, BlockFillingBuilding) {
  World wd = classed();
  wd.game.city.blocks.get_mut(BLOCK)->land_value = 0xF0;
  wd.gang_slots.resize(1);
  // The listed position is that of cell 13 rather than the ordered cell, which shows that the gang
  // lists are cleared for the whole building.
  const auto key = sim::map::tile_controller::list_pos(wd, BLOCK, 13);
  wd.gang_slots[0].tiles.tiles_1dc = {key};
  const std::uint32_t held = wd.game.economy.businesses[146].held;
  const std::uint32_t start = wd.rng.state;
  const auto r = build(wd, 7, 6, 0);
  ASSERT_EQ(r.answer, bc::Answer::Built);
  EXPECT_EQ(r.block, BLOCK);
  EXPECT_EQ(draws_between(start, wd.rng.state), 9 * look_draws(2));
  EXPECT_EQ(wd.game.city.blocks[BLOCK].block_type, 10u);
  EXPECT_EQ(wd.game.economy.businesses[146].held, held + 64);
  EXPECT_TRUE(wd.gang_slots[0].tiles.tiles_1dc.empty());
  for (std::uint32_t c : {6u, 7u, 8u, 11u, 12u, 13u, 16u, 17u, 18u}) {
    const auto& t = wd.game.city.blocks[BLOCK].tiles[c];
    EXPECT_EQ(t.kind, 6) << c;
    EXPECT_EQ(t.a, -1) << c;
    EXPECT_EQ(look_of(t), "6 0 2") << c;
    EXPECT_EQ(t.base.path_c, 1200) << c;
    ASSERT_TRUE(std::holds_alternative<city::body::Kind6>(t.body)) << c;
    const auto& b = std::get<city::body::Kind6>(t.body).building;
    // 0xFC joins the set-up bits 0xC0 with 0x3C, which is what the land value 0xF0 gives after a
    // shift by two.
    EXPECT_EQ(b.bits_40_lo, 0xFC) << c;
    EXPECT_EQ(b.works_weeks, 200 + 146 - 256) << c;
  }
  // The door of the building when it lies in the block, else the tile one
  // step in from the block's north-west corner.
  const auto door = sim::map::path::kind67_anchor(sim::world::map::Map::from_world(wd), 6, 6, 6, 0);
  const bool inside = door.first >= 5 && door.first < 10 && door.second >= 5 && door.second < 10;
  // The cell in the answer follows the door, not the order. A door at (7, 6) would give 2 + 5 * 1
  // = 7, and one outside the block gives cell 6, the tile (6, 6).
  EXPECT_EQ(r.cell, inside ? static_cast<std::uint32_t>(door.first - 5 + 5 * (door.second - 5)) : 6u);
}

// Checks the one-tile family from record 148, where an owner is made for sub 0 alone and a block
// outside the business types gets a drawn type first.
TEST(Construct, Kind7Business) {
  struct Case {
    const char* name;
    std::uint8_t sub;
    std::uint32_t block_type;
    bool actors;
    std::uint32_t draws;
    bool person;
  };
  const std::vector<Case> cases = {
      // The block type's draw, the dropped look's three (class 7 at the
      // kind, mode 2), the owner's.
      {"owner made, block type drawn", 0, 0, true, 1 + 3 + OWNER_DRAWS, true},
      {"owner made, business block kept", 0, 16, true, 3 + OWNER_DRAWS, true},
      {"no owner for the family's others", 1, 16, true, 3, false},
      {"owner drawn without an actor to copy", 0, 16, false, 3 + OWNER_DRAWS, false},
  };
  for (const auto& c : cases) {
    World wd = classed();
    *wd.assets = {};
    // A minimal set of looks keeps the count short: class 7 starts at record 2, so sub 0 reads
    // record 2 and sub 1 record 3, neither with variants.
    wd.assets->look_starts.assign(8, 0);
    wd.assets->look_starts[7] = 2;
    wd.assets->look_records.resize(5);
    wd.assets->look_records[2 + c.sub].first = 77;
    wd.game.city.blocks.get_mut(BLOCK)->block_type = c.block_type;
    if (!c.actors) wd.lists.rows[8].clear();
    sim::map::tile_controller::tile_mut(wd, BLOCK, 7).base.path_words = {5, 6};
    const auto objects = wd.objects.size();
    const std::uint32_t start = wd.rng.state;
    const std::uint32_t first = GameRng{start}.next();
    ASSERT_EQ(build(wd, 7, 7, c.sub), (bc::ConstructResult{bc::Answer::Built, BLOCK, 7})) << c.name;
    EXPECT_EQ(draws_between(start, wd.rng.state), c.draws) << c.name;
    // Without a model actor the owner's draws are still spent but no object appears, so the object
    // count and the draw count have to be checked apart.
    EXPECT_EQ(wd.objects.size(), objects + (c.person ? 1 : 0)) << c.name;
    EXPECT_EQ(wd.game.city.blocks[BLOCK].block_type, c.block_type ? c.block_type : 15 + (first & 3)) << c.name;
    const auto& t = at(wd, 2, 1);
    EXPECT_EQ(t.kind, 7) << c.name;
    EXPECT_EQ(t.base.path_c, 2 + c.sub) << c.name;
    // Only the first word is replaced, by the record's 77. The old second word, 6, stays, since
    // the rest of the drawn look is dropped.
    EXPECT_EQ(t.base.path_words, (std::vector<std::uint16_t>{77, 6})) << c.name;
    const auto& k7 = std::get<city::body::Kind7>(t.body);
    EXPECT_EQ(k7.v_44[0], c.sub) << c.name;
    EXPECT_EQ(k7.v_44[1], 999u) << c.name;
    EXPECT_EQ(k7.building.works_weeks, static_cast<std::uint8_t>(200 + 148 + c.sub)) << c.name;
    // Even when an owner was made the tile has no controller afterwards; the new person shows only
    // in the object count.
    EXPECT_FALSE(controller_of(wd, BLOCK, 7).has_value()) << c.name;
  }
}

// Replays the whole order of draws for a business on a single lot: look, owner, share, income
// factor and last, if needed, the block type.
TEST(Construct, OneTileBusiness) {
  struct Case {
    std::uint8_t kind;
    std::uint32_t block_type, want_type;
    std::uint32_t draws;  // after the look, the owner's and the share's two
  };
  // Kind 31 takes its own block type; others keep a business block's.
  const std::vector<Case> cases = {{10, 16, 16, 0}, {31, 16, 49, 0}, {10, 3, 0, 1}};
  for (const auto& c : cases) {
    World wd = classed();
    wd.game.economy.businesses[c.kind].raw_07[4] = 1;
    wd.game.city.blocks.get_mut(BLOCK)->block_type = c.block_type;
    sim::map::tile_controller::tile_mut(wd, BLOCK, 7).b = 2;
    const std::uint32_t start = wd.rng.state;
    GameRng r{start};
    for (std::size_t i = 0; i < look_draws(2) + OWNER_DRAWS; ++i) r.next();
    // The declarations are evaluated from left to right, so d1 is the share's draw, d2 the income
    // factor's and type_draw the next one. The last is drawn in the replay even where the builder
    // does not use it.
    const std::uint32_t d1 = r.next(), d2 = r.next(), type_draw = r.next();
    const auto objects = wd.objects.size();
    ASSERT_EQ(build(wd, 7, 3, c.kind), (bc::ConstructResult{bc::Answer::Built, BLOCK, 7})) << int(c.kind);
    EXPECT_EQ(draws_between(start, wd.rng.state), look_draws(2) + OWNER_DRAWS + 2 + c.draws) << int(c.kind);
    EXPECT_EQ(wd.game.city.blocks[BLOCK].block_type, c.want_type ? c.want_type : 15 + (type_draw & 3));
    EXPECT_EQ(wd.objects.size(), objects + 1);
    EXPECT_EQ(wd.game.economy.businesses[c.kind].held, 128u + 64);
    const auto& t = at(wd, 2, 1);
    EXPECT_EQ(t.kind, 3);
    EXPECT_EQ(t.a, -1);
    // The 2 written before the order is still there: b is left alone, and a = -1 is what marks the
    // tile as its own anchor.
    EXPECT_EQ(t.b, 2);
    EXPECT_EQ(t.base.path_c, 600 + c.kind);  // the record's look number
    const auto& body = std::get<city::body::Kind3>(t.body);
    // The share lies between 10 and 90. A draw of 100 gives 10 + 100 % 81 = 29, and the cash is
    // then 1000 * 29 / 100 = 290.
    const std::uint32_t share = 10 + d1 % 81;
    EXPECT_EQ(body.building.works_weeks, static_cast<std::uint8_t>(200 + c.kind));
    EXPECT_EQ(body.building.bits_38_a, 4);
    EXPECT_EQ(body.k3.business, c.kind);
    EXPECT_EQ(body.k3.share, share);
    EXPECT_EQ(body.k3.cash, 1000 * share / 100);
    EXPECT_EQ(body.k3.income_factor, 80 + d2 % 41);
    EXPECT_EQ(body.k3.protection_fee, 77);
    EXPECT_EQ(body.k3.w_58.v, (std::vector<std::uint16_t>{0, 1, 0, 0}));
  }
}

// Size 2 has no builder here. The order still counts as built and the block type is drawn, at a
// cost of one draw, but no tile changes.
TEST(Construct, OtherLotSizesOnlyTypeTheBlock) {
  World wd = classed();
  wd.game.economy.businesses[10].raw_07[4] = 2;
  wd.game.city.blocks.get_mut(BLOCK)->block_type = 3;
  const auto tiles = wd.game.city.blocks[BLOCK].tiles;
  const std::uint32_t start = wd.rng.state;
  const std::uint32_t first = GameRng{start}.next();
  ASSERT_EQ(build(wd, 7, 3, 10), (bc::ConstructResult{bc::Answer::Built, BLOCK, 7}));
  EXPECT_EQ(draws_between(start, wd.rng.state), 1u);
  EXPECT_EQ(wd.game.city.blocks[BLOCK].block_type, 15 + (first & 3));
  EXPECT_TRUE(wd.game.city.blocks[BLOCK].tiles == tiles);
}

// Shows how the ordered cell picks the side of the ring on which the three tiles are laid.
TEST(Construct, ShopRows) {
  struct Case {
    std::uint8_t kind;
    std::uint32_t cell;
    std::optional<Cell> anchor;       // none: nothing laid
    std::vector<std::uint32_t> parts;  // cells
  };
  // A corner belongs to a column and to a row, and the column wins: cell 6 fills (1, 1) to (1, 3)
  // with the anchor at (1, 2). Cell 7 lies on row 1 alone. Kind 15 has its anchor at the end of
  // the row, so its parts are cells 7 and 8. The centre is on no side and gets nothing, though the
  // answer is still Built.
  const std::vector<Case> cases = {
      {4, 6, Cell{1, 2}, {6, 16}},  // column 1 before row 1
      {4, 13, Cell{3, 2}, {8, 18}},
      {4, 7, Cell{2, 1}, {6, 8}},
      {4, 17, Cell{2, 3}, {16, 18}},
      {15, 7, Cell{1, 1}, {7, 8}},  // built from the end
      {4, 12, std::nullopt, {}},
  };
  for (const auto& c : cases) {
    World wd = classed();
    wd.game.economy.businesses[c.kind].raw_07[4] = 3;
    // Type 16 is already a business type, so it must be kept for every case, the one where nothing
    // is laid included.
    wd.game.city.blocks.get_mut(BLOCK)->block_type = 16;
    const auto tiles = wd.game.city.blocks[BLOCK].tiles;
    const std::string name = cat(int(c.kind), " on ", c.cell);
    ASSERT_EQ(build(wd, c.cell, 3, c.kind), (bc::ConstructResult{bc::Answer::Built, BLOCK, c.cell})) << name;
    EXPECT_EQ(wd.game.city.blocks[BLOCK].block_type, 16u) << name;
    if (!c.anchor) {
      EXPECT_TRUE(wd.game.city.blocks[BLOCK].tiles == tiles) << name;
      continue;
    }
    EXPECT_EQ(parts_of(wd, *c.anchor), c.parts) << name;
    const auto& anchor = at(wd, c.anchor->first, c.anchor->second);
    EXPECT_EQ(anchor.kind, 3) << name;
    EXPECT_EQ(std::get<city::body::Kind3>(anchor.body).building.works_weeks, static_cast<std::uint8_t>(200 + c.kind)) << name;
    EXPECT_EQ(std::get<city::body::Kind3>(anchor.body).building.bits_38_a, 4) << name;
  }
}

// A large lot takes the eight ring cells whichever inner cell was ordered, and sets a block type
// fixed by its kind.
TEST(Construct, LargeLots) {
  struct Case {
    std::uint8_t kind, size;
    std::uint32_t cell, answer, type;
  };
  // Size 8 ordered on the centre answers with cell 17, the tile (2, 3), as the centre is not part
  // of the building. With size 9 the answer stays on cell 12, and an order on the ring answers
  // with its own cell.
  const std::vector<Case> cases = {{67, 8, 12, 17, 50}, {67, 9, 12, 12, 50}, {31, 8, 7, 7, 49}, {68, 9, 6, 6, 55}};
  for (const auto& c : cases) {
    World wd = classed();
    wd.game.economy.businesses[c.kind].raw_07[4] = c.size;
    auto& centre = sim::map::tile_controller::tile_mut(wd, BLOCK, 12);
    centre.kind = 1;
    const auto centre_before = centre;
    const std::string name = cat(int(c.kind), " size ", int(c.size), " on ", c.cell);
    ASSERT_EQ(build(wd, c.cell, 3, c.kind), (bc::ConstructResult{bc::Answer::Built, BLOCK, c.answer})) << name;
    EXPECT_EQ(wd.game.city.blocks[BLOCK].block_type, c.type) << name;
    EXPECT_TRUE(at(wd, 2, 2) == centre_before) << name;
    std::optional<Cell> anchor;
    // The anchor is drawn, so it is searched for among the middles of the four sides, the only
    // places it can have.
    for (const Cell& a : {Cell{2, 1}, Cell{1, 2}, Cell{2, 3}, Cell{3, 2}})
      if (at(wd, a.first, a.second).a == -1 && at(wd, a.first, a.second).kind == 3) anchor = a;
    ASSERT_TRUE(anchor) << name;
    EXPECT_EQ(parts_of(wd, *anchor).size(), 7u) << name;
    EXPECT_EQ(std::get<city::body::Kind3>(at(wd, anchor->first, anchor->second).body).building.works_weeks,
              static_cast<std::uint8_t>(200 + c.kind))
        << name;
  }
}

// Builds on a wide city of one row of blocks, so that tile positions in block 3 differ clearly
// from cell numbers, and follows the owner to the finished anchor.
TEST(Construct, WholeBlockTypesAndInnerPositions) {
  struct Case {
    std::uint8_t kind;
    bool fix;
    std::uint32_t type;  // 0: drawn
  };
  const std::vector<Case> cases = {{124, false, 9}, {124, true, 9}, {139, false, 7}, {142, true, 4}, {120, false, 0}};
  for (const auto& c : cases) {
    World wd = classed(10, 1);
    wd.assets->people_looks = kit_fx::assets(64).people_looks;  // for the dock group's people
    wd.faults.set("QZ5", c.fix);
    // Block 3 of a city ten blocks wide, ordered on cell 7.
    const auto r = bc::construct(wd, 17, 1, 3, c.kind);
    const std::string name = cat(int(c.kind), c.fix ? " fixed" : "");
    ASSERT_EQ(r, (bc::ConstructResult{bc::Answer::Built, 3, 7})) << name;
    const auto& b = wd.game.city.blocks[3];
    if (c.type) {
      EXPECT_EQ(b.block_type, c.type) << name;
    } else {
      EXPECT_TRUE(b.block_type >= 11 && b.block_type <= 14) << name;
    }
    for (std::uint32_t row = 1; row <= 3; ++row)
      for (std::uint32_t col = 1; col <= 3; ++col) {
        // With the switch on every inner tile holds its own map position, (16, 1) for cell 6. With
        // it off all nine hold the same pair, 17 and 16.
        const auto& base = b.tiles[col + 5 * row].base;
        EXPECT_EQ(base.own_x.v, c.fix ? 15 + col : 17) << name;
        EXPECT_EQ(base.own_y.v, c.fix ? row : 16) << name;
      }
    std::vector<std::uint32_t> anchors;
    for (std::uint32_t cell : {6u, 7u, 8u, 11u, 13u, 16u, 17u, 18u}) {
      const auto& t = b.tiles[cell];
      // Parts are of kind 3 too, so a = -1 is needed to find the anchor. Exactly one may turn up
      // on the ring.
      if (t.kind != 3 || t.a != -1) continue;
      anchors.push_back(cell);
      EXPECT_EQ(std::get<city::body::Kind3>(t.body).building.works_weeks, static_cast<std::uint8_t>(200 + c.kind)) << name;
    }
    ASSERT_EQ(anchors.size(), 1u) << name;
    // The anchor's controller, its owner, is moved to the anchor's position
    // words and offered a dock group, which a block of type 7 takes.
    const auto& base = b.tiles[anchors[0]].base;
    // The expected place is read from the anchor's own position words and not worked out from its
    // cell, so the check holds with the switch on or off.
    const o::Pos words{static_cast<std::int16_t>(base.own_x.v), static_cast<std::int16_t>(base.own_y.v), 48, 48};
    const auto owner = controller_of(wd, 3, anchors[0]);
    ASSERT_TRUE(owner) << name;
    EXPECT_EQ(actor(wd, *owner).base.pos, words) << name;
    EXPECT_EQ(actor(wd, *owner).spot_x.v, base.own_x.v) << name;
    EXPECT_EQ(actor(wd, *owner).spot_y.v, base.own_y.v) << name;
    const auto& docks = wd.lists.rows[3];
    // Of these kinds only 139 gives type 7, so it alone leads to a dock group, placed where the
    // owner stands.
    ASSERT_EQ(docks.size(), b.block_type == 7 ? 1u : 0u) << name;
    if (!docks.empty()) {
      EXPECT_EQ(wd.obj(docks[0]).data.get<Class::DockGroup>()->pos, words) << name;
    }
  }
}

// The building itself must still succeed when no owner can be made.
TEST(Construct, WholeBlockWithoutAnOwnerMovesNothing) {
  World wd = classed();
  wd.lists.rows[8].clear();
  const auto objects = wd.objects.size();
  ASSERT_EQ(build(wd, 7, 3, 124).answer, bc::Answer::Built);
  EXPECT_EQ(wd.objects.size(), objects);  // no owner: nobody to move, no dock group
  for (std::uint32_t cell : {6u, 7u, 8u, 11u, 12u, 13u, 16u, 17u, 18u})
    EXPECT_FALSE(controller_of(wd, BLOCK, cell).has_value()) << cell;
}

}  // namespace
