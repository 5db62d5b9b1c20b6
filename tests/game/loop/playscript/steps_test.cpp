// Play script steps on a hand-made session with an organiser double: the
// interface steps reach the same routines, "expect" reads the last step's
// lines, waits stall.
#include "game/loop/playscript/steps.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/text.hpp"
#include "game/gfx/art.hpp"
#include "game/session/session.hpp"
#include "game/shell/edition.hpp"
#include "game/shell/prefs.hpp"
#include "game/ui/uiscale.hpp"
#include "game/views/street/balloons.hpp"
#include "platform/display/settings.hpp"
#include "platform/win32/display.hpp"
#include "sim/lifecycle/fix_refs_fx.hpp"
#include "support/scoped.hpp"
#include "support/org_double.hpp"
#include "support/call_line.hpp"
#include "game/views/plan/info.hpp"
#include "game/views/plan/plan_fx.hpp"

namespace {

namespace ps = game::loop::playscript;
using fix_fx::Builder;
using sim::world::object::Class;
using Lines = std::vector<std::string>;
using OrgPick = game::loop::OrgWindow::Pick;

// Keeps the session, interface, frame and art that a script runs on, so a test can call play
// several times and each run starts from what the run before left. lines also carries over between
// runs, so a test that compares the whole list after a later run clears it first.
struct PlayScriptSteps : ::testing::Test {
  game::session::Session s;
  game::gfx::Art art;
  game::loop::Ui ui;
  game::gfx::Frame frame{800, 600};
  test_support::CallLog rec;
  test_support::OrgDouble* org = nullptr;
  Lines lines;
  test_support::TempDir dir;  // each test's own: tests run side by side
  // Must stay declared after dir: members are initialised in declaration order, and this reads the
  // path of the directory made just above.
  std::filesystem::path folder = dir.path();

  // Builds the smallest world the steps here need: a gang that owns one lieutenant, with slot 0
  // pointing at that gang, on a city of 4 by 4 blocks. Tests that need streets or more people
  // replace s.world.
  PlayScriptSteps() {
    Builder b;
    const auto gang = b.add(Class::Gang, 11);
    const auto lt = b.add(Class::Lieutenant, 12);
    b.own(gang, "t1f_a", lt);
    s.world = b.world();
    // Slot 0 has to exist before the next statement writes the gang into it.
    s.world.gang_slots.resize(1);
    s.world.gang_slots[0].gang = gang;
    s.world.game.city.width = 4;
    s.world.game.city.height = 4;
    org = test_support::install_organiser(ui, rec.calls);
    ui.plan_view = game::loop::PlanView{4, 45, 792, 530, 0, 0};
  }

  // Parses the text, then runs the steps and hands back their error, if there is one. The call log
  // is emptied just before the run, so called() and rec.calls show what this script did and
  // nothing from set-up or an earlier script.
  std::expected<void, std::string> play(std::string_view text) {
    auto script = ps::read(text);
    EXPECT_TRUE(script.has_value()) << script.error();
    // The null first argument stands for having no installed game, which is what the reload test
    // relies on. The last argument receives the lines that steps print and copies them into lines
    // as strings.
    ps::Context c{nullptr, art, s, ui, frame, {}, folder, [this](std::string_view l) { lines.emplace_back(l); }};
    rec.take();
    return ps::run_steps(c, *script);
  }
  // Compares the whole call with its arguments, so "org_set_page(8)" does not match a call for
  // another page.
  bool called(std::string_view call) {
    for (const std::string& c : rec.calls)
      if (c == call) return true;
    return false;
  }
};

TEST_F(PlayScriptSteps, InterfaceStepsReachTheirRoutinesAndExpectReadsTheLastStep) {
  auto done = play("organiser maps\n# the page is open\nticks 0\nexpect ticks 0: week\n");
  ASSERT_TRUE(done.has_value()) << done.error();
  EXPECT_TRUE(called("open_organiser()"));
  EXPECT_TRUE(called("org_set_page(8)"));
  // One entry is the full output here, so neither "organiser maps" nor "expect" adds a line of its
  // own.
  EXPECT_EQ(lines, (Lines{"ticks 0: week " + std::to_string(s.world.week)}));

  // Only the last step's lines count: "expect" does not reach back past it.
  done = play("ticks 0\npng a.png\nexpect ticks 0");
  ASSERT_FALSE(done.has_value());
  EXPECT_EQ(done.error(), "script 3: expect: \"ticks 0\" not in the last step's 1 lines");
  EXPECT_TRUE(std::filesystem::is_regular_file(folder / "a.png"));
  // lines still holds the output of the first script, hence back(). The size printed is that of
  // the fixture's frame.
  EXPECT_EQ(lines.back(), "png a.png: 800 x 600");
  // Two expects in a row check the same step.
  EXPECT_TRUE(play("png shots/b.png\nexpect 800 x 600\nexpect png shots/b.png").has_value());
  // The test never makes the "shots" folder; the png step has to create it below the context's
  // folder.
  EXPECT_TRUE(std::filesystem::is_regular_file(folder / "shots" / "b.png"));
}

// Shift+F11's step changes the live sampling choice; "print running" reads
// the organiser's order box.
TEST_F(PlayScriptSteps, ShiftF11StepsTheSamplingAndPrintRunningReadsTheOrderBox) {
  namespace display = platform::display;
  // The display settings are shared by the whole process, so they are saved here and put back
  // after each case.
  const display::Settings kept = platform::win32::display_settings();
  struct Case {
    bool filter;
    Lines want;
  } cases[] = {
      {false, {"shiftf11: sampling Smooth", "shiftf11: sampling Linear", "shiftf11: sampling Sharp"}},
      {true, {"shiftf11: sampling Smooth", "shiftf11: sampling PixelArt", "shiftf11: sampling Sharp"}},
  };
  // Both cases start from Sharp and take three steps, which lead round to Sharp again.
  // filter_allowed decides the middle stop: Linear without it, PixelArt with it.
  for (const Case& c : cases) {
    display::Settings sharp = kept;
    sharp.filter_allowed = c.filter;
    sharp.choose(display::Sampling::Sharp);
    platform::win32::set_display_settings(sharp);
    lines.clear();
    auto done = play("shiftf11\nexpect Smooth\nshiftf11\nshiftf11\nexpect Sharp\n");
    // The order matters: read the result, restore the kept settings, then assert. A failed assert
    // leaves the test at once and would otherwise leave the changed sampling to later tests.
    const display::Settings after = platform::win32::display_settings();
    platform::win32::set_display_settings(kept);
    ASSERT_TRUE(done.has_value()) << done.error();
    EXPECT_EQ(lines, c.want);
    EXPECT_EQ(after.effective(), display::Sampling::Sharp);
  }

  lines.clear();
  // The double's answer is printed as it stands behind "running: ". With the answer reset further
  // down, the same step prints "no order box" instead.
  org->org_running_box_answer = "lieutenant #12 place 3,4 controller Some(1) gang Some(1) mine false";
  auto done = play("print running\nexpect controller Some(1)\n");
  ASSERT_TRUE(done.has_value()) << done.error();
  EXPECT_TRUE(called("org_running_box()"));
  org->org_running_box_answer.reset();
  done = play("print running\nexpect no order box\n");
  ASSERT_TRUE(done.has_value()) << done.error();
  // lines is not cleared between the two scripts, so both outputs are compared together.
  EXPECT_EQ(lines, (Lines{"running: lieutenant #12 place 3,4 controller Some(1) gang Some(1) mine false",
                          "running: no order box"}));
}

TEST_F(PlayScriptSteps, EditionKeysCycleTheOrganiserSizeAndSetTheStreetZoom) {
  namespace ed = game::shell::edition;
  // Both values are process-wide atomics. They are saved here and restored before the first
  // assert, so a failure cannot carry a changed size or zoom into another test.
  const std::uint32_t size = ed::ORGANISER_SIZE.load(), zoom = ed::STREET_ZOOM.load();
  ed::ORGANISER_SIZE.store(1);
  // From a stored 1 the first three presses report 1.25, fill and original, and the fourth leaves
  // 2 stored. The zoom is given in quarters: 5 is 1.25x and 12 is 3x.
  auto done = play("f9\nexpect 1.25\nf9\nf9\nf9\nzoom 5\nexpect 1.25x\nzoom 12\n");
  const std::uint32_t size_after = ed::ORGANISER_SIZE.load(), zoom_after = ed::STREET_ZOOM.load();
  ed::ORGANISER_SIZE.store(size);
  ed::STREET_ZOOM.store(zoom);
  ASSERT_TRUE(done.has_value()) << done.error();
  EXPECT_EQ(size_after, 2u);
  EXPECT_EQ(zoom_after, 12u);
  // Four f9 lines and two zoom lines. The assert also guards the indexing below.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_TRUE(lines[0].starts_with("f9: organiser size 1.25, view ")) << lines[0];
  EXPECT_TRUE(lines[1].starts_with("f9: organiser size fill, view ")) << lines[1];
  EXPECT_TRUE(lines[2].starts_with("f9: organiser size original, view ")) << lines[2];
  EXPECT_EQ(lines[4], "street zoom 1.25x");
  EXPECT_EQ(lines[5], "street zoom 3x");
}

TEST_F(PlayScriptSteps, PrintPrefsListsTheLiveValues) {
  auto done = play("print prefs\nexpect pref ");
  ASSERT_TRUE(done.has_value()) << done.error();
  const game::shell::prefs::Prefs p = game::shell::prefs::get();
  // One line for each number and each string preference, with no count line in front; the numbers
  // come first.
  ASSERT_EQ(lines.size(), p.values().size() + p.strings().size());
  EXPECT_EQ(lines[0], "pref " + p.values()[0].first + " = " + std::to_string(p.values()[0].second));
}

TEST_F(PlayScriptSteps, PrintReadsOutWhatTheViewsGiveACountLineFirst) {
  // Marks the double as open without calling open().
  org->organiser = true;
  // The double returns these two strings whatever kind of read-out is asked for, so the cases
  // below differ in the count line and in the word put before each entry: "button", "box", or
  // nothing for the tips.
  org->org_read_out_answer = {"127,109 54x18 Nav(3)", "5,5 10x10 Pg(OptPanel(Save))"};
  struct Case {
    std::string_view step;
    Lines want;
  };
  const Case cases[] = {
      {"print buttons", {"buttons: 2", "button 127,109 54x18 Nav(3)", "button 5,5 10x10 Pg(OptPanel(Save))"}},
      {"print tips", {"tips: 2", "127,109 54x18 Nav(3)", "5,5 10x10 Pg(OptPanel(Save))"}},
      {"print boxes", {"boxes: 2", "box 127,109 54x18 Nav(3)", "box 5,5 10x10 Pg(OptPanel(Save))"}},
      {"print look", {"look: no object selected on the plan"}},
  };
  for (const Case& c : cases) {
    lines.clear();
    // The script's own "expect" looks for the last wanted line, and the comparison below then
    // checks the full list and its order.
    auto done = play(std::string(c.step) + "\nexpect " + c.want.back());
    ASSERT_TRUE(done.has_value()) << c.step << ": " << done.error();
    EXPECT_EQ(lines, c.want) << c.step;
  }
  // The organiser's read-outs come after a frame is composed.
  lines.clear();
  ASSERT_TRUE(play("print tips").has_value());
  // take() hands over the calls and empties the log. If no frame had been drawn, drawn would be
  // the end of the list, which is not before read, so the last check would fail as well.
  const auto calls = rec.take();
  const auto drawn = std::find(calls.begin(), calls.end(), "org_draw()");
  const auto read = std::find(calls.begin(), calls.end(), "org_read_out(1)");
  ASSERT_NE(read, calls.end());
  EXPECT_LT(drawn, read);

  // A selected object that is not a person looks like none; one past the
  // store is no selection.
  ui.plan_press = game::loop::PlanPress{1, 1};
  lines.clear();
  ASSERT_TRUE(play("print look").has_value());
  EXPECT_EQ(lines, (Lines{"look #1: gender 2, kind 0, bits 0, anim 0, fields 0 0 0"}));
  // Ids run from 0 to size - 1, so the size itself is the first id past the store.
  ui.plan_press = game::loop::PlanPress{1, std::int32_t(s.world.objects.size())};
  lines.clear();
  ASSERT_TRUE(play("print look").has_value());
  EXPECT_EQ(lines, (Lines{"look: no object selected on the plan"}));
}

// The plan's read-outs on a small city: a gang's hood in the street and a
// car, and the information lines of the hood's press.
TEST_F(PlayScriptSteps, PrintInfoAndMarkersReadThePlan) {
  // Replaces the fixture's world, so the objects below go onto a city of 2 by 2 blocks.
  s.world = test_support::tile_world(2, 2);
  const auto gang = plan_fx::add_gang(s.world, 0);
  const auto hood = plan_fx::member(s.world, Class::Hood, gang, "t1c", 1, 2);
  const auto car = test_support::put(s.world, Class::Car, 0, 3, 3, 95, 0, false);
  lines.clear();
  ASSERT_TRUE(play("print markers").has_value());
  // The gang's own record stands at the map's corner.
  EXPECT_EQ(lines, (Lines{"markers: 3", base::cat("marker #", gang, " person at 0,0, gang 0"), base::cat("marker #", hood, " person at ", (96 + 48) / 15, ",", (2 * 96 + 48) / 15, ", gang 0"),
                          base::cat("marker #", car, " vehicle at ", (3 * 96 + 95) / 15, ",", 3 * 96 / 15)}));
  ui.plan_press = game::loop::PlanPress{1, std::int32_t(hood)};
  // The wanted text comes from the plan's own function for the same press, so this checks that the
  // step passes the lines on, not how they are worded.
  const auto info = game::views::plan::lines(s.world, ui.plan_press, {});
  ASSERT_FALSE(info.empty());
  lines.clear();
  ASSERT_TRUE(play("print info").has_value());
  ASSERT_EQ(lines.size(), info.size() + 1);
  EXPECT_EQ(lines[0], base::cat("info: ", info.size()));
  EXPECT_EQ(lines[1], "info " + info[0]);
}

TEST_F(PlayScriptSteps, PrintBizListsTheCardsBusinessRows) {
  org->organiser = true;
  // Until the double is given rows it has no panel to report, even with the organiser open.
  ASSERT_TRUE(play("print biz\nexpect biz: no business panel").has_value());
  org->org_biz_rows_answer = std::pair{std::int32_t{2}, Lines{"Bank (type 1 group 9 size 2)"}};
  lines.clear();
  ASSERT_TRUE(play("print biz\nexpect row Bank").has_value());
  // The count is that of the rows; the 2 is the tab, the first half of the answer.
  EXPECT_EQ(lines, (Lines{"biz: 1, tab 2", "row Bank (type 1 group 9 size 2)"}));
}

// The pick presses where the organiser says, through the loop's routing
// (frame pixels back to the organiser's units), after a frame drawn with
// the view scrolled onto the cell.
TEST_F(PlayScriptSteps, PicksPressAndReleaseAtTheCellsPoints) {
  org->organiser = true;
  // With no cell to pick the step still succeeds. It prints a line that says so and presses
  // nothing.
  auto done = play("pick-near\nexpect no job card target cell to pick");
  ASSERT_TRUE(done.has_value()) << done.error();
  EXPECT_TRUE(std::ranges::none_of(rec.calls, [](const std::string& l) { return l.starts_with("org_click"); }));

  // Cell 2, pressed at 100,120 and released at 120,140, in the organiser's units.
  org->org_pick_answer = OrgPick{2, 100, 120, 120, 140};
  const std::int32_t scale = game::ui::uiscale::runtime_scale();
  // At scale 2 the printed points are frame pixels, 200,240 and 240,280, while the organiser must
  // still receive 100,120 and 120,140. A missing or doubled conversion would show at this scale.
  for (const std::int32_t k : {1, 2}) {
    game::ui::uiscale::set_scale(k);
    // Without a number the step asks for cell -1; "pick-points 7" passes the 7 on.
    for (const auto& [step, asked] : {std::pair{"pick-near", "org_pick(-1)"}, {"pick-points 7", "org_pick(7)"}}) {
      lines.clear();
      done = play(std::string(step));
      ASSERT_TRUE(done.has_value()) << done.error();
      // "pick-near" has no space, so find gives npos and substr returns the whole word.
      const std::string word = std::string(step).substr(0, std::string(step).find(' '));
      EXPECT_EQ(lines.front(), word + ": cell 2, press " + std::to_string(100 * k) + "," + std::to_string(120 * k) +
                                   ", release " + std::to_string(120 * k) + "," + std::to_string(140 * k));
      const auto calls = rec.calls;
      // Picks in quick succession may count as a double click.
      const auto at = [&](std::string_view c) {
        // Searches by prefix and gives the position of the first match, or the size of the list
        // when there is none. That is why the checks below compare with the size.
        return std::find_if(calls.begin(), calls.end(), [&](const std::string& l) { return l.starts_with(c); }) -
               calls.begin();
      };
      ASSERT_LT(at(asked), std::ssize(calls)) << step;
      ASSERT_LT(at("org_click(100,120,"), std::ssize(calls)) << step << " at scale " << k;
      EXPECT_LT(at("org_release(120,140)"), std::ssize(calls)) << step;
      // A frame is drawn after the view's scroll and before the press.
      const auto drawn = std::find(calls.begin() + at(asked), calls.end(), "org_draw()") - calls.begin();
      // The search for a drawn frame starts at the question to the organiser, so a frame drawn
      // before it does not count.
      EXPECT_LT(drawn, at("org_click(100,120,")) << step;
    }
  }
  game::ui::uiscale::set_scale(scale);
}

TEST_F(PlayScriptSteps, WaitAdvancesTheViewsClock) {
  // The street views' clock offset is process-wide and the test puts it back before asserting.
  // ui_ms belongs to the fixture and needs no restoring.
  const std::uint64_t skew = game::views::street::SKEW.load(), ms = ui.ui_ms;
  auto done = play("wait 4001\nwait 0\nexpect wait 0 ms");
  const std::uint64_t skew_after = game::views::street::SKEW.load();
  game::views::street::SKEW.store(skew);
  ASSERT_TRUE(done.has_value()) << done.error();
  // Both clocks move by exactly 4001 ms; "wait 0" adds nothing but still prints its line.
  EXPECT_EQ(skew_after, skew + 4001);
  EXPECT_EQ(ui.ui_ms, ms + 4001);
  EXPECT_EQ(lines, (Lines{"wait 4001 ms", "wait 0 ms"}));
}

TEST_F(PlayScriptSteps, ReloadWithoutAnInstalledGameIsRefused) {
  auto done = play("ticks 0\nreload");
  ASSERT_FALSE(done.has_value());
  EXPECT_EQ(done.error(), "script 2: reload: no installed game to load the assets from");
}

TEST_F(PlayScriptSteps, AnOrganiserThatStaysBusyStalls) {
  org->organiser = true;
  // The double never stops being busy, so the wait after the key can end only at the frame bound.
  org->org_busy_answer = true;
  auto done = play("\nkeys 65\n");
  ASSERT_FALSE(done.has_value());
  EXPECT_EQ(done.error(), "stalled: keys 65 at line 2 (waiting for the organiser's update, past 600 frames)");
}

}  // namespace
