#include "sim/economy/building_remove.hpp"

#include <gtest/gtest.h>

#include "sim/map/tile_controller.hpp"
#include "sim/support/rules_fx.hpp"
#include "sim/world/game_fields.hpp"

namespace {

using namespace rules_fx;
namespace br = sim::economy::building_remove;
namespace gf = sim::world::game_fields;
using sim::map::tile_controller::controller_of;
using sim::map::tile_controller::list_pos;
using sim::map::tile_controller::set_controller;

city::Tile& tile(World& wd, std::uint32_t block, std::uint32_t cell) {
  return sim::map::tile_controller::tile_mut(wd, block, cell);
}

// A destroyed three-tile shop row in block 0: the anchor at cell 5 (column
// 0, row 1), parts at cells 6 and 7; the rest of the city are houses
// without building. Business number 2 of the legal list.
World shop_row_world() {
  World wd = controller_world();
  wd.game.economy.businesses.resize(4);
  for (auto& b : wd.game.city.blocks.iter_mut())
    for (auto& t : b.tiles.v) {
      t.kind = 0;
      t.base.own_kind = 0;
      t.body = city::body::Kind0{};
    }
  for (std::uint32_t c : {5u, 6u, 7u}) {
    auto& t = tile(wd, 0, c);
    city::body::Kind3 body;
    body.k3.business = 2;
    body.building.bits_38_b = c == 5 ? 0x0281 : 0x0001;
    body.building.works_weeks = static_cast<std::uint8_t>(10 + c);
    body.building.bits_28 = 0x01;
    body.building.bits_40_lo = 0x41;
    t.kind = 3;
    t.base.own_kind = 3;
    t.body = body;
    t.a = c == 5 ? -1 : 0;
    t.b = c == 5 ? -1 : 1;
  }
  gf::business_held_mut(wd.game.economy.businesses[2]) = 200;
  return wd;
}

TEST(BuildingRemove, RefusalsChangeNothing) {
  struct Case {
    const char* name;
    std::uint32_t cell;
    std::function<void(World&)> edit;
  };
  const std::vector<Case> cases = {
      {"anchor column 5", 6, [](World& wd) { tile(wd, 0, 6).a = 5; }},
      {"anchor row -2", 6, [](World& wd) { tile(wd, 0, 6).b = -2; }},
      {"anchor of kind 1", 6, [](World& wd) { tile(wd, 0, 5).kind = 1; }},
      {"anchor without building", 5, [](World& wd) { tile(wd, 0, 5).body = city::body::Kind0{}; }},
      {"a street", 0, [](World&) {}},
  };
  for (const auto& c : cases) {
    World wd = shop_row_world();
    c.edit(wd);
    const World before = wd;
    EXPECT_EQ(br::remove_destroyed(wd, 0, c.cell), (std::pair<bool, std::uint32_t>{false, 0})) << c.name;
    EXPECT_TRUE(wd.game.city.blocks == before.game.city.blocks) << c.name;
    EXPECT_EQ(wd.gang_slots, before.gang_slots) << c.name;
    EXPECT_EQ(wd.game.economy.businesses, before.game.economy.businesses) << c.name;
    EXPECT_EQ(wd.chunk_values.texts, before.chunk_values.texts) << c.name;
    EXPECT_EQ(wd.rng.state, before.rng.state) << c.name;
  }
}

TEST(BuildingRemove, ASquadsShopRowBecomesLotsItsGangKeeps) {
  for (bool fix : {false, true}) {
    World wd = shop_row_world();
    wd.faults.set("QZ12", fix);
    set_controller(wd, 0, 5, true, SQUAD);
    // Another gang's third list holds a part of the row.
    wd.gang_slots[0].tiles.tiles_21c = {list_pos(wd, 0, 7), list_pos(wd, 0, 20)};
    const auto drawn = wd.rng.drawn;
    ASSERT_EQ(br::remove_destroyed(wd, 0, 6), (std::pair<bool, std::uint32_t>{true, 3}));
    EXPECT_EQ(wd.rng.drawn, drawn);  // no game assets: no looks drawn
    for (std::uint32_t c : {5u, 6u, 7u}) {
      const auto& t = wd.game.city.blocks[0].tiles[c];
      EXPECT_EQ(t.kind, 1) << c;
      EXPECT_EQ(t.base.own_kind, 1) << c;
      EXPECT_EQ(t.a, -1);
      EXPECT_EQ(t.b, -1);
      const auto* k1 = std::get_if<city::body::Kind1>(&t.body);
      ASSERT_TRUE(k1) << c;
      EXPECT_EQ(k1->building.bits_38_b, 0x0100);
      EXPECT_EQ(k1->building.bits_28, 0x14);  // vacant, and gang slot 2's bit from its controller
      EXPECT_EQ(k1->building.bits_40_lo, 0x41);
      EXPECT_EQ(k1->building.pause, 4);
      EXPECT_EQ(k1->building.works_weeks, 15) << c;  // the anchor's
      EXPECT_EQ(controller_of(wd, 0, c), std::optional<ObjId>(GANG2)) << c;
    }
    EXPECT_EQ(gf::business_held(wd.game.economy.businesses[2]), 136u);
    // Text records column by column: cell 5 (0, 1), 6 (1, 1), 7 (2, 1).
    std::vector<std::uint32_t> keys;
    for (const auto& r : wd.chunk_values.texts) keys.push_back(r.place_key);
    EXPECT_EQ(keys, (std::vector<std::uint32_t>{0x00000001, 0x00010001, 0x00020001}));
    const auto& list = wd.gang_slots[0].tiles.tiles_21c;
    if (fix)
      EXPECT_EQ(list, (std::vector<sim::map::tile_controller::ListPos>{list_pos(wd, 0, 20)}));
    else
      EXPECT_EQ(list, (std::vector<sim::map::tile_controller::ListPos>{{0xFFFF, 0xFFFF}, list_pos(wd, 0, 20)}));
  }
}

TEST(BuildingRemove, AKind6BuildingClearsEveryKind6TileAnchorLast) {
  World wd = shop_row_world();
  wd.game.economy.group_starts[3] = 1;
  gf::business_held_mut(wd.game.economy.businesses[1]) = 96;
  const std::vector<std::uint32_t> cells = {6, 7, 8, 11, 12, 13, 16, 17, 18};
  for (std::uint32_t c : cells) {
    auto& t = tile(wd, 1, c);
    city::body::Kind6 body;
    body.building.bits_38_b = 0x80;
    body.building.works_weeks = static_cast<std::uint8_t>(c);
    t.kind = 6;
    t.a = t.b = -1;
    t.body = body;
  }
  ASSERT_EQ(br::remove_destroyed(wd, 1, 12), (std::pair<bool, std::uint32_t>{true, 9}));
  for (std::uint32_t c : cells) {
    const auto* k1 = std::get_if<city::body::Kind1>(&wd.game.city.blocks[1].tiles[c].body);
    ASSERT_TRUE(k1) << c;
    EXPECT_EQ(k1->building.works_weeks, 12) << c;
    EXPECT_FALSE(controller_of(wd, 1, c));
  }
  EXPECT_EQ(gf::business_held(wd.game.economy.businesses[1]), 32u);
  std::vector<std::uint32_t> keys;
  for (const auto& r : wd.chunk_values.texts) keys.push_back(r.place_key);
  // Block 1 starts at column 5: columns 6, 7, 8, rows 1, 2, 3.
  std::vector<std::uint32_t> want;
  for (std::uint32_t x : {6u, 7u, 8u})
    for (std::uint32_t y : {1u, 2u, 3u}) want.push_back(x << 16 | y);
  EXPECT_EQ(keys, want);
}

TEST(BuildingRemove, CountersGoDownToNoLessThan32) {
  struct Case {
    std::uint8_t kind;
    std::uint32_t from, to;
  };
  // Houses count in their signed 32-bit counter, illegal businesses in an
  // unsigned 16-bit one.
  for (const Case& c : {Case{9, 100, 36}, Case{9, 96, 32}, Case{9, 40, 32}, Case{9, 0xFFFFFF00, 32},
                        Case{2, 100, 36}, Case{2, 40000, 39936}, Case{2, 96, 32}}) {
    World wd = shop_row_world();
    wd.game.economy.group_starts[7] = 3;
    auto& t = tile(wd, 3, 0);
    t.kind = c.kind;
    t.a = t.b = -1;
    if (c.kind == 9) {
      gf::business_held_mut(wd.game.economy.businesses[3]) = c.from;
      city::body::Kind9 body;
      body.building.bits_38_b = 0x80;
      t.body = body;
    } else {
      wd.game.economy.illegal[1].market_position = static_cast<std::uint16_t>(c.from);
      city::body::Kind2 body;
      body.k2.business = 1;
      body.building.bits_38_b = 0x80;
      t.body = body;
    }
    ASSERT_TRUE(br::remove_destroyed(wd, 3, 0).first);
    const std::uint32_t now = c.kind == 9 ? gf::business_held(wd.game.economy.businesses[3])
                                          : wd.game.economy.illegal[1].market_position;
    EXPECT_EQ(now, c.to) << +c.kind << " " << c.from;
  }
}

TEST(BuildingRemove, TheWeekRemovesEachDestroyedBuildingOnce) {
  World wd = shop_row_world();
  auto& t = tile(wd, 2, 24);
  city::body::Kind7 body;
  body.building.bits_38_b = 0x80;
  t.kind = 7;
  t.body = body;
  t.a = t.b = -1;
  EXPECT_TRUE(br::destroyed(wd, 0, 7));  // a part reads its anchor
  EXPECT_EQ(br::week(wd), 2u);
  EXPECT_FALSE(br::destroyed(wd, 0, 5));
  EXPECT_EQ(wd.game.city.blocks[2].tiles[24].kind, 1);
  EXPECT_EQ(br::week(wd), 0u);
}

std::vector<std::string>& steps_log() {
  thread_local std::vector<std::string> l;
  return l;
}

const br::TileSteps LOGGING_STEPS{
    [](World&, std::size_t b, std::size_t t, sim::economy::legal_week::LegalWeekTally&) -> std::uint32_t {
      steps_log().push_back(cat("kind2 ", b, ":", t));
      return 2;
    },
    [](World& wd, std::size_t b, std::size_t t, std::uint8_t option, sim::economy::legal_week::LegalWeekTally&) {
      steps_log().push_back(cat("legal ", b, ":", t, " kind ", wd.game.city.blocks[b].tiles[t].kind, " option ",
                                option));
    }};

TEST(BuildingRemove, WeekTilesStepsEachAnchorOnceThenRemoves) {
  World wd = shop_row_world();
  auto& t = tile(wd, 1, 3);
  t.kind = 2;
  t.body = city::body::Kind2{};
  t.a = t.b = -1;
  steps_log().clear();
  const auto out = br::week_tiles(wd, 1, LOGGING_STEPS);
  EXPECT_EQ(out.removed, 1u);
  EXPECT_EQ(out.kind2_grown, 2);
  // The row's anchor before its parts; once removed, its lots are their own
  // anchors and are stepped as lots.
  EXPECT_EQ(steps_log(), (std::vector<std::string>{"legal 0:5 kind 3 option 1", "legal 0:6 kind 1 option 1",
                                                   "legal 0:7 kind 1 option 1", "kind2 1:3"}));
  EXPECT_EQ(wd.game.city.blocks[0].tiles[6].kind, 1);
}

// The legal step of LOGGING_STEPS after a write to block 0.
const br::TileSteps STAMPING_STEPS{
    LOGGING_STEPS.kind2,
    [](World& wd, std::size_t b, std::size_t t, std::uint8_t option, sim::economy::legal_week::LegalWeekTally& tally) {
      (void)tile(wd, 0, 24);
      LOGGING_STEPS.legal(wd, b, t, option, tally);
    }};

// A street is cleaned when its own place is its own anchor, keeping the
// people who stand at that place; a street whose own place is a part tile is
// left. The same when a step has written the block on the way.
TEST(BuildingRemove, WeekTilesCleansStreetsByTheirOwnPlace) {
  for (const br::TileSteps* steps : {&LOGGING_STEPS, &STAMPING_STEPS}) {
    const bool stamped = steps == &STAMPING_STEPS;
    World wd = shop_row_world();
    tile(wd, 0, 5).body = city::body::Kind3{};  // the shop row stands
    wd.tile_people = sim::world::tile_people::TilePeople::fresh(2, 2);
    wd.tile_people.sync.all_dirty = false;
    const auto place = [&](std::uint32_t cell, std::uint16_t x, std::uint16_t y) {
      tile(wd, 0, cell).base.own_x.v = x;
      tile(wd, 0, cell).base.own_y.v = y;
    };
    place(18, 3, 3);  // (3, 3): its own place
    place(16, 1, 1);  // (1, 3): the shop row's part at (1, 1)
    place(17, 0, 0);  // (2, 3): the street at (0, 0)
    const ObjId home = wd.add_object(Class::Civilian, person_of_kind(5, 3, 3));
    const ObjId away = wd.add_object(Class::Civilian, person_of_kind(5, 2, 3));
    const ObjId left = wd.add_object(Class::Civilian, person_of_kind(5, 1, 3));
    wd.tile_people.join(home, 3, 3);
    wd.tile_people.join(away, 2, 3);  // not at its street's own place: sent off
    wd.tile_people.join(left, 1, 3);
    steps_log().clear();
    const auto out = br::week_tiles(wd, 0, *steps);
    EXPECT_EQ(steps_log(), (std::vector<std::string>{"legal 0:5 kind 3 option 0"})) << stamped;
    EXPECT_EQ(out.people_cleared, 1) << stamped;
    const auto at = [&](std::int16_t x, std::int16_t y) {
      const auto ids = wd.tile_people.at(x, y);
      return std::vector<ObjId>(ids.begin(), ids.end());
    };
    EXPECT_EQ(at(3, 3), std::vector<ObjId>{home}) << stamped;
    EXPECT_TRUE(at(2, 3).empty()) << stamped;
    EXPECT_EQ(at(1, 3), std::vector<ObjId>{left}) << stamped;
  }
}

TEST(BuildingRemove, WeekTilesSkipsTheStepOfAPartTile) {
  World wd = shop_row_world();
  tile(wd, 0, 5).body = city::body::Kind3{};  // no longer destroyed
  steps_log().clear();
  const auto out = br::week_tiles(wd, 0, LOGGING_STEPS);
  EXPECT_EQ(out.removed, 0u);
  EXPECT_EQ(steps_log(), (std::vector<std::string>{"legal 0:5 kind 3 option 0"}));
}

// A kind-10 tile (a building record only) is a building: it takes the legal
// week's step like the other kinds up to 10.
TEST(BuildingRemove, WeekTilesStepsAKind10BuildingAsALegalOne) {
  World wd = shop_row_world();
  tile(wd, 0, 5).body = city::body::Kind3{};
  auto& t = tile(wd, 1, 3);
  t.kind = 10;
  t.base.own_kind = 10;
  t.body = city::body::Kind10{};
  t.a = t.b = -1;
  steps_log().clear();
  (void)br::week_tiles(wd, 2, LOGGING_STEPS);
  EXPECT_EQ(steps_log(), (std::vector<std::string>{"legal 0:5 kind 3 option 2", "legal 1:3 kind 10 option 2"}));
}

// Kind 11 has no weekly step; above it, 12 and 13 are cleaned as streets.
TEST(BuildingRemove, WeekTilesGivesKind11NoStep) {
  World wd = shop_row_world();
  tile(wd, 0, 5).body = city::body::Kind3{};
  tile(wd, 1, 3).kind = 11;
  tile(wd, 1, 4).kind = 12;
  steps_log().clear();
  (void)br::week_tiles(wd, 0, LOGGING_STEPS);
  EXPECT_EQ(steps_log(), (std::vector<std::string>{"legal 0:5 kind 3 option 0"}));
}

}  // namespace
