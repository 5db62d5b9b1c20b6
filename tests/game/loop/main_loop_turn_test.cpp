/*
 * Drives the real loop over a small session, with a headless window and a clock moved by hand. The
 * fixture fills the start data first and then builds the loop on it, so a test changes the game
 * through the session the loop itself runs. Calling steps covers only the timing and the ticks,
 * while turn makes a whole pass that also takes the window's messages, the mouse buttons and the
 * title. Weekly turns are recorded by a reports object attached to the same session.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "game/session/small_session.hpp"
#include "game/gfx/art.hpp"
#include "game/loop/main_loop.hpp"
#include "support/headless_window.hpp"
#include "game/views/plan/plan_fx.hpp"
#include "sim/world/link_names.hpp"
#include "support/street_host.hpp"
#include "support/window_double.hpp"

namespace {

using game::loop::main_loop::Loop;
using game::loop::main_loop::TurnEnd;

// A reading adds the step before it returns, so with a step of 50 the mere asking for the time
// makes it pass.
struct ManualClock final : game::loop::main_loop::Clock {
  std::uint64_t t = 1000;
  std::uint64_t step = 0;  // added at every reading
  std::vector<std::uint32_t> slept;
  std::uint64_t now_ms() override { return t += step; }
  void sleep_ms(std::uint32_t ms) override {
    slept.push_back(ms);
    t += ms;
  }
};

struct LoopTurn : ::testing::Test {
  test_support::HeadlessWindow win;
  game::gfx::Art art;
  ManualClock clock;
  game::loop::main_loop::Start start;
  game::loop::Ui ui;
  std::optional<game_fx::Reports> reports;
  // Members are destroyed in reverse order, so the loop, declared last, goes before the clock, the
  // start data and the interface state it was built on.
  std::optional<Loop> loop;

  LoopTurn() {
    start.session = game_fx::small_session(1000000);  // no week end unless a test asks
    // The recorder is tied to the session, so it can only be made once the session above is in
    // place.
    reports.emplace(start.session);
    start.art = &art;
    start.window = &*win.w;
    start.args = {"tolvane"};
    start.frame_w = 800, start.frame_h = 600, start.ui_w = 800, start.ui_h = 600;
    loop.emplace(start, ui, clock);
    loop->no_video = true;
  }
  game::session::Session& s() { return start.session; }
};

TEST_F(LoopTurn, ALateLoopRunsTenStepsThenDropsItsBacklog) {
  loop->next_step_due = clock.t - 1000;
  const std::uint8_t counted = s().tick.clock.tick_counter;
  const auto run = loop->steps(clock.t);
  EXPECT_EQ(run.steps, 10);
  EXPECT_EQ(run.ticks, 10);
  // The counter is one byte and may wrap, so the difference is cut back to a byte: from 250 to 4
  // is still 10.
  EXPECT_EQ(static_cast<std::uint8_t>(s().tick.clock.tick_counter - counted), 10);
  EXPECT_EQ(reports->turns(), 0);
  const std::uint64_t start_t = clock.t;
  game::loop::main_loop::drop_backlog(start_t, loop->next_step_due);
  EXPECT_EQ(loop->next_step_due, start_t + 30);
}

TEST_F(LoopTurn, TheWeekBoxBlocksTicksButNotSteps) {
  s().week_box = "Week 1 has ended.";
  loop->perf = game::loop::main_loop::Perf{};
  // Due times 910, 940, 970 and 1000 have all been reached, which makes four steps and leaves 1030
  // as the next.
  loop->next_step_due = clock.t - 90;
  const auto run = loop->steps(clock.t);
  EXPECT_EQ(run.steps, 4);
  EXPECT_EQ(run.ticks, 0);
  EXPECT_EQ(loop->perf->ticks, 0u);
  EXPECT_EQ(loop->next_step_due, clock.t + 30);
}

TEST_F(LoopTurn, FastModeStopsAfterItsBudget) {
  s().set_speed(10);
  // At 50 ms a reading the 400 ms budget lasts about eight steps. The range below allows for a
  // reading more or less around them.
  clock.step = 50;
  const auto run = loop->steps(clock.t);
  EXPECT_TRUE(run.fast);
  EXPECT_GE(run.steps, 7);
  EXPECT_LE(run.steps, 9);
}

TEST_F(LoopTurn, AWeekEndRunsTheWeeklyTurnOnTheMainStream) {
  s().tick.clock.start = s().tick.clock.clock - s().tick.clock.length;  // the next tick ends the week
  // A popup is left open so that the count of 0 below shows the week's end closed it.
  test_support::WindowDouble::push(ui.windows, game::loop::Win::Popup, game::loop::popups::Place{0, 0, 10, 10}, nullptr);
  loop->next_step_due = clock.t;
  loop->steps(clock.t);
  // This has to stop the test on failure, because the next line reads the first record.
  ASSERT_EQ(reports->turns(), 1);
  EXPECT_TRUE(reports->seen[0].on_main);
  EXPECT_EQ(ui.title_text, "Weekly turn done");
  EXPECT_EQ(ui.windows.count(game::loop::Win::Popup), 0);
  EXPECT_TRUE(s().week_box.has_value());
}

TEST_F(LoopTurn, BothButtonsSlowTheGameFromSpeedFive) {
  for (auto [speed, after] : {std::pair{5, 1}, std::pair{4, 4}}) {
    s().set_speed(std::uint32_t(speed));
    // The buttons are set again for each speed, so the second round doesn't rest on what the first
    // turn left behind.
    loop->buttons_held = 3;
    loop->turn();
    EXPECT_EQ(s().tick.clock.speed, after) << speed;
  }
}

TEST_F(LoopTurn, TheTitleChangesOnlyWithTheWeek) {
  loop->turn();
  EXPECT_EQ(win.sys->title, "Tolvane -  - week 1");
  // The session counts weeks from 0 and the title from 1, so 4 is shown as week 5.
  s().week = 4;
  loop->turn();
  EXPECT_EQ(win.sys->title, "Tolvane -  - week 5");
  loop->turn();
  EXPECT_EQ(loop->shown_week, 5u);
}

TEST_F(LoopTurn, AnEndedGameRestartsIntoTheMenuAt640) {
  s().phase = game::session::Over{3, 0};
  EXPECT_EQ(loop->turn(), TurnEnd::game_ended);
  const auto& args = loop->restart_args();
  // The loop was started with the program name alone, so this switch can only have been added for
  // the restart.
  EXPECT_NE(std::find(args.begin(), args.end(), "--no-intro"), args.end());
}

TEST_F(LoopTurn, AClosedWindowEndsTheLoop) {
  win.w->close();
  win.batch_end();
  // The first turn takes in the closing, and it is the next one that must report the window gone.
  loop->turn();
  EXPECT_EQ(loop->turn(), TurnEnd::window_gone);
}

// In the street the keys 1 to 8 show the crews of lieutenants 1 to 8: the
// view's lieutenant index is the digit less one.
TEST_F(LoopTurn, TheNumberKeysShowLieutenantsOneToEight) {
  // Eight lieutenants of the player's gang, each with a man in his crew.
  auto& w = s().world;
  for (int i = 0; i < 8; ++i) {
    const auto lt = plan_fx::member(w, plan_fx::Class::Lieutenant, 0, sim::world::link_names::LIEUTENANTS_A, 0, 0);
    plan_fx::member(w, plan_fx::Class::Hood, lt, sim::world::link_names::TYPE1C, 0, 0);
  }
  test_support::open_bare_street(ui, s());
  ui.in_street = true;
  // Windows carries a key's scan code in bits 16 to 23 of the message's last parameter, hence the
  // shift.
  for (const auto& [vk, scan] : {std::pair{'1', 2}, std::pair{'8', 9}})
    win.sys->post(platform::win32::WM_KEYDOWN, std::uint64_t(vk), std::int64_t(scan) << 16);
  // Both keys are posted before the batch ends, so a single turn has to handle the two of them.
  win.batch_end();
  loop->turn();
  // Each key stepped its lieutenant's crew once.
  const auto& cycle = ui.view.street.orders()->lt_cycle;
  // Checking all eight entries catches a key that steps a neighbour's crew: '1' must touch only
  // index 0 and '8' only index 7.
  for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(cycle[i], i == 0 || i == 7 ? 1u : 0u) << i;
}

}  // namespace
