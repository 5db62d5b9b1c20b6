/*
 * Checks the weekly pass over a row of business records and the chance draw of a single business.
 * b::week makes or updates the records for one entry, moves ids between a record's assigned list
 * and the pool, and appends each move to changes. Row, pool and dry flag go in by reference and
 * carry over from call to call, so a test can run many weeks on one row.
 */
#include "sim/law/patrol/business/record.hpp"

#include <gtest/gtest.h>

#include "sim/core/rng.hpp"

namespace {

namespace b = sim::law::patrol::business;
using Rec = b::Record<int>;
using Ch = b::Change<int>;

// The place is (3, 4), the base demand 2 and the cap 6.
b::Entry entry(bool trouble, bool all = false) { return b::Entry{0, 3, 4, 2, 6, trouble, all}; }

TEST(BusinessWeek, DemandFallsBackAfterEightQuietWeeksAndRisesWithTrouble) {
  std::vector<Rec> row;
  std::vector<int> pool;
  std::vector<Ch> changes;
  bool dry = false;
  b::week(true, entry(true), row, pool, dry, changes);  // made with the base demand, raised at once
  ASSERT_EQ(row.size(), 1u);
  EXPECT_EQ(row[0].wanted, 4);
  EXPECT_EQ(row[0].weeks, 8);
  // The trouble week set weeks to 8. Demand is put back to 5 before each quiet week, so seven
  // calls must leave it alone and the eighth drops it to the base.
  for (int k = 1; k <= 8; ++k) {
    row[0].wanted = 5;
    b::week(true, entry(false), row, pool, dry, changes);
    EXPECT_EQ(row[0].wanted, k < 8 ? 5 : 2) << k;
  }
  b::week(true, entry(true), row, pool, dry, changes);
  EXPECT_EQ(row[0].wanted, 4);
  // Trouble adds 2 a week: the first call takes 4 to 6 and the other two leave it there.
  for (int k = 0; k < 3; ++k) b::week(true, entry(true), row, pool, dry, changes);
  EXPECT_EQ(row[0].wanted, 6);  // the cap
}

TEST(BusinessWeek, AnAllRecordsEntryRaisesTheWholeRowWithItsCap) {
  // The first record lies at (9, 9), not at the entry's place, yet it is raised too: 5 + 2 is cut
  // to 6, while 1 + 2 = 3 stays under the cap.
  std::vector<Rec> row = {Rec{{}, 5, 1, 9, 9, b::GUARD_ORDER}, Rec{{}, 1, 1, 3, 4, b::PATROL_ORDER}};
  std::vector<int> pool;
  std::vector<Ch> changes;
  bool dry = false;
  b::week(true, entry(true, true), row, pool, dry, changes);
  EXPECT_EQ(row[0].wanted, 6);
  EXPECT_EQ(row[1].wanted, 3);
  EXPECT_EQ(row[0].weeks, 8);
}

TEST(BusinessWeek, PostingsAndReleases) {
  struct Case {
    const char* what;
    bool patrols;
    std::vector<int> assigned, pool;
    std::int32_t wanted;
    bool dry;
    std::vector<int> after, pool_after;
    std::vector<Ch> changes;
    bool dry_after;
  };
  // A release is {true, 0, 0, id} and puts the id at the back of the pool; a posting is {false, 3,
  // 4, id} and takes from the front. A guard record keeps its squad first in the list, so releases
  // start at the second id.
  const std::vector<Case> cases = {
      {"guards: demand 0 gives back the members, the squad last", false, {1, 2, 3}, {}, 0, true, {}, {2, 3, 1},
       {{true, 0, 0, 2}, {true, 0, 0, 3}, {true, 0, 0, 1}}, true},
      {"guards: the squad is never released one by one", false, {1, 2, 3}, {}, 1, false, {1}, {2, 3},
       {{true, 0, 0, 2}, {true, 0, 0, 3}}, false},
      {"patrols: surplus from the front", true, {1, 2, 3}, {9}, 1, false, {3}, {9, 1, 2},
       {{true, 0, 0, 1}, {true, 0, 0, 2}}, false},
      {"taken from the front of the pool", true, {}, {7, 8, 9}, 2, false, {7, 8}, {9},
       {{false, 3, 4, 7}, {false, 3, 4, 8}}, false},
      {"the pool runs dry", true, {}, {7}, 3, false, {7}, {}, {{false, 3, 4, 7}}, true},
      {"a dry pass neither posts nor releases", true, {1, 2}, {7}, 1, true, {1, 2}, {7}, {}, true},
  };
  for (const Case& c : cases) {
    std::vector<Rec> row = {Rec{c.assigned, c.wanted, 8, 3, 4, c.patrols ? b::PATROL_ORDER : b::GUARD_ORDER}};
    std::vector<int> pool = c.pool;
    std::vector<Ch> changes;
    bool dry = c.dry;
    b::Entry e = entry(false);
    // With the base equal to the demand, a fall back to the base could not change the case.
    e.base = static_cast<std::uint8_t>(c.wanted);
    b::week(c.patrols, e, row, pool, dry, changes);
    EXPECT_EQ(row[0].assigned, c.after) << c.what;
    EXPECT_EQ(pool, c.pool_after) << c.what;
    EXPECT_EQ(changes, c.changes) << c.what;
    EXPECT_EQ(dry, c.dry_after) << c.what;
  }
}

TEST(CheckedBusiness, GoodsAndOneDraw) {
  b::CheckedBusiness c{100, 200, 300, 2, true, false, true};
  EXPECT_EQ(c.goods(), 400);
  // R = (20 - 1) * 100 = 1900; D = 400 + 1900 + 200 - 300 = 2200; 4000 / 2200 = 1.
  for (std::uint32_t seed = 0; seed < 20; ++seed) {
    sim::core::rng::GameRng r{seed}, copy{seed};
    // The right side reaches at most 1 + 9 = 10, so no seed gives a hit. Equal generators
    // afterwards show that exactly one number was drawn.
    EXPECT_EQ(c.hit(r), 1 + static_cast<std::int32_t>(copy.next() % 10) >= 11);
    EXPECT_EQ(r, copy);
  }
}

}  // namespace
