// Where an attack on a tile lands: parts forward to their main tile, a main
// tile takes its parts along in column order, a kind-8 group burns
// together, and a cyclic part chain is dropped with its note. Each tile's
// attack ends with its sound, which tells the tiles hit and their order.
#include "sim/combat/building_attack/attacked_at.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text.hpp"
#include "sim/combat/building_attack/controller_slot.hpp"
#include "sim/economy/buildings.hpp"
#include "sim/people/people_run.hpp"
#include "sim/support/city_fx.hpp"
#include "sim/world/map.hpp"
#include "sim/world/world.hpp"
#include "sim/world/world_fx.hpp"

namespace {

namespace ba = sim::combat::building_attack;
namespace city = formats::save::city;
using sim::world::World;
using sim::world::object::Class;
using sim::world::object::Object;

struct Fx {
  World w = city_fx::city_of(3, 3);  // 15 x 15 tiles; block 4 spans (5..9, 5..9)
  sim::people::Stubs notes;
  sim::people::PeopleRun run;
  Fx() {
    run.stubs = &notes;
    w.sound_switch = 1;
  }

  // The tiles hit since the last call, told by the sound each attack ends
  // with, as "block:tile" and how: a blast or fire burns, a charge smashes.
  std::vector<std::string> hits() {
    std::vector<std::string> out;
    for (const auto& e : w.sound_queues.effects) {
      if (e.sample != 46 && e.sample != 74) continue;
      const std::int32_t x = e.x / 96, y = e.y / 96;
      out.push_back(base::cat(y / 5 * 3 + x / 5, ":", y % 5 * 5 + x % 5, e.sample == 46 ? " burns" : " smashed"));
    }
    w.sound_queues.effects.clear();
    return out;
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
  for (const auto& c : {Case{"own building", 0, {"4:0 burns"}},
                        // the main tile first, then its parts column by column
                        Case{"main tile", 12, {"4:12 burns", "4:7 burns", "4:13 burns"}},
                        Case{"part", 13, {"4:12 burns", "4:7 burns", "4:13 burns"}},
                        Case{"kind 5 main tile", 2, {"4:2 burns"}},
                        Case{"kind-8 group", 24, {"4:24 burns", "4:20 burns"}},
                        Case{"street", 1, {}}}) {
    fx.hits();
    ba::attacked_at(fx.w, fx.run, 4, c.tile, 2, true, 9);
    EXPECT_EQ(fx.hits(), c.hits) << c.what;
  }
  EXPECT_EQ(fx.notes.counts.at(ba::NOTE_NO_BUILDING), 1u);
  ba::attacked(fx.w, fx.run, 7, 7, 3, false, 0);  // tile 12 by position
  ba::attacked(fx.w, fx.run, -1, 7, 3, false, 0);
  ba::attacked(fx.w, fx.run, 15, 7, 3, false, 0);
  EXPECT_EQ(fx.hits(), (std::vector<std::string>{"4:12 smashed", "4:7 smashed", "4:13 smashed"}));
}

// The attacker goes along to the building's tiles: a skilled gangster's
// fire on a part leaves the main tile's business longer works.
TEST(AttackedAt, TheAttackerGoesAlong) {
  auto works = [](bool attacker) {
    Fx fx;
    Object gangster = world_fx::person(Class::Gangster, 1, 1);
    gangster.data.entity()->kind = 0x1C;
    gangster.data.part<formats::save::objects::person::Hood>()->skills[0] = 255;
    const auto city = fx.w.game.city;
    fx.w = world_fx::world_of({gangster});
    fx.w.game.city = city;
    fx.set(12, 3);
    fx.set(13, 3, 2, 2);
    ba::attacked_at(fx.w, fx.run, 4, 13, 2, attacker, 0);
    const auto& tiles = fx.w.game.city.blocks[4].tiles;
    return sim::economy::buildings::building_of(tiles[12].body)->works_weeks;
  };
  EXPECT_GT(works(true), works(false));
}

TEST(AttackedAt, CyclicPartChainIsDropped) {
  Fx fx;
  fx.set(0, 3, 1, 0);  // 0 -> 1 -> 0
  fx.set(1, 3, 0, 0);
  ba::attacked_at(fx.w, fx.run, 4, 0, 1, false, 0);
  EXPECT_TRUE(fx.hits().empty());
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
