#include "game/organiser/people/gangs.hpp"

#include <gtest/gtest.h>

#include "game/organiser/people/known.hpp"
#include "game/shell/names.hpp"
#include "people_fx.hpp"

namespace game::organiser::people {
namespace {

using people_fx::Class;
using people_fx::ObjId;

struct Gangs : people_fx::Gang {
  explicit Gangs(std::size_t gangs) : Gang(0) {
    for (std::size_t i = 1; i < gangs; ++i) plan_fx::add_gang(s.world, static_cast<std::uint8_t>(i));
  }
};

TEST(GangsTabs, PositionsAndValuesByGangCount) {
  struct Case {
    std::size_t gangs;
    std::vector<std::uint8_t> values;
  };
  const Case cases[] = {
      {2, {0, 1, 2, 3, 4}},
      {4, {0, 1, 2, 3, 4}},
      {5, {0, 1, 2, 3, 5, 4}},  // the free hoods last
      {8, {0, 1, 2, 3, 5, 6, 7, 8, 4}},
  };
  for (const Case& c : cases) {
    Gangs t(c.gangs);
    const std::size_t n = tab_positions(t.s.world);
    ASSERT_EQ(n, c.values.size()) << c.gangs;
    for (std::size_t p = 0; p < n; ++p) EXPECT_EQ(tab_value(n, p), c.values[p]) << c.gangs << " " << p;
  }
  EXPECT_EQ(tab_group(4), 8);
  EXPECT_EQ(tab_group(5), 4);
  EXPECT_EQ(tab_group(3), 3);
}

TEST(GangsTabs, StatesDisableMissingAndOutGangsAndMarkTheSelection) {
  Gangs two(2);
  // Tabs 2 and 3 have no gang; 6 is clamped to the free hoods.
  const std::uint8_t v = clamped_tab(two.s.world, 6);
  EXPECT_EQ(v, 4);
  EXPECT_EQ(tab_states(two.s.world, v, false), (std::vector<std::uint8_t>{0, 0, 2, 2, 1}));
  EXPECT_EQ(tab_states(two.s.world, v, true), (std::vector<std::uint8_t>{0, 0, 2, 2, 0}));
  // The selection overrides a disabled look.
  EXPECT_EQ(tab_states(two.s.world, 3, false), (std::vector<std::uint8_t>{0, 0, 2, 1, 0}));
  Gangs five(5);
  five.s.world.week_state.alive[4] = 0;
  EXPECT_EQ(clamped_tab(five.s.world, 8), 5);
  EXPECT_EQ(tab_states(five.s.world, 5, false), (std::vector<std::uint8_t>{0, 0, 0, 0, 1, 0}));
  EXPECT_EQ(tab_states(five.s.world, 4, false), (std::vector<std::uint8_t>{0, 0, 0, 0, 2, 1}));
}

TEST(GangsTabs, MembersOfTheGroupAreItsGangPeople) {
  if (game::shell::names::all()) GTEST_SKIP() << "names table loaded by an earlier test";
  Gangs t(2);
  sim::world::World& w = t.s.world;
  const ObjId rival = w.gang_slots[1].gang;
  const ObjId a = t.add(Class::Hood, rival, "hoods_a");
  const ObjId lt = t.add(Class::T1F, rival, "t1f_a");
  const ObjId b = t.add(Class::Hood, lt, "hoods");
  t.add(Class::Civilian, rival, "hoods_b");  // not a gang person
  // Without names every key is empty: the walk's order stays.
  EXPECT_EQ(gang_members(w, 1), (std::vector<Id>{a, lt, b}));
  EXPECT_TRUE(gang_members(w, 3).empty());
}

}  // namespace
}  // namespace game::organiser::people
