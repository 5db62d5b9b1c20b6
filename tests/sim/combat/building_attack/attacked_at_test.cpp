// Where an attack on a tile lands: parts forward to their main tile, a main
// tile takes its parts along in column order, a kind-8 group burns
// together, and a cyclic part chain is dropped with its note.
#include "sim/combat/building_attack/attacked_at.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text.hpp"
#include "base/thread_table.hpp"
#include "sim/combat/building_attack/controller_slot.hpp"
#include "sim/people/people_run.hpp"
#include "sim/support/city_fx.hpp"
#include "sim/world/map.hpp"
#include "sim/world/world.hpp"

namespace {

namespace ba = sim::combat::building_attack;
namespace city = formats::save::city;
using Attacks = ba::BuildingAttacks;
using sim::world::World;

std::vector<std::string> hits;

struct Fx {
  World w = city_fx::city_of(3, 3);  // 15 x 15 tiles; block 4 spans (5..9, 5..9)
  sim::people::Stubs notes;
  sim::people::PeopleRun run;
  base::TableSwap<Attacks, decltype(Attacks::building_attacked)> record{
      &Attacks::building_attacked,
      +[](World&, sim::people::PeopleRun&, std::uint32_t b, std::uint32_t t, std::uint8_t k, bool has, std::uint32_t by) {
        hits.push_back(base::cat(b, ":", t, " k", int(k), has ? base::cat(" by ", by) : std::string()));
      }};
  Fx() {
    run.stubs = &notes;
    hits.clear();
  }

  // Tile index t of block 4 set to a kind with a part pointer (a, b).
  city::Tile& set(std::uint32_t t, std::uint8_t kind, std::int32_t a = -1, std::int32_t b = -1) {
    auto& tile = w.game.city.blocks.get_mut(4)->tiles[t];
    tile.kind = kind;
    tile.a = a;
    tile.b = b;
    if (kind == 8) tile.body = city::body::Kind8{};
    else tile.body = city::body::Kind1{};
    return tile;
  }
};

TEST(AttackedAt, DispatchByTileClass) {
  struct Case {
    const char* what;
    std::uint32_t tile;
    std::vector<std::string> hits;
  };
  Fx fx;
  fx.set(12, 3);           // the main tile of a kind-3 building
  fx.set(13, 3, 2, 2);     // its parts: tile 13 and 7 point at 12
  fx.set(7, 3, 2, 2);
  fx.set(11, 3, 2, 0);     // a part of another building (tile 2)
  fx.set(2, 5);
  fx.set(0, 1);
  auto& g1 = fx.set(20, 8);
  std::get<city::body::Kind8>(g1.body).business = 1;
  auto& g2 = fx.set(24, 8);
  std::get<city::body::Kind8>(g2.body).business = 1;
  auto& g3 = fx.set(21, 8);
  std::get<city::body::Kind8>(g3.body).business = 2;
  for (const auto& c : {Case{"own building", 0, {"4:0 k2 by 9"}},
                        // the main tile first, then its parts column by column
                        Case{"main tile", 12, {"4:12 k2 by 9", "4:7 k2 by 9", "4:13 k2 by 9"}},
                        Case{"part", 13, {"4:12 k2 by 9", "4:7 k2 by 9", "4:13 k2 by 9"}},
                        Case{"kind 5 main tile", 2, {"4:2 k2 by 9"}},
                        Case{"kind-8 group", 24, {"4:24 k2 by 9", "4:20 k2 by 9"}},
                        Case{"street", 1, {}}}) {
    hits.clear();
    ba::attacked_at(fx.w, fx.run, 4, c.tile, 2, true, 9);
    EXPECT_EQ(hits, c.hits) << c.what;
  }
  EXPECT_EQ(fx.notes.counts.at(ba::NOTE_NO_BUILDING), 1u);
  hits.clear();
  ba::attacked(fx.w, fx.run, 7, 7, 1, false, 0);  // tile 12 by position
  ba::attacked(fx.w, fx.run, -1, 7, 1, false, 0);
  ba::attacked(fx.w, fx.run, 15, 7, 1, false, 0);
  EXPECT_EQ(hits, (std::vector<std::string>{"4:12 k1", "4:7 k1", "4:13 k1"}));
}

TEST(AttackedAt, CyclicPartChainIsDropped) {
  Fx fx;
  fx.set(0, 3, 1, 0);  // 0 -> 1 -> 0
  fx.set(1, 3, 0, 0);
  ba::attacked_at(fx.w, fx.run, 4, 0, 1, false, 0);
  EXPECT_TRUE(hits.empty());
  EXPECT_EQ(fx.notes.counts.at(ba::NOTE_LONG_CHAIN), 1u);
  const auto map = sim::world::map::Map::from_world(fx.w);
  // The controller walk stops after its 8 steps on the same cycle.
  EXPECT_EQ(ba::controller_slot_tile(fx.w, map, 4, 0), (std::pair<std::uint32_t, std::uint32_t>{4, 0}));
  EXPECT_EQ(ba::controller_slot_tile(fx.w, map, 4, 1), (std::pair<std::uint32_t, std::uint32_t>{4, 1}));
}

TEST(AttackedAt, ControllerSlotTile) {
  Fx fx;
  fx.set(12, 9);
  fx.set(13, 9, 2, 2);
  fx.set(3, 2);
  const auto map = sim::world::map::Map::from_world(fx.w);
  using P = std::pair<std::uint32_t, std::uint32_t>;
  EXPECT_EQ(ba::controller_slot_tile(fx.w, map, 4, 13), (P{4, 12}));
  EXPECT_EQ(ba::controller_slot_tile(fx.w, map, 4, 12), (P{4, 12}));
  EXPECT_EQ(ba::controller_slot_tile(fx.w, map, 4, 3), (P{4, 3}));
  EXPECT_EQ(ba::controller_slot_tile(fx.w, map, 40, 3), (P{40, 3}));  // no such block: unchanged
}

TEST(AttackedAt, BlockSlotOrderIsColumnByColumn) {
  Fx fx;
  const auto order = ba::block_slot_order(fx.w, 4);
  ASSERT_EQ(order.size(), 25u);
  EXPECT_EQ((std::vector<std::uint32_t>(order.begin(), order.begin() + 7)),
            (std::vector<std::uint32_t>{0, 5, 10, 15, 20, 1, 6}));
  EXPECT_TRUE(ba::block_slot_order(fx.w, 99).empty());
}

}  // namespace
