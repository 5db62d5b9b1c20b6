/*
 * Checks the rules that sort a week's report entries into the panel's tabs and turn them into
 * words: which gang an entry counts for, what state a tab takes, which object an entry points at
 * and what its job card says. The tests that need a report write it by hand into the fixture's
 * world, where the functions under test read it. An entry is known only by its place in the
 * report, and its object sits in a separate list of links keyed by that place, so the two have to
 * agree.
 */
#include "game/organiser/base/reports/entries.hpp"

#include <gtest/gtest.h>

#include "base/text.hpp"
#include "formats/save/report.hpp"
#include "formats/tables/ui_text.hpp"
#include "game/shell/names.hpp"
#include "game/views/plan/plan_fx.hpp"

namespace game::organiser::reports {
namespace {

namespace report = formats::save::report;
using plan_fx::Class;
using plan_fx::ObjId;
using sim::world::object::Link;
using sim::world::object::To;

// An entry that holds an order. Its code picks the tab: 1, 2 and 8 go to results, 4 to deaths, 7
// to prisoners, and 0, 5 and 11 to retries. The default flags carry 0x40, the mark that retry_done
// clears.
report::Entry order(std::uint32_t kind, std::uint32_t code, std::uint8_t flags = 0x40) {
  report::WithObject r;
  r.object.flags_lo = flags;
  r.value = code;
  return report::Entry{kind, 0, r};
}
report::Entry plain(std::uint32_t kind, report::EntryData d = report::Plain{}) { return report::Entry{kind, 0, d}; }

// The player's gang in slot 0 and a rival in slot 1.
struct Reports : ::testing::Test {
  // The world must stay the first member: members are built in the order they are declared, the
  // two gangs are added to it, and `entries` refers into it.
  sim::world::World w;
  ObjId gang = plan_fx::add_gang(w, 0);
  ObjId rival = plan_fx::add_gang(w, 1);
  std::vector<report::Entry>& entries = w.game.report.entries;
  void link(std::uint32_t entry, ObjId to) {
    w.game_links.push(Link{"report.object", {entry, 0, 0}, To{to}});
  }
};

TEST_F(Reports, EachEntryCountsInItsTabForTheGangsItConcerns) {
  entries = {
      order(0, 1),  order(0, 2),  order(0, 8),   // results
      order(0, 4),  plain(1, report::Place{}), plain(6, report::Detail{}),  // deaths
      order(0, 7),  plain(9, report::Value{}),  // prisoners
      order(0, 0),  order(0, 5),  order(0, 11),  // retries
      plain(3, report::ValuePlace{}), plain(14, report::Place{}),  // places
      plain(13, report::PlaceByte{{}, {}, 1}),  // a place bought by slot 1
      plain(10), plain(21), plain(15, report::Byte{1}), plain(16, report::Byte{0}),  // gangs
      order(7, 1),  order(7, 0),                  // the rivals' orders
  };
  w.player_gang = 0;
  EXPECT_EQ(tab_counts(w, 0), (std::array<std::uint32_t, TABS>{3, 3, 2, 3, 2, 3}));
  // Slot 1 loses the kind 0 orders and gains the kind 7 ones: code 1 is its one result and code 0
  // its one retry. Kinds 1, 6 and 9 count for both gangs, and the kind 13 purchase makes its
  // places 3 against 2.
  EXPECT_EQ(tab_counts(w, 1), (std::array<std::uint32_t, TABS>{1, 2, 1, 1, 3, 3}));
  entries.clear();
  EXPECT_EQ(tab_counts(w, 0), (std::array<std::uint32_t, TABS>{}));
}

TEST_F(Reports, TabStateRule) {
  using Counts = std::array<std::uint32_t, TABS>;
  using States = std::array<std::uint8_t, TABS>;
  struct Case {
    const char* name;
    Counts counts;
    std::optional<std::uint8_t> open;
    bool first, second;
    States want;
  };
  // State 2 marks a tab without entries and wins over the rest, 1 an open tab and 0 the others.
  // The first flag makes tab 5 ignore the open index and show 1 exactly when the second flag is
  // off; without it the second flag changes nothing.
  const Case cases[] = {
      {"none open", {1, 0, 2, 0, 1, 1}, std::nullopt, false, false, {0, 2, 0, 2, 0, 0}},
      {"open tab", {1, 1, 1, 1, 1, 1}, 2, false, true, {0, 0, 1, 0, 0, 0}},
      {"empty open tab stays 2", {1, 1, 0, 1, 1, 1}, 2, false, false, {0, 0, 2, 0, 0, 0}},
      {"first flag, second off", {1, 1, 1, 1, 1, 1}, std::nullopt, true, false, {0, 0, 0, 0, 0, 1}},
      {"first flag, second on", {1, 1, 1, 1, 1, 1}, 5, true, true, {0, 0, 0, 0, 0, 0}},
      {"first flag, tab 5 empty", {1, 1, 1, 1, 1, 0}, std::nullopt, true, false, {0, 0, 0, 0, 0, 2}},
      {"tab 5 open without the flag", {1, 1, 1, 1, 1, 1}, 5, false, true, {0, 0, 0, 0, 0, 1}},
      {"index past the tabs", {1, 1, 1, 1, 1, 1}, 9, false, false, {0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(tab_states(c.counts, c.open, c.first, c.second), c.want) << c.name;
}

TEST_F(Reports, EntryViewFollowsTheLink) {
  const ObjId lt = plan_fx::member(w, Class::Lieutenant, gang, "t1f_a", 1, 1);
  // Four equal entries, so that the links alone can make the answers differ.
  entries = {order(0, 1), order(0, 1), order(0, 1), order(0, 1)};
  link(1, lt);
  link(2, 9999);                                                          // not in the store
  w.game_links.push(Link{"report.+8", {3, 0, 0}, To{lt}});                // another link
  w.game_links.push(Link{"report.object", {0, 1, 0}, To{lt}});            // another place
  EXPECT_EQ(entry_view(w, 1), lt);
  EXPECT_EQ(entry_view(w, 0), std::nullopt);
  EXPECT_EQ(entry_view(w, 2), std::nullopt);
  EXPECT_EQ(entry_view(w, 3), std::nullopt);
  link(7, lt);  // past the report
  EXPECT_EQ(entry_view(w, 7), std::nullopt);
}

TEST_F(Reports, RetryDoneClearsTheMarkOfAnOrderEntry) {
  entries = {order(0, 0, 0xC3), order(0x80000000u, 0, 0x40), plain(9, report::Value{}),
             report::Entry{4, 0, report::ObjectPlace{}}};
  std::get<report::ObjectPlace>(entries[3].data).object.flags_lo = 0x41;
  // The result tells whether the entry holds an order that can be retried, not whether a bit
  // changed. Only 0x40 is taken out: 0xC3 becomes 0x83, and the other flags stay.
  EXPECT_TRUE(retry_done(w, 0));
  EXPECT_EQ(std::get<report::WithObject>(entries[0].data).object.flags_lo, 0x83);
  EXPECT_TRUE(retry_done(w, 0));  // already clear: stays clear
  EXPECT_EQ(std::get<report::WithObject>(entries[0].data).object.flags_lo, 0x83);
  EXPECT_FALSE(retry_done(w, 1));  // negative leading word
  EXPECT_EQ(std::get<report::WithObject>(entries[1].data).object.flags_lo, 0x40);
  EXPECT_FALSE(retry_done(w, 2));  // holds no order
  EXPECT_TRUE(retry_done(w, 3));
  EXPECT_EQ(std::get<report::ObjectPlace>(entries[3].data).object.flags_lo, 0x01);
  EXPECT_FALSE(retry_done(w, 4));  // absent
  EXPECT_FALSE(retry_done(w, 1u << 20));
}

TEST_F(Reports, ClassNames) {
  namespace ui = formats::tables::ui_text;
  const std::pair<std::uint8_t, std::string> words[] = {
      {3, "Own place"}, {9, "Patrol"},  {10, "Explore"}, {11, "Recruit"}, {12, "Go to"},  {13, "Bribe"},
      {15, "Extort"},   {16, "Raid"},   {17, "Kidnap"},  {19, "Assault"}, {20, "Torch"},  {21, "Bomb"},
      {22, "Kill"},     {25, "Bribe"},  {0, "NOTHING"},  {5, "NOTHING"},  {6, "NOTHING"}, {7, "NOTHING"},
      {23, "NOTHING"},  {24, "NOTHING"}, {31, "NOTHING"}, {255, "NOTHING"},
  };
  for (const auto& [c, word] : words) EXPECT_EQ(class_name(c), word) << int(c);
  // These names are compared with the program's own text, looked up by address, instead of being
  // spelled out here.
  const std::pair<std::uint8_t, std::uint32_t> texts[] = {
      {1, 0x7A3E94}, {2, 0x7A3EC8}, {4, 0x7A3EA4}, {8, 0x7A3F08},  {14, 0x7A3F28}, {18, 0x7A3F64},
      {26, 0x7A3F88}, {27, 0x7A3F98}, {28, 0x7A3FB4}, {29, 0x7A3FC4}, {30, 0x7A3FA4},
  };
  for (const auto& [c, va] : texts) EXPECT_EQ(class_name(c), std::string(ui::exe(va))) << int(c);
}

TEST_F(Reports, JobCardRows) {
  report::ReportObject view;
  view.order_type = 12;  // explore
  view.rec_a = {14, 9, 0, 0};
  view.value = 250;
  // An order type is not a class number: type 12 reads "Explore" here, while class_name(12) is "Go
  // to". The last row stays empty unless the flag is set and the value is not 0.
  EXPECT_EQ(job_card_rows(w, std::nullopt, view, false), (std::array<std::string, 4>{"(none)", "Explore", "at 14,9", ""}));
  EXPECT_EQ(job_card_rows(w, std::nullopt, view, true)[3], "$250");
  view.value = 0;
  view.order_type = 44;  // past the crime types
  EXPECT_EQ(job_card_rows(w, std::nullopt, view, true), (std::array<std::string, 4>{"(none)", "NOTHING", "at 14,9", ""}));
  // The expected name comes from the same lookup, with "#" and the id when there is none, so the
  // test does not fix how people are named.
  const std::string want = shell::names::person(w, rival).value_or(base::cat("#", rival));
  EXPECT_EQ(job_card_rows(w, rival, view, false)[0], want);
}

TEST_F(Reports, LieutenantSlots) {
  plan_fx::member(w, Class::Lieutenant, gang, "t1f_b", 1, 1);
  std::vector<ObjId> a;
  for (int i = 0; i < 8; ++i) a.push_back(plan_fx::member(w, Class::Lieutenant, gang, "t1f_a", 1, 1));
  plan_fx::member(w, Class::Lieutenant, rival, "t1f_a", 1, 1);
  EXPECT_EQ(lt_slots(w, gang), a);  // eight at most: the "t1f_b" one has none
  sim::world::World small;
  const ObjId g = plan_fx::add_gang(small, 0);
  // Added in the order b, a but expected as a, b: the text decides the slot before the order of
  // creation does.
  const ObjId x = plan_fx::member(small, Class::Lieutenant, g, "t1f_b", 1, 1);
  const ObjId y = plan_fx::member(small, Class::Lieutenant, g, "t1f_a", 1, 1);
  EXPECT_EQ(lt_slots(small, g), (std::vector<ObjId>{y, x}));
  EXPECT_EQ(lt_slots(small, 9999), (std::vector<ObjId>{}));
}

}  // namespace
}  // namespace game::organiser::reports
