#include "sim/week/tallies.hpp"

#include <gtest/gtest.h>

#include "sim/world/world.hpp"
#include "sim/world/world_fx.hpp"

namespace {

using sim::world::World;
using sim::world::object::Class;

// The gang in slot 0 (object 0), an accountant (object 1, not listed
// unless asked) and the FBI head (object 2); a 40 x 32 city.
World fbi_world(bool accountant, std::uint8_t intelligence = 90) {
  std::vector<sim::world::object::Object> objs;
  objs.push_back(world_fx::obj(Class::Gang, 900));
  objs.push_back(world_fx::obj(Class::Accountant, 901));
  objs.push_back(world_fx::obj(Class::FbiHead, 902));
  objs[1].data.get<Class::Accountant>()->base.intelligence = intelligence;
  if (accountant) objs[0].children.push_back({"t1a", {1}});
  World w = world_fx::world_of(std::move(objs));
  w.gang_slots.resize(1);
  w.game.city.width = 40;
  w.game.city.height = 32;
  w.tables.crime_types.resize(61);
  w.tables.crime_types[18].suspicion = 70;
  return w;
}

formats::save::objects::person::Gang& gang(World& w) { return *w.obj_mut(0).data.get<Class::Gang>(); }
const formats::save::objects::person::Type22& fbi(const World& w) { return *w.obj(2).data.get<Class::FbiHead>(); }

TEST(FbiSuspicion, RiseFromIllegalIncome) {
  struct Case {
    const char* what;
    bool accountant, computer;
    std::uint8_t level;
    std::int32_t illegal, legal;
    std::uint16_t before;
    std::int32_t rise;
    std::uint16_t after;
  };
  const Case cases[] = {
      {"human, level 0", false, false, 0, 20'000, 500, 0, 30, 30},  // d = 800, q = 25, x = 30
      {"with an accountant", true, false, 0, 20'000, 500, 0, 15, 15},  // A = 60, base 17.08, x = 15.84
      {"computer gang", false, true, 2, 20'000, 500, 0, 36, 36},  // d = 14 x 500 / 10 = 700, q = 28
      {"nothing to hide", false, false, 1, 500, 10'000, 7, 0, 7},
      {"capped", false, false, 0, 20'000, 500, 250, 30, 255},
      {"the rise itself capped", false, false, 1, 2'000'000, 0, 0, 255, 255},
  };
  for (const Case& c : cases) {
    World w = fbi_world(c.accountant);
    w.level = c.level;
    w.computer_gangs[0] = c.computer;
    gang(w).illegal_income = static_cast<std::uint32_t>(c.illegal);
    gang(w).legal_income = static_cast<std::uint32_t>(c.legal);
    gang(w).base.suspicion = c.before;
    EXPECT_EQ(sim::week::fbi_suspicion_week(w, 0, 2), sim::week::Outcome{}) << c.what;
    EXPECT_EQ(gang(w).base.suspicion, c.after) << c.what;
    EXPECT_EQ(sim::week::fbi_figure(fbi(w), 0), c.rise) << c.what;
  }
}

TEST(FbiSuspicion, FbiEntryAndTheWaysOut) {
  World w = fbi_world(false);
  gang(w).illegal_income = 20'000;
  gang(w).legal_income = 500;
  gang(w).base.suspicion = 190;
  ASSERT_EQ(sim::week::fbi_suspicion_week(w, 0, 2), sim::week::Outcome{});
  // Above 200: the entry takes the extortion's evidence.
  EXPECT_EQ(sim::week::fbi_entry(fbi(w), 0), (sim::week::FbiEntry{18, 70}));

  // Negative illegal income: the figure is 0, the suspicion unchanged.
  gang(w).illegal_income = static_cast<std::uint32_t>(-5);
  ASSERT_EQ(sim::week::fbi_suspicion_week(w, 0, 2), sim::week::Outcome{});
  EXPECT_EQ(sim::week::fbi_figure(fbi(w), 0), 0);
  EXPECT_EQ(gang(w).base.suspicion, 220);

  // Without an FBI record the suspicion still rises.
  gang(w).illegal_income = 20'000;
  gang(w).base.suspicion = 0;
  ASSERT_EQ(sim::week::fbi_suspicion_week(w, 0, 1), sim::week::Outcome{});
  EXPECT_EQ(gang(w).base.suspicion, 30);

  // A leader out of play: skipped, nothing changes.
  gang(w).base.base.base.base.bits_24b = 1;
  EXPECT_EQ(sim::week::fbi_suspicion_week(w, 0, 2).status, sim::week::PhaseStatus::Skipped);
  EXPECT_EQ(gang(w).base.suspicion, 30);
}

TEST(FbiSuspicion, LargeCityCountsThreeFifths) {
  for (const auto& [wid, hei, after] : {std::tuple{80, 64, 10}, {40, 32, 30}, {41, 64, 10}, {41, 40, 30}}) {
    World w = fbi_world(false);
    w.game.city.width = wid;
    w.game.city.height = hei;
    gang(w).illegal_income = 20'000;  // counted as 12,000 on a large map: q = 15, x = 10
    gang(w).legal_income = 500;
    ASSERT_EQ(sim::week::fbi_suspicion_week(w, 0, 2), sim::week::Outcome{});
    EXPECT_EQ(gang(w).base.suspicion, after) << wid << "x" << hei;
  }
}

// Gangs 0 and 1 in slots 0 and 1; squad 2 of gang 1 and squad 3 without its
// gang link; two legal business records; one block.
TEST(BusinessTally, CountsEachGangsTilesThroughBothLinks) {
  namespace city = formats::save::city;
  using sim::world::object::Ref;
  using sim::world::object::To;
  std::vector<sim::world::object::Object> objs{world_fx::obj(Class::Gang, 900), world_fx::obj(Class::Gang, 901),
                                               world_fx::obj(Class::Gangster, 902), world_fx::obj(Class::Gangster, 903)};
  objs[2].links.push_back(world_fx::link("+0x74", Ref(To{1})));
  World w = world_fx::world_of(std::move(objs));
  w.gang_slots.resize(2);
  w.gang_slots[1].gang = 1;
  w.game.economy.businesses.resize(2);
  city::Block b;
  const auto legal = [](std::uint8_t n, std::int32_t a) {
    city::Tile t;
    t.kind = 3;
    t.a = a;
    city::body::Kind3 body;
    body.k3.business = n;
    t.body = body;
    return t;
  };
  b.tiles[0] = legal(1, -1);
  b.tiles[1] = legal(1, 4);  // part of a lot, not a business of its own
  b.tiles[2].kind = 10;
  b.tiles[3].kind = 2;
  b.tiles[3].body = city::body::Kind2{{}, city::Kind2{.business = 3, .rec_56 = {}, .w_62 = {}}};
  b.tiles[4] = legal(1, -1);
  b.tiles[5].kind = 2;  // an illegal building of no business: not counted
  b.tiles[5].body = city::body::Kind2{{}, city::Kind2{.business = 15, .rec_56 = {}, .w_62 = {}}};
  std::vector<city::Block> blocks{b};
  w.game.city.blocks = city::Blocks(std::move(blocks));
  w.game.city.width = w.game.city.height = 1;
  w.tile_links = sim::world::TileLinks({{0, 0, Ref(To{0}), Ref(To{1})},
                                        {0, 1, Ref(To{0}), Ref(To{0})},
                                        {0, 2, Ref(To{0}), Ref(To{0})},
                                        {0, 3, Ref(To{2}), Ref(To{2})},
                                        {0, 4, Ref(To{3}), Ref(To{0})},
                                        {0, 5, Ref(To{0}), Ref(To{0})}});
  EXPECT_EQ(sim::week::business_tally(w), sim::week::Outcome{});
  const auto u16 = [](const auto& table, std::size_t slot) { return table[2 * slot] | table[2 * slot + 1] << 8; };
  const auto i32 = [](const auto& table, std::size_t slot) {
    return table[4 * slot] | table[4 * slot + 1] << 8 | table[4 * slot + 2] << 16 | table[4 * slot + 3] << 24;
  };
  const auto& econ = w.game.economy;
  // Business 1: gang 0 controls tile 0; the owners are gang 1 (tile 0) and
  // gang 0 (tile 4, whose squad names no gang).
  EXPECT_EQ(u16(econ.businesses[1].gangs_31, 0), 1);
  EXPECT_EQ(u16(econ.businesses[1].gangs_31, 1), 0);
  EXPECT_EQ(u16(econ.businesses[1].gangs_39, 0), 1);
  EXPECT_EQ(u16(econ.businesses[1].gangs_39, 1), 1);
  EXPECT_EQ(econ.businesses[0].gangs_31, formats::save::objects::GangTable<16>{});
  // Illegal type 3: controlled through squad 2 for gang 1; a squad owns for nobody.
  EXPECT_EQ(u16(econ.illegal[3].gangs_0f, 1), 1);
  EXPECT_EQ(econ.illegal[3].gangs_17, formats::save::objects::GangTable<16>{});
  for (std::size_t slot : {0u, 1u}) {
    EXPECT_EQ(i32(econ.gangs_44, slot), 1) << slot;
    EXPECT_EQ(i32(econ.gangs_54, slot), 1) << slot;
  }
}

// Junction 0 queues car 0 then truck 1; junction 1 queues nobody but its
// second slot link still names object 2.
TEST(JunctionsClear, EmptiesEverySlotAndFreesItsVehicles) {
  using sim::world::object::Ref;
  using sim::world::object::To;
  std::vector<sim::world::object::Object> objs{world_fx::obj(Class::Car), world_fx::obj(Class::Truck),
                                               world_fx::obj(Class::Civilian)};
  objs[0].links = {world_fx::link("+0x134", Ref(To{1})), world_fx::link("+0x138", Ref(To{2}), {1, 0, 0})};
  objs[1].links = {world_fx::link("+0x138", Ref(To{0}))};
  for (int i : {0, 1}) objs[i].data.vehicle()->bits_140 = 0xFF;
  World w = world_fx::world_of(std::move(objs));
  w.game.city.slots.resize(3);
  w.game.city.slots[0].emplace();
  w.game.city.slots[1].emplace();
  w.game_links = sim::world::GameLinks({world_fx::link("slots.+0x18", Ref(To{0}), {0, 0, 0}),
                                        world_fx::link("slots.+0x1C", Ref(To{1}), {0, 0, 0}),
                                        world_fx::link("slots.+0x1C", Ref(To{2}), {1, 0, 0}),
                                        world_fx::link("g_1e4", Ref(To{2}))});
  EXPECT_EQ(sim::week::junctions_clear_week(w), 2u);
  for (std::uint32_t j : {0u, 1u})
    for (std::uint8_t s : {0, 1}) EXPECT_EQ(w.game_links.junction_get(s, j), std::nullopt) << j << s;
  EXPECT_EQ(w.game_links.size(), 4u);
  EXPECT_TRUE(w.obj(0).link("+0x134")->is_null());
  // Only the first link of a name at place (0, 0, 0) is cut.
  EXPECT_EQ(w.obj(0).link("+0x138")->to(), 2u);
  EXPECT_TRUE(w.obj(1).link("+0x138")->is_null());
  for (int i : {0, 1}) EXPECT_EQ(w.obj(i).data.vehicle()->bits_140, 0xFD) << i;
}

}  // namespace
