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
  objs.push_back(world_fx::obj(Class::T1A, 901));
  objs.push_back(world_fx::obj(Class::T22, 902));
  objs[1].data.get<Class::T1A>()->base.intelligence = intelligence;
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
const formats::save::objects::person::Type22& fbi(const World& w) { return *w.obj(2).data.get<Class::T22>(); }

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

}  // namespace
