/*
 * Checks the weekly update of the report, and the clearing of its entries, on small worlds built
 * by hand. A report lives in two places that must stay in step: the entries, and the world's
 * links, whose first number is an entry's position. The update points links of replaced people at
 * whoever now carries their id, and drops stale kind-9 entries while renumbering the links behind
 * them. The removal walk is also tested alone, on bare flags.
 */
#include "sim/lifecycle/last_week_report.hpp"

#include <gtest/gtest.h>

#include "sim/lifecycle/fix_refs_fx.hpp"

namespace {

using namespace fix_fx;
namespace report = formats::save::report;
namespace lwr = sim::lifecycle::last_week_report;

// The flags stand for the kind-9 entries alone, in order, so a removed position counts among those
// and not among all entries. With (true, false, true, false) position 1 goes and the stale
// position 3 outlives the walk.
TEST(Kind9Removals, WalkCases) {
  struct Case {
    std::vector<bool> live;
    std::vector<std::uint32_t> removed;
  };
  const Case cases[] = {
      {{}, {}},
      {{false}, {0}},
      {{true}, {}},
      {{false, false}, {0}},
      {{true, false, false}, {1}},
      {{true, true, false}, {2}},
      // Once one went, the last position is never looked at again.
      {{false, true, false}, {0}},
      {{true, false, true, false}, {1}},
  };
  for (const auto& k : cases) EXPECT_EQ(lwr::kind9_removals(k.live), k.removed);
}

// The data has to be of the form that belongs to the kind, so both are set together; the kind must
// be one that has such data, since the result is dereferenced at once.
report::Entry entry(std::uint32_t kind) {
  report::Entry e;
  e.kind = kind;
  e.data = *report::data_for_kind(kind);
  return e;
}

// The heir carries the same id 5 as the old person and is in the searched list, so the kind-2
// entry moves to it. Id 6 finds the same person again, and id 7 finds nobody, which nulls the
// link. The count of 2 is the move plus the null.
TEST(LastWeekReportUpdate, RelinksReplacedPeopleOfKinds024Only) {
  Builder b;
  ObjId old = b.add(Class::Hood, 5, 3), heir = b.add(Class::Hood, 5);
  ObjId self = b.add(Class::Hood, 6, 3);
  ObjId lost = b.add(Class::Hood, 7, 3);
  b.searched = {heir, self};
  World w = b.world();
  w.game.report.entries = {entry(2), entry(1), entry(4), entry(0)};
  w.game_links.push(Link{"report.object", {0, 0, 0}, To{old}});
  w.game_links.push(Link{"report.object", {1, 0, 0}, To{old}});
  w.game_links.push(Link{"report.object", {2, 0, 0}, To{self}});
  w.game_links.push(Link{"report.object", {3, 0, 0}, To{lost}});
  // Position 9 lies past the four entries, so there is no kind to go by and the link stays.
  w.game_links.push(Link{"report.object", {9, 0, 0}, To{old}});
  auto r = lwr::last_week_report_update(w);
  EXPECT_EQ(r, (lwr::ReportUpdate{2, 0, 0}));
  const auto& l = w.game_links.links();
  EXPECT_EQ(l[0].target, Ref(To{heir}));
  EXPECT_EQ(l[1].target, Ref(To{old}));
  EXPECT_EQ(l[2].target, Ref(To{self}));
  EXPECT_EQ(l[3].target, Ref(Null{}));
  EXPECT_EQ(l[4].target, Ref(To{old}));
}

TEST(LastWeekReportUpdate, RemovesStaleKind9EntriesAndRenumbersTheirLinks) {
  Builder b;
  ObjId police = b.add(Class::PoliceHead, 1);
  ObjId event = b.add(Class::CrimeEvent, 300);
  b.own(police, "events", event);
  World w = b.world();
  w.lists.police = police;
  w.reindex();
  // Entries 0 and 2 to 4 are of kind 9: 0 and 3 live, 2 and 4 stale.
  w.game.report.entries = {entry(9), entry(3), entry(9), entry(9), entry(9)};
  w.game.report.cursor = 4;
  w.game.report.cursor_value = 8;
  // Entry 0 is live through its id alone, as the police hold event 300, and entry 3 through a link
  // already resolved. Nobody holds 301, and entry 4 has no event link at all.
  w.game_links.push(Link{"report.kind9", {0, 0, 0}, Unresolved{300, Lookup::EventOf21}});
  w.game_links.push(Link{"report.kind9", {2, 0, 0}, Unresolved{301, Lookup::EventOf21}});
  w.game_links.push(Link{"report.+8", {3, 0, 0}, Null{}});
  w.game_links.push(Link{"report.kind9", {3, 0, 0}, To{event}});
  w.game_links.push(Link{"reporter", {4, 0, 0}, Null{}});
  auto r = lwr::last_week_report_update(w);
  // Flags (true, false, true, false): position 1 goes, then the last is
  // never looked at.
  EXPECT_EQ(r, (lwr::ReportUpdate{0, 1, 1}));
  ASSERT_EQ(w.game.report.entries.size(), 4u);
  // The link of entry 2 goes with it, and both links of the former entry 3 now say 2. The reporter
  // link keeps its 4, because only the report's own links are shifted.
  std::vector<Link> want = {Link{"report.kind9", {0, 0, 0}, Unresolved{300, Lookup::EventOf21}},
                            Link{"report.+8", {2, 0, 0}, Null{}}, Link{"report.kind9", {2, 0, 0}, To{event}},
                            Link{"reporter", {4, 0, 0}, Null{}}};
  EXPECT_EQ(w.game_links.links(), want);
  EXPECT_EQ(w.game.report.cursor, 4u);
  EXPECT_FALSE(w.game.report.cursor_value);  // the mark no longer names an entry
}

// A single stale entry is still looked at, so the report can become empty. Clearing drops the
// report's links but leaves the g_1e4 link and the cursor's position.
TEST(LastWeekReport, TheLastEntryGoingClearsTheFlagsAndClearingDropsTheLinks) {
  World w;
  w.game.report.entries = {entry(9)};
  w.game.report.cursor = 0;
  w.game.report.cursor_value = 3;
  EXPECT_EQ(lwr::last_week_report_update(w), (lwr::ReportUpdate{0, 1, 0}));
  EXPECT_TRUE(w.game.report.entries.empty());
  EXPECT_FALSE(w.game.report.cursor_value);

  w.game.report.entries = {entry(1), entry(9)};
  w.game.report.cursor = 1;
  w.game.report.cursor_value = 3;
  w.game_links.push(Link{"report.object", {0, 0, 0}, Null{}});
  w.game_links.push(Link{"g_1e4", {0, 0, 0}, Null{}});
  lwr::clear_entries(w);
  EXPECT_TRUE(w.game.report.entries.empty());
  EXPECT_EQ(w.game.report.cursor, 1u);
  EXPECT_FALSE(w.game.report.cursor_value);
  EXPECT_EQ(w.game_links.links(), (std::vector<Link>{Link{"g_1e4", {0, 0, 0}, Null{}}}));
}

}  // namespace
