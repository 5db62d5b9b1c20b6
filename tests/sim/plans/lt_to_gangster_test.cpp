/*
 * Checks the conversion of a lieutenant's record into a gangster's, and the rule for taking over a
 * tile. The conversion reads the record together with the state of the step under way, which the
 * caller passes in separately.
 */
#include "sim/plans/lt_to_gangster.hpp"

#include <gtest/gtest.h>

namespace {

using namespace sim::plans::lt_to_gangster;
namespace p = formats::save::objects::person;

// The takings fields get different values so that a swap between them shows, and squad_flags has
// each bit set so that the result reveals which survive.
p::Type1F lieutenant(std::uint8_t f_11, bool with_route) {
  p::Type1F lt;
  auto& person = lt.base.base.base.base.base;
  person.base.base.kind = 31;
  person.base.base.action = f_11;
  person.anim = 9;
  if (with_route) person.route.emplace();
  lt.base.takings = 1;
  lt.base.takings_total = 2;
  lt.base.skimmed = 3;
  lt.base.squad_flags = 0xFF;
  lt.base.routes.resize(2);
  lt.base.hoods.resize(3);
  lt.plans_a.resize(1);
  return lt;
}

TEST(LtToGangster, TheSquadRecordFromHis) {
  struct Case {
    const char* name;
    std::uint8_t f_11;
    bool route, mid_step;
    std::uint8_t step_kind;
    std::uint8_t want_f_11, want_anim;
  };
  // Action 0 and anim 4 need a step of kind 2 in progress and an f_11 of 1 or 2. Otherwise both
  // values carry over.
  const Case cases[] = {
      {"standing still", 2, false, false, 0, 2, 9},
      {"mid step of kind 2, f_11 2", 2, true, true, 2, 0, 4},
      {"mid step of kind 2, f_11 1", 1, true, true, 2, 0, 4},
      {"mid step of kind 2, f_11 3", 3, true, true, 2, 3, 9},
      {"mid step of kind 1", 2, true, true, 1, 2, 9},
      {"a route without steps", 2, true, false, 2, 2, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const p::Type1C g = gangster_from_lieutenant(lieutenant(c.f_11, c.route), c.mid_step, c.step_kind, 4);
    const auto& person = g.base.base.base.base;
    EXPECT_EQ(person.base.base.kind, 28);
    EXPECT_EQ(person.base.base.action, c.want_f_11);
    EXPECT_EQ(person.anim, c.want_anim);
    EXPECT_EQ(person.route.has_value(), c.route);
    EXPECT_EQ(g.squad_flags, 0x0D);
    EXPECT_EQ(g.takings, 1u);
    EXPECT_EQ(g.takings_total, 2u);
    EXPECT_EQ(g.skimmed, 3u);
    EXPECT_EQ(g.routes.size(), 2u);
    // Routes move across, but the hoods do not, and the garage takes the default of a new record.
    EXPECT_TRUE(g.hoods.empty());
    EXPECT_EQ(g.garage, p::Type1C{}.garage);
  }
}

// Both conditions must hold and the number must lie in 1 to 11, ends included.
TEST(LtToGangster, TileTakeover) {
  EXPECT_TRUE(take_over_tile(true, true, 11));
  EXPECT_TRUE(take_over_tile(true, true, 1));
  EXPECT_FALSE(take_over_tile(true, true, 12));
  EXPECT_FALSE(take_over_tile(true, true, 0));
  EXPECT_FALSE(take_over_tile(false, true, 5));
  EXPECT_FALSE(take_over_tile(true, false, 5));
}

}  // namespace
