// The play-script steps that read a week's reports: "turn" and "print
// reports" as read, and the report lines on a hand-made world.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "formats/save/report.hpp"
#include "game/gfx/art.hpp"
#include "game/loop/playscript/script.hpp"
#include "game/loop/playscript/steps.hpp"
#include "game/organiser/base/card_kinds.hpp"
#include "game/organiser/base/reports/entries.hpp"
#include "game/session/session.hpp"
#include "sim/lifecycle/fix_refs_fx.hpp"

namespace {

namespace ps = game::loop::playscript;
namespace report = formats::save::report;
using sim::world::object::Class;
using Lines = std::vector<std::string>;

// A line reads as an expected holding an optional: the outer one is empty on a bad line, the inner
// one on a line without a step. Both are tested before the step is used. The number passed in is
// the line number that the error texts name.
TEST(PlayScriptReportSteps, TurnAndPrintReportsRead) {
  auto turn = ps::read_line("turn", 2);
  ASSERT_TRUE(turn && *turn);
  EXPECT_EQ((*turn)->op, ps::Op::Turn);
  EXPECT_EQ(ps::op_name(ps::Op::Turn), "turn");
  auto print = ps::read_line("print reports", 2);
  ASSERT_TRUE(print && *print);
  EXPECT_EQ((*print)->what, ps::Print::Reports);
  auto staff = ps::read_line("print staff", 2);
  ASSERT_TRUE(staff && *staff);
  EXPECT_EQ((*staff)->what, ps::Print::Staff);
  EXPECT_EQ(ps::read_line("turn 2", 4).error(), "script 4: turn: takes nothing, got \"2\"");
  // The whole list of print words is compared, so a new word or another order has to be entered
  // here too.
  EXPECT_EQ(ps::read_line("print report", 4).error(),
            "script 4: print: expected buttons, tips, boxes, running, info, prefs, biz, look, markers, reports, staff, "
            "roster, gangs, areas, officials, log, order or tile X,Y, got \"report\"");
}

// Owns what a script context refers to, so the world can be set up first and several scripts run
// on it. `lines` grows over the calls to `play`; a test that runs a second script clears it in
// between.
struct Played {
  game::session::Session s;
  game::gfx::Art art;
  game::loop::Ui ui;
  game::gfx::Frame frame{800, 600};
  Lines lines;
  Played() = default;
  std::expected<void, std::string> play(std::string_view text) {
    auto script = ps::read(text);
    EXPECT_TRUE(script) << script.error();
    // The context is made anew for each script but refers to the members, so changes to the
    // session last from one call to the next. The callback stores each line as a string of its
    // own, because a view need not outlive the call.
    ps::Context c{nullptr, art, s, ui, frame, {}, std::filesystem::temp_directory_path(),
                  [&](std::string_view l) { lines.emplace_back(l); }};
    return ps::run_steps(c, *script);
  }
};

// Builds an entry about an order: `code` goes into the value and `job` into the object's order
// type, which the read-out prints as "code" and "job".
report::Entry order(std::uint32_t kind, std::uint32_t code, std::uint8_t job) {
  report::WithObject r;
  r.value = code;
  r.object.order_type = job;
  return report::Entry{kind, 0, r};
}

// One line an entry: its tab, kind, and the order's code and class or what
// it reports; the entries of other gangs are marked.
TEST(PlayScriptReportSteps, PrintReportsListsEachEntryWithItsTab) {
  // The tab does not follow from the kind alone: kind 0 is listed under Deaths with code 4 but
  // under Retries with code 0. For kind 16 the byte decides the mark, 1 giving "(other gangs)" and
  // 0 giving none.
  Played p;
  fix_fx::Builder b;
  const auto gang = b.add(Class::Gang, 11);
  p.s.world = b.world();
  // Slot 0 holds the player's gang; slot 1 stays without one.
  p.s.world.gang_slots.resize(2);
  p.s.world.gang_slots[0].gang = gang;
  p.s.world.game.report.entries = {order(0, 4, 0), order(7, 7, 0), order(0, 0, 0), report::Entry{6, 0, report::Detail{}},
                                   report::Entry{3, 0, report::ValuePlace{}}, report::Entry{16, 0, report::Byte{1}},
                                   report::Entry{16, 0, report::Byte{0}}};
  // The expect step is satisfied by the beginning of a line and prints nothing itself, so the
  // result is the heading and seven entries.
  auto done = p.play("print reports\nexpect report 1: Prisoners");
  ASSERT_TRUE(done) << done.error();
  const Lines& lines = p.lines;
  // The class name is looked up for job 0 instead of being written out, so the test does not
  // depend on its wording.
  const std::string go_to = game::organiser::reports::class_name(game::organiser::card_kind_of(0));
  EXPECT_EQ(lines, (Lines{"reports: 7", "report 0: Deaths, kind 0, code 4, job 0 " + go_to,
                          "report 1: Prisoners, kind 7, code 7, job 0 " + go_to + " (other gangs)",
                          "report 2: Retries, kind 0, code 0, job 0 " + go_to, "report 3: Deaths, kind 6, A death",
                          "report 4: Places, kind 3, Takings", "report 5: Gangs, kind 16, Gang news (other gangs)",
                          "report 6: Gangs, kind 16, Gang news"}));
}

// The player's lawyers then accountants, each from his own list; a gang
// slot without a gang prints none.
TEST(PlayScriptReportSteps, PrintStaffListsThePlayersLawyersAndAccountants) {
  // The accountant is linked before the lawyer, yet the lawyer is printed first, so the order of
  // linking does not matter. The rival's lawyer #23 sits in slot 1 and is left out, which makes
  // the count 2.
  Played p;
  fix_fx::Builder b;
  const auto gang = b.add(Class::Gang, 11);
  const auto lawyer = b.add(Class::Lawyer, 21), accountant = b.add(Class::Accountant, 22), other = b.add(Class::Lawyer, 23);
  const auto rival = b.add(Class::Gang, 12);
  b.own(gang, "t1a", accountant);
  b.own(gang, "t1b", lawyer);
  b.own(rival, "t1b", other);
  p.s.world = b.world();
  p.s.world.gang_slots.resize(2);
  p.s.world.gang_slots[0].gang = gang;
  p.s.world.gang_slots[1].gang = rival;
  auto done = p.play("print staff");
  ASSERT_TRUE(done) << done.error();
  EXPECT_EQ(p.lines, (Lines{"staff: 2", "staff lawyer #21: no jobs", "staff accountant #22: no jobs"}));
  // Without this the first script's three lines would still be in front of the next result.
  p.lines.clear();
  // With no slots at all the step still succeeds and prints a count of zero.
  p.s.world.gang_slots.clear();
  EXPECT_TRUE(p.play("print staff"));
  EXPECT_EQ(p.lines, (Lines{"staff: 0"}));
}

// The player's gang, then each lieutenant with his own hoods and his
// squads' men.
TEST(PlayScriptReportSteps, PrintRosterListsThePlayersLieutenants) {
  // The first lieutenant has a hood directly and a squad of leader #14 with one man, printed as
  // "#14[#15]". The second has nobody, so his line ends at "hoods".
  Played p;
  fix_fx::Builder b;
  const auto gang = b.add(Class::Gang, 11);
  const auto lt = b.add(Class::Lieutenant, 12), hood = b.add(Class::Hood, 13), leader = b.add(Class::Gangster, 14),
             man = b.add(Class::Hood, 15), second = b.add(Class::Lieutenant, 16);
  b.own(gang, "t1f_a", lt);
  b.own(gang, "t1f_b", second);
  b.own(lt, "hoods_a", hood);
  b.own(lt, "type1c", leader);
  b.own(leader, "hoods", man);
  p.s.world = b.world();
  p.s.world.gang_slots.resize(1);
  p.s.world.gang_slots[0].gang = gang;
  auto done = p.play("print roster\nexpect roster lieutenant #12");
  ASSERT_TRUE(done) << done.error();
  // Checked before the lines are indexed: a heading, the gang and two lieutenants. The heading's 3
  // counts the gang and the lieutenants, not their men.
  ASSERT_EQ(p.lines.size(), 4u);
  EXPECT_EQ(p.lines[0], "roster: 3");
  // `rfind` with position 0 tests for a prefix, which leaves the cash amount open.
  EXPECT_EQ(p.lines[1].rfind("roster gang #11 cash ", 0), 0u) << p.lines[1];
  EXPECT_EQ(p.lines[2], "roster lieutenant #12 weapons 0,0,0,0,0,0 vehicles 0,0,0 hoods #13 squad #14[#15]");
  EXPECT_EQ(p.lines[3], "roster lieutenant #16 weapons 0,0,0,0,0,0 vehicles 0,0,0 hoods");
}

// The player's message log list by list, each message with its kind, the
// order's crime type and the window's message line; another gang's log is
// not shown.
TEST(PlayScriptReportSteps, PrintLogListsThePlayersMessages) {
  // The message's `detail` picks the crime type whose name goes into the text, and its kind picks
  // the sentence: 8 says the order failed, 10 that it is about to start, 11 that it is completed.
  // Empty lists still print their heading, with nothing after "serials ".
  Played p;
  fix_fx::Builder b;
  const auto hood = b.add(Class::Hood, 31);
  p.s.world = b.world();
  auto& w = p.s.world;
  // Types 17 and 26 are used below, so the table needs at least 27 entries.
  w.tables.crime_types.resize(27);
  w.tables.crime_types[17].name = "Bribe";
  w.tables.crime_types[26].name = "Kill";
  // Makes `logs[1]` the player's log; serial 3 in `logs[0]` must therefore not appear.
  w.player_gang = 1;
  using sim::world::message_log::LogMessage;
  const auto msg = [&](std::uint32_t serial, std::uint8_t kind, std::uint8_t type) {
    LogMessage m;
    m.serial = serial;
    m.from = hood;
    m.kind = kind;
    m.detail = type;
    return m;
  };
  w.logs.logs[1].lists[2] = {msg(4, 8, 17)};
  w.logs.logs[1].lists[3] = {msg(5, 10, 26), msg(6, 11, 26)};
  w.logs.logs[0].lists[2] = {msg(3, 8, 26)};
  auto done = p.play("print log\nexpect Kill order");
  ASSERT_TRUE(done) << done.error();
  EXPECT_EQ(p.lines, (Lines{"player's log 0: 0 messages, serials ", "player's log 1: 0 messages, serials ",
                            "player's log 2: 1 messages, serials 4",
                            "player's log 2 message 4 kind 8 type 17: Bribe order failed.",
                            "player's log 3: 2 messages, serials 5,6",
                            "player's log 3 message 5 kind 10 type 26: I'm about to start the Kill order.",
                            "player's log 3 message 6 kind 11 type 26: I've completed the Kill order."}));
}

}  // namespace
