#include "sim/economy/legal_week.hpp"

#include <gtest/gtest.h>

#include "sim/economy/buildings.hpp"
#include "sim/map/tile_controller.hpp"
#include "sim/support/rules_fx.hpp"

namespace {

using namespace rules_fx;

// Block 3 of a 2 x 2 city holds map tile (7, 8) at cell 2 + 5 * 3.
TEST(LegalWeek, CleanupCountsBothAndAnswersTheBodies) {
  World wd = city_fx::city_of(2, 2);
  wd.tile_people = sim::world::tile_people::TilePeople::fresh(2, 2);
  wd.tile_people.sync.all_dirty = false;
  const ObjId body = wd.add_object(Class::Civilian, person_of_kind(16, 7, 8));
  const ObjId away = wd.add_object(Class::Civilian, person_of_kind(20, 7, 8));
  const ObjId stays = wd.add_object(Class::Civilian, person_of_kind(5, 7, 8));
  wd.tile_people.add_body(body, 7, 8);
  wd.tile_people.join(away, 7, 8);
  wd.tile_people.join(stays, 7, 8);
  sim::economy::legal_week::LegalWeekTally tally;
  tally.people_cleared = 10;
  EXPECT_EQ(sim::economy::legal_week::cleanup(wd, 3, 17, tally), 1u);
  EXPECT_EQ(tally.people_cleared, 12);
  const auto left = wd.tile_people.at(7, 8);
  EXPECT_EQ(std::vector<ObjId>(left.begin(), left.end()), (std::vector<ObjId>{stays}));
}

// A shop row in block 0: anchor cell 5, parts 6 and 7 (anchor column 0,
// row 1), business type 4; cell 8 is a shop of its own.
World row_world(std::uint8_t state) {
  World wd = city_fx::city_of(1, 1);
  for (std::uint32_t c : {5u, 6u, 7u, 8u}) {
    auto& t = sim::map::tile_controller::tile_mut(wd, 0, c);
    city::body::Kind3 body;
    body.k3.business = 4;
    body.building.bits_38_a = state;
    t.kind = 3;
    t.body = body;
    t.a = c == 5 || c == 8 ? -1 : 0;
    t.b = c == 5 || c == 8 ? -1 : 1;
    t.base.path_12 = 0xFF;
    t.base.path_words.assign(3, 1);
    t.base.path_bytes.assign(3, 1);
  }
  return wd;
}

TEST(LegalWeek, RedrawHidesTheLayersOfEveryTileOfTheBuilding) {
  struct Case {
    std::uint8_t state;
    bool assets;
    std::uint64_t draws;  // per tile
  };
  for (const Case& c : {Case{3, false, 0}, Case{2, true, 0}, Case{3, true, 2}}) {
    World wd = row_world(c.state);
    if (c.assets) {
      wd.assets.emplace();
      wd.assets->values_a = {0, 7};
      wd.assets->values_b = {0, 9};
    }
    sim::economy::legal_week::redraw(wd, 0, 6);
    for (std::uint32_t cell : {5u, 6u, 7u}) {
      const auto& base = wd.game.city.blocks[0].tiles[cell].base;
      EXPECT_EQ(base.path_12, 0) << cell;
      EXPECT_EQ(base.path_e, c.draws ? 7 : 0) << cell;
      EXPECT_EQ(base.path_10, c.draws ? 9 : 0) << cell;
    }
    EXPECT_EQ(wd.game.city.blocks[0].tiles[8].base.path_12, 0xFF);
    EXPECT_EQ(wd.rng.drawn, 3 * c.draws) << +c.state;
  }
}

namespace lw = sim::economy::legal_week;
using sim::map::tile_controller::link_of;

o::person::Gang& gang(World& wd, ObjId id) { return *wd.obj_mut(id).data.get<Class::Gang>(); }

// Cell 0 of block 0 of the controller world: a kind-3 anchor of gang 1 under
// paid works of three weeks costing 1000.
World works_world(bool paid, std::uint8_t state) {
  World wd = controller_world();
  link_of(wd, 0, 0).controller = w::object::To{GANG1};
  auto& b = *sim::economy::buildings::building_of(sim::map::tile_controller::tile_mut(wd, 0, 0).body);
  b.works_weeks = 3;
  b.bits_38_a = state;
  b.bits_40_lo = paid ? 0x40 : 0;
  std::get<city::body::Kind3>(sim::map::tile_controller::tile_mut(wd, 0, 0).body).k3.works_cost = 1000;
  gang(wd, GANG1).cash = 5000;
  return wd;
}

TEST(LegalWeek, WorksPayTheirCostInInstalmentsAndOpenTheBusiness) {
  struct Case {
    std::uint8_t state;
    std::uint32_t construction, setting_up;
  };
  for (const Case& c : {Case{2, 1000, 0}, Case{4, 0, 1000}}) {
    World wd = works_world(true, c.state);
    lw::LegalWeekTally tally;
    std::vector<std::uint32_t> paid;
    for (int week = 0; week < 3; ++week) {
      lw::week_tile(wd, 0, 0, 0, tally);
      paid.push_back(5000 - gang(wd, GANG1).cash);
      if (week == 0) { EXPECT_EQ(wd.game.city.blocks[0].tiles[0].base.path_12, 1); }  // layers shown
    }
    EXPECT_EQ(paid, (std::vector<std::uint32_t>{333, 666, 1000})) << +c.state;
    const auto& b = building(wd, 0, 0);
    EXPECT_EQ(std::get<city::body::Kind3>(wd.game.city.blocks[0].tiles[0].body).k3.works_cost, 0u);
    EXPECT_EQ(b.works_weeks, 0);
    EXPECT_EQ(b.bits_38_a, 0);
    EXPECT_EQ(b.bits_40_lo & 0x80, 0);
    EXPECT_EQ(b.bits_38_b & 0x140, 0x100);  // open, so not closed
    EXPECT_EQ(gang(wd, GANG1).f_504, c.construction);
    EXPECT_EQ(gang(wd, GANG1).f_508, c.setting_up);
    EXPECT_EQ(tally.works_weeks, 3);
    EXPECT_EQ(wd.game.city.blocks[0].tiles[0].base.path_12, 0);  // redrawn
  }
}

TEST(LegalWeek, UnpaidWorksStandStillButCountTheWeek) {
  World wd = works_world(false, 2);
  lw::LegalWeekTally tally;
  lw::week_tile(wd, 0, 0, 0, tally);
  lw::week_tile(wd, 0, 0, 0, tally);
  EXPECT_EQ(building(wd, 0, 0).works_weeks, 3);
  EXPECT_EQ(gang(wd, GANG1).cash, 5000u);
  EXPECT_EQ(tally.works_weeks, 2);
  EXPECT_EQ(building(wd, 0, 0).bits_38_b & 0x40, 0x40);  // not open: closed
}

// An actor holds the anchor for gang 1's business; the block's level of gang
// 1 moves his hostility, his fear falls by 5.
TEST(LegalWeek, ControllerAttitudesDriftWithTheBlockLevel) {
  struct Case {
    std::uint8_t level;
    std::uint8_t hostility;
    std::int32_t drifts;
  };
  for (const Case& c : {Case{0, 0, 1}, Case{1, 2, 1}, Case{2, 10, 0}, Case{3, 12, 1}, Case{4, 20, 1},
                        Case{5, 10, 0}}) {
    World wd = controller_world();
    link_of(wd, 0, 0).controller = w::object::To{ACTOR};
    link_of(wd, 0, 0).owner = w::object::To{GANG1};
    wd.game.city.blocks.get_mut(0)->protection[1] = c.level;
    auto& a = *wd.obj_mut(ACTOR).data.actor();
    a.hostility[1] = 10;
    a.fear[1] = 3;
    lw::LegalWeekTally tally;
    lw::week_tile(wd, 0, 0, 0, tally);
    EXPECT_EQ(actor(wd, ACTOR).hostility[1], c.hostility) << +c.level;
    EXPECT_EQ(actor(wd, ACTOR).fear[1], 0) << +c.level;
    EXPECT_EQ(tally.attitude_drifts, c.drifts) << +c.level;
    EXPECT_EQ(tally.fear_drifts, 1) << +c.level;
    EXPECT_EQ(tally.generic_runs, 1) << +c.level;
  }
}

TEST(LegalWeek, BumpKeepsTheByteAndSkipsGangsNotConsidered) {
  World wd = controller_world(4);
  auto& a = *wd.obj_mut(ACTOR).data.actor();
  a.hostility[3] = 250;
  a.fear[4] = 9;
  lw::bump(wd, ACTOR, 3, 10, 0);
  lw::bump(wd, ACTOR, 4, -5, 1);  // four slots: gang index 4 is not considered
  EXPECT_EQ(actor(wd, ACTOR).hostility[3], 255);
  EXPECT_EQ(actor(wd, ACTOR).fear[4], 9);
}

// Block 0 holds a kind-6 store, a kind-1 building, a kind-8 building under
// works and a kind-7 business, all held by gang 1; land class 2.
World mixed_block_world() {
  World wd = controller_world();
  wd.game.economy.table_a.rows.assign(16, std::vector<std::int16_t>(8, 0));
  wd.game.economy.table_a.rows[2][6] = 40;
  wd.game.economy.table_a.rows[2][7] = 25;
  wd.game.city.blocks.get_mut(0)->land_value = 0x20;
  auto& store = sim::map::tile_controller::tile_mut(wd, 0, 1);
  store.kind = 6;
  store.body = city::body::Kind6{};
  auto& house = sim::map::tile_controller::tile_mut(wd, 0, 2);
  house.kind = 1;
  house.body = city::body::Kind1{};
  auto& works = sim::map::tile_controller::tile_mut(wd, 0, 3);
  works.kind = 8;
  city::body::Kind8 k8;
  k8.business = 4;
  k8.building.works_weeks = 2;
  works.body = k8;
  works.base.path_12 = 7;
  // A kind-7 business of record 0: base value 30 in column 1, extra 5.
  wd.game.economy.table_a.rows[2][1] = 30;
  wd.game.economy.businesses.resize(1);
  wd.game.economy.businesses[0].raw_07[9] = 1;
  wd.game.economy.businesses[0].raw_07[6] = 5;
  auto& shop = sim::map::tile_controller::tile_mut(wd, 0, 4);
  shop.kind = 7;
  shop.body = city::body::Kind7{};
  for (std::uint32_t c : {1u, 2u, 3u, 4u}) link_of(wd, 0, c).controller = w::object::To{GANG1};
  return wd;
}

// The charge of a kind-6 store and the upkeep of a kind-1 building come
// from the land class's value row; a kind-8 building under works is only
// re-rolled.
TEST(LegalWeek, ChargesUpkeepAndKindEightReroll) {
  World wd = mixed_block_world();
  lw::LegalWeekTally tally;
  for (std::uint32_t c : {1u, 2u, 3u, 4u}) lw::week_tile(wd, 0, c, 0, tally);
  EXPECT_EQ(static_cast<std::int32_t>(gang(wd, GANG1).cash), -100);
  EXPECT_EQ(tally.kind7_earnings, 1);
  EXPECT_EQ(static_cast<std::int32_t>(gang(wd, GANG1).legal_income), -65);
  EXPECT_EQ(tally.kind6_charges, 1);
  EXPECT_EQ(tally.upkeep_charges, 1);
  EXPECT_EQ(tally.kind8_rerolls, 1);
  EXPECT_EQ(tally.generic_runs, 1);  // the kind-1 building only
  EXPECT_EQ(building(wd, 0, 3).works_weeks, 0);
  EXPECT_EQ(wd.game.city.blocks[0].tiles[3].base.path_12, 0);
  EXPECT_EQ(building(wd, 0, 1).bits_40_lo & 0x3C, 2 << 2);  // the land class
  EXPECT_EQ(wd.rng.drawn, 0u);
}

// A week that turns no value takes no tile for writing, so the shared map
// keeps every block; a turned closed flag stamps only its own block.
TEST(LegalWeek, ASettledWeekStampsNoBlock) {
  World wd = controller_world();
  (void)lw::week(wd, false);
  const auto settled = wd.game.city.blocks.stamps();
  (void)lw::week(wd, false);
  EXPECT_EQ(wd.game.city.blocks.stamps(), settled);

  sim::economy::buildings::building_of(sim::map::tile_controller::tile_mut(wd, 3, 7).body)->bits_38_b |= 0x100;  // open
  const auto opened = wd.game.city.blocks.stamps();
  (void)lw::week(wd, false);
  const auto& now = wd.game.city.blocks.stamps();
  for (std::size_t b = 0; b < 4; ++b) EXPECT_EQ(now[b] != opened[b], b == 3) << b;
  EXPECT_EQ(building(wd, 3, 7).bits_38_b & 0x140, 0x100);
}

// Part tiles of a shop row whose anchor (cell 5) is held by an actor: a
// shut-down state drops him; a part pointing past its block is skipped.
TEST(LegalWeek, PartTilesFollowTheirAnchor) {
  struct Case {
    std::int32_t a, b;
    std::uint8_t state;
    bool dropped;
    std::int32_t runs;
  };
  for (const Case& c : {Case{0, 1, 3, true, 1}, Case{0, 1, 2, false, 1}, Case{0, 5, 3, false, 0},
                        Case{1, 1, 3, false, 0}}) {
    World wd = row_world(c.state);
    auto& part = sim::map::tile_controller::tile_mut(wd, 0, 6);
    part.a = c.a;
    part.b = c.b;
    const ObjId holder = wd.add_object(Class::Actor, w::object::ObjData(p::Actor{}));
    link_of(wd, 0, 5).controller = w::object::To{holder};
    lw::LegalWeekTally tally;
    lw::week_tile(wd, 0, 6, 0, tally);
    EXPECT_EQ(!link_of(wd, 0, 5).controller.to().has_value(), c.dropped) << c.b;
    EXPECT_EQ(tally.shut_downs, c.dropped ? 1 : 0) << c.b;
    EXPECT_EQ(tally.generic_runs, c.runs) << c.b;
    EXPECT_EQ((building(wd, 0, 5).bits_38_b & 0x80) != 0, c.dropped) << c.b;
  }
}

}  // namespace
