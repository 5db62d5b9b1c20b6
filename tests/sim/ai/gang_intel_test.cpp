#include "sim/ai/gang_intel.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "ai_fx.hpp"
#include "sim/ai/picks.hpp"
#include "sim/core/divergence.hpp"
#include "sim/map/gang_bits/tile_facts.hpp"
#include "sim/world/links.hpp"

namespace {

namespace gi = sim::ai::gang_intel;
namespace city = formats::save::city;
using ai_fx::Class;
using ai_fx::ObjId;
using sim::world::object::To;

city::Building* building_at(sim::world::World& w, int x, int y) {
  auto& t = plans_fx::tile(w, x, y);
  return std::visit(
      [](auto& b) -> city::Building* {
        if constexpr (requires { b.building; })
          return &b.building;
        else
          return nullptr;
      },
      t.body);
}

void set_kind(sim::world::World& w, int x, int y, std::uint8_t kind, std::int32_t a, std::int32_t b) {
  auto& t = plans_fx::tile(w, x, y);
  t.kind = kind;
  t.a = a;
  t.b = b;
  t.body = *city::body_for(kind, a, b);
}

TEST(Anchors, BuildingAnchorsAndTheOwnLinkedPosition) {
  auto w = plans_fx::city_of(4, 4);
  // A building of block (1, 2): its part (8, 11) anchored at (6, 12), whose
  // linked position is (17, 3). No coordinate pair here reads the same
  // swapped, so a column taken for a row shows.
  set_kind(w, 6, 12, 3, -1, 0);
  set_kind(w, 8, 11, 3, 1, 2);
  plans_fx::tile(w, 6, 12).base.own_x = 17;
  plans_fx::tile(w, 6, 12).base.own_y = 3;
  // A tile whose own_x, own_y lead to the building part.
  plans_fx::tile(w, 13, 7).base.own_x = 8;
  plans_fx::tile(w, 13, 7).base.own_y = 11;
  // Offsets of 5 are no usable anchor.
  set_kind(w, 8, 13, 3, 5, 0);
  using Xy = std::pair<std::int32_t, std::int32_t>;
  using Op = Xy (*)(const sim::world::World&, std::int32_t, std::int32_t);
  struct Case {
    const char* op_name;
    Op op;
    Xy at, want;
  };
  for (const Case& c : {
           Case{"slot_anchor of the part", gi::slot_anchor, {8, 11}, {6, 12}},
           Case{"slot_anchor of the anchor itself", gi::slot_anchor, {6, 12}, {6, 12}},
           Case{"slot_anchor, offset 5", gi::slot_anchor, {8, 13}, {8, 13}},
           Case{"slot_anchor off the map", gi::slot_anchor, {-3, 4}, {-3, 4}},
           Case{"tile_anchor_world of the part", gi::tile_anchor_world, {8, 11}, {17, 3}},
           Case{"tile_anchor_world of a plain tile", gi::tile_anchor_world, {13, 7}, {13, 7}},
           Case{"tile_anchor_world, offset 5", gi::tile_anchor_world, {8, 13}, {8, 13}},
           Case{"tile_anchor_own through the own link", gi::tile_anchor_own, {13, 7}, {17, 3}},
           Case{"tile_anchor_own off the map", gi::tile_anchor_own, {-3, 4}, {-3, 4}},
       }) {
    EXPECT_EQ(c.op(w, c.at.first, c.at.second), c.want) << c.op_name;
  }
  EXPECT_EQ(gi::linked_anchor_bytes(w, 8, 11), (std::pair<std::uint16_t, std::uint16_t>{17, 3}));
  EXPECT_EQ(gi::linked_anchor_bytes(w, 8, 13), std::nullopt);
  EXPECT_EQ(gi::linked_anchor_bytes(w, 13, 7), std::nullopt);  // kind 1
  // The part without a usable anchor still counts as anchored.
  const gi::WorldIntel intel(w);
  EXPECT_EQ(intel.facts(8, 13, 0)[1], 1);
  EXPECT_EQ(intel.facts(8, 13, 0)[2], 3);
  EXPECT_EQ(intel.facts(-1, 6, 0), gi::NO_FACTS);
}

TEST(Intel, ControlledLotsGrowThePresenceGrid) {
  ai_fx::Gangs g;
  auto& w = g.w;
  // A lot (kind 2) of block (2, 1) that gang 0 knows and gang 1 controls.
  set_kind(w, 12, 7, 2, 0, 0);
  building_at(w, 12, 7)->bits_28 = 1;
  w.tile_links = sim::world::TileLinks({sim::world::TileLink{1 * 4 + 2, 2 * 5 + 2, To{g.rival1}, {}}});
  const auto records = gi::intel_update_world(w, 0);
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0].presence.w, 40u);  // the own slot: an empty grid
  EXPECT_EQ(records[0].blocks(), 0u);
  EXPECT_EQ(records[1].lots, (std::vector<gi::TilePos>{{12, 7}}));
  EXPECT_EQ(records[1].blocks(), 9u);
  for (int by = 0; by <= 2; ++by)
    for (int bx = 1; bx <= 3; ++bx) EXPECT_TRUE(sim::world::gbit(records[1].presence, bx, by));
  EXPECT_TRUE(records[2].lots.empty());
  EXPECT_TRUE(records[3].lots.empty());
  // Through the world view the same tile reads alike.
  const gi::WorldIntel intel(w);
  const gi::TileFacts facts(intel, 0);
  EXPECT_EQ(facts.tile(12, 7, 0, 1), intel.tile(12, 7, 0, 1));
  EXPECT_EQ(intel.gang_ctrl(12, 7), 1);
  EXPECT_EQ(intel.gang_ctrl(0, 0), 15);  // a street
}

// The facts kept from one gang's build to the next follow every change of
// the city: each step changes one input, and every gang's table then reads
// each inner tile as the world view does, with the changed fact in it.
TEST(Intel, KeptFactsFollowEveryChange) {
  ai_fx::Gangs g;
  for (std::uint8_t s = 3; s < 8; ++s) g.rival(s);
  auto& w = g.w;
  // A lot of block (2, 1) at (12, 7), its link naming rival 1.
  set_kind(w, 12, 7, 2, 0, 0);
  building_at(w, 12, 7)->bits_28 = 1;
  const std::uint32_t block = 1 * 4 + 2, cell = 2 * 5 + 2;
  // The first inner tile's link names nobody: its controller is no gang,
  // also when it is the first one asked.
  const sim::world::TileLink nobody{0, 1 + 5 * 1, {}, {}};
  w.tile_links = sim::world::TileLinks({nobody, sim::world::TileLink{block, static_cast<std::uint8_t>(cell), To{g.rival1}, {}}});
  // Every gang's table against the world view, and the lot's view for
  // gang `own` of slot `other`.
  auto check = [&](const char* step, std::uint32_t own, std::uint32_t other, const gi::TileView& lot) {
    SCOPED_TRACE(step);
    const gi::WorldIntel intel(w);
    for (const std::uint32_t gang : {0u, 1u, 5u}) {
      const gi::TileFacts facts(intel, gang);
      for (int by = 0; by < 4; ++by)
        for (int bx = 0; bx < 4; ++bx)
          for (int x = 5 * bx + 1; x <= 5 * bx + 3; ++x)
            for (int y = 5 * by + 1; y <= 5 * by + 3; ++y)
              for (std::uint32_t o = 0; o < 4; ++o)
                ASSERT_EQ(facts.tile(x, y, gang, o), intel.tile(x, y, gang, o)) << gang << " at " << x << "," << y;
      if (gang == own) {
        EXPECT_EQ(facts.tile(12, 7, own, other), lot);
      }
    }
  };
  check("first build", 0, 1, gi::TileView{1, 1, 0, 0, 2});
  EXPECT_EQ(gi::TileFacts(gi::WorldIntel(w), 0).tile(1, 1, 0, 0)[1], 0) << "a link to nobody";
  check("nothing changed", 0, 1, gi::TileView{1, 1, 0, 0, 2});
  plans_fx::tile(w, 12, 7).kind = 1;
  building_at(w, 12, 7)->bits_28 = 2;
  check("the tile", 1, 1, gi::TileView{1, 1, 0, 0, 1});
  w.tile_links = sim::world::TileLinks({nobody, sim::world::TileLink{block, static_cast<std::uint8_t>(cell), To{g.pool[0]}, To{g.rival2}}});
  check("the link", 1, 2, gi::TileView{1, 0, 1, 0, 1});
  w.obj_mut(g.pool[0]).data.part<ai_fx::p::HoodBase>()->flags = 2;
  check("the linked hood's gang", 1, 2, gi::TileView{1, 1, 1, 0, 1});
  w.wide_bits.tile_known_bits[sim::map::gang_bits::tile_key(block, cell)] = 1u << (5 - 4);
  check("a wide gang's mark", 5, 2, gi::TileView{1, 1, 1, 0, 1});
  auto copy = w;
  plans_fx::tile(copy, 12, 7).kind = 12;
  const gi::WorldIntel other(copy);
  EXPECT_EQ(gi::TileFacts(other, 5).tile(12, 7, 5, 2), other.tile(12, 7, 5, 2)) << "another world";
  EXPECT_EQ(gi::TileFacts(other, 5).tile(12, 7, 5, 2)[4], 12) << "another world";
  check("back to the first world", 5, 2, gi::TileView{1, 1, 1, 0, 1});
}

TEST(Intel, RecordsForSlotsZeroToThreeOnlyAndMarkedPeople) {
  ai_fx::Gangs g;
  for (std::uint8_t s = 3; s < 8; ++s) g.rival(s);
  EXPECT_EQ(g.w.gang_slots.size(), 8u);
  EXPECT_EQ(gi::intel_update_world(g.w, 5).size(), 4u);
  EXPECT_FALSE(gi::marked_for_gang(g.w, g.pool[0], 8));
  g.w.obj_mut(g.pool[0]).data.part<ai_fx::p::HoodBase>()->flags |= 1u << (8 + 2);
  EXPECT_TRUE(gi::marked_for_gang(g.w, g.pool[0], 2));
  EXPECT_EQ(gi::people_of(g.w, 2, 0), (std::vector<ObjId>{g.pool[0]}));
  ai_fx::Gangs four;
  EXPECT_TRUE(gi::people_of(four.w, 0, 6).empty());
}

TEST(Picks, BlocksBusinessGroupsAndEmptyBlockOrders) {
  ai_fx::Gangs g;
  auto& grid = g.gang().grid_b;
  grid.w = 24;
  grid.h = 1;
  grid.data = formats::save::objects::GridBytes(std::vector<std::uint8_t>{0xFF, 0x01, 0x00});
  EXPECT_EQ(sim::ai::picks::blocks(g.w, 0), 9u);
  // A legal business of the economy's record 1 at (7, 12): block 2 x 4 + 1, tile 12.
  set_kind(g.w, 7, 12, 3, -1, 0);
  std::get<city::body::Kind3>(plans_fx::tile(g.w, 7, 12).body).k3.business = 1;
  g.w.game.economy.businesses.resize(2);
  g.w.game.economy.businesses[1].income_column = 6;
  EXPECT_EQ(sim::ai::picks::business_group(g.w, 7, 12), 6);
  EXPECT_EQ(sim::ai::picks::business_group(g.w, -1, 0), 0);
  EXPECT_EQ(sim::ai::picks::business_group(g.w, 7, 13), 0);  // a house
  std::get<city::body::Kind3>(plans_fx::tile(g.w, 7, 12).body).k3.business = 9;
  EXPECT_EQ(sim::ai::picks::business_group(g.w, 7, 12), 0);  // past the list

  std::vector<sim::ai::jobs::SerialRecord> records;
  sim::ai::picks::record_empty_block_order_serial(records, 5, 0);  // no record needed
  records.push_back({3, {}});
  records.push_back({4, {}});
  sim::ai::picks::record_empty_block_order_serial(records, 77, 2);
  EXPECT_EQ(records[1].serials, (std::vector<std::uint16_t>{77}));
  EXPECT_TRUE(records[0].serials.empty());
  EXPECT_DEATH(sim::ai::picks::record_empty_block_order_serial(records, 1, 3),
               "empty block order consumes two serials, got 3");
  std::vector<sim::ai::jobs::SerialRecord> none;
  EXPECT_DEATH(sim::ai::picks::record_empty_block_order_serial(none, 1, 2), "block orders run inside a goal-node handler");
}

TEST(BizIntel, OwnerOfTheBusinessTile) {
  ai_fx::Gangs g;
  auto& w = g.w;
  set_kind(w, 6, 6, 3, -1, 0);
  w.tile_links = sim::world::TileLinks({sim::world::TileLink{1 * 4 + 1, 1 * 5 + 1, {}, To{g.pool[2]}}});
  auto* actor = w.obj_mut(g.pool[2]).data.actor();
  actor->spot_x = 3;
  actor->spot_y = 9;
  const auto b = gi::biz_tile(w, 6, 6);
  EXPECT_TRUE(b.has_owner);
  EXPECT_EQ(b.owner, g.pool[2]);
  EXPECT_EQ(b.owner_pos, 3u | 9u << 16);
  EXPECT_EQ(b.linked, (gi::TilePos{6, 6}));
  EXPECT_FALSE(gi::biz_tile(w, 7, 7).has_owner);
  const std::vector<gi::TilePos> legal = {{6, 6}};
  const auto list = gi::biz_intel_world(w, {}, legal, false);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].mark, 2);
  EXPECT_EQ(list[0].at, (gi::TilePos{6, 6}));
}

}  // namespace
