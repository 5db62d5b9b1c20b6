/*
 * Dissolves the two lieutenants of a built gang into its pool of hoods, then checks the new
 * objects, the emptied lists and which links go or stay.
 */
#include "sim/ai/gang_ai_turn.hpp"

#include <gtest/gtest.h>

#include "sim/gangs/roster_fx.hpp"

namespace {

using namespace roster_fx;

TEST(GangAiTurn, DissolveLieutenantsIntoThePool) {
  Builder b = gang_builder();
  const ObjId lt2 = b.add(Class::Lieutenant, 1011);
  hood_part(b[lt2]).flags = 0;
  b.own(GANG, "t1f_b", lt2);
  b.link(LT, "+0xBC", To{GANG});
  b.link(lt2, "+0xC0", To{GANG});
  b.link(POOL_A, "route.+0x10", To{GANG});
  b.link(POOL_A, "routes_88.+0x4", To{GANG});
  World w = b.world();
  w.gang_slots.resize(1);
  w.gang_slots[0].gang = GANG;
  w.obj_mut(POOL_A).data.part<roster_fx::rec::Person>()->route.emplace();
  // New objects are appended, so the old object count is the id of the first hood made, and the
  // ids below follow from the order of conversion.
  const std::size_t before = w.objects.size();
  // The answer counts the lieutenants alone: 2, though three hoods are made.
  EXPECT_EQ(sim::ai::gang_ai_turn::dissolve_lieutenants(w, GANG), 2u);
  // The squad's gangster becomes a hood first, then each lieutenant.
  const auto gangster = static_cast<ObjId>(before), lt = gangster + 1, second = gangster + 2;
  EXPECT_EQ(list(w, GANG, "hoods_a"),
            (std::vector<ObjId>{POOL_A, POOL_B, SQUAD_A, SQUAD_B, LED, gangster, lt, second}));
  EXPECT_TRUE(list(w, GANG, "t1f_a").empty());
  EXPECT_TRUE(list(w, GANG, "t1f_b").empty());
  for (const ObjId h : {lt, second}) {
    EXPECT_EQ(w.obj(h).cls, Class::Hood);
    EXPECT_TRUE(named(w, h, "+0xBC").empty());
    EXPECT_TRUE(named(w, h, "+0xC0").empty());
  }
  EXPECT_TRUE(named(w, POOL_A, "route.+0x10").empty());
  // The link inside the route goes together with the route; this one, to the same gang, has to
  // survive.
  EXPECT_EQ(named(w, POOL_A, "routes_88.+0x4").size(), 1u);
  EXPECT_FALSE(w.obj(POOL_A).data.part<roster_fx::rec::Person>()->route);
  // Nothing left to dissolve.
  EXPECT_EQ(sim::ai::gang_ai_turn::dissolve_lieutenants(w, GANG), 0u);
}

}  // namespace
