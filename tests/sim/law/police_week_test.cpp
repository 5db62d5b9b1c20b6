/*
 * Checks that stale pool entries are merged back into the free list at their recorded places,
 * while the stored pool itself stays unchanged.
 */
#include "sim/law/police_week.hpp"

#include <gtest/gtest.h>

#include "sim/lifecycle/fix_refs_fx.hpp"

namespace {

using namespace fix_fx;

TEST(PoolWithStale, StaleEntriesGoBackAtTheirPlacesInListOrder) {
  Builder b;
  ObjId police = b.add(Class::PoliceHead, 1);
  b[police].children.push_back(ChildList{"type11", {10, 11, 12}});
  World w = b.world();
  // Places count in the original list: 21 goes before 10, 20 before 11, and place 9 lies past the
  // end, so 22 comes last.
  w.police_pool = {{1, 20}, {0, 21}, {9, 22}};
  EXPECT_EQ(sim::law::police_week::pool_with_stale(w, police), (std::vector<ObjId>{21, 10, 20, 11, 12, 22}));
  EXPECT_EQ(w.police_pool.size(), 3u);  // read only
}

}  // namespace
