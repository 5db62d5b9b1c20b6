/*
 * Checks how the loop turns lateness into steps, without real waiting, then the small rules for
 * speed, messages, scrolling and titles. The pacing tests hand run_steps a clock set by hand and a
 * step double that counts its calls. run_steps moves due, the time of the next step, in place: at
 * normal pace by 30 ms a step, in fast mode to 30 ms past the time at which it stops.
 */
#include "game/main_loop.hpp"

#include <gtest/gtest.h>

#include <string>

#include "game/headless.hpp"

namespace {

using game::main_loop::Clock;
using game::main_loop::run_steps;
using game::main_loop::Steps;

class ManualClock final : public Clock {
 public:
  explicit ManualClock(std::uint64_t t) : t(t) {}
  std::uint64_t now_ms() override { return t; }
  void sleep_ms(std::uint32_t ms) override { t += ms; }
  std::uint64_t t;
};

// A step double: ticks take tick_ms of the clock; fast mode holds until
// fast_until ticks have run.
struct FakeSteps final : Steps {
  // The same clock that run_steps reads, so a tick can use up time; it must outlive this object.
  ManualClock& clock;
  bool fast_mode = false;
  bool ticking = true;
  int fast_until = 1 << 30;
  std::uint64_t tick_ms = 0;
  int ticks = 0, after = 0;
  explicit FakeSteps(ManualClock& c) : clock(c) {}
  bool fast() override { return fast_mode && ticks < fast_until; }
  bool can_tick() override { return ticking; }
  void tick() override {
    ++ticks;
    clock.t += tick_ms;
  }
  void after_fast_step() override { ++after; }
};

// One second late makes 34 steps due (9'000, 9'030 and on to 9'990), but one call stops at ten,
// with due at 9'000 + 10 * 30 = 9'300. drop_backlog then sets due 30 ms after now, so the rest are
// never made up.
TEST(MainLoopPacing, LateLoopRunsTenStepsThenDropsItsBacklog) {
  ManualClock clock(10'000);
  FakeSteps s(clock);
  std::uint64_t due = 9'000;  // one second late
  auto run = run_steps(clock, clock.t, due, s);
  EXPECT_EQ(run.steps, 10);
  EXPECT_EQ(run.ticks, 10);
  EXPECT_FALSE(run.fast);
  EXPECT_EQ(due, 9'300u);
  game::main_loop::drop_backlog(10'000, due);
  EXPECT_EQ(due, 10'030u);
  // Not late: nothing to drop.
  game::main_loop::drop_backlog(10'000, due);
  EXPECT_EQ(due, 10'030u);
}

TEST(MainLoopPacing, StepsRunOnlyWhenDue) {
  ManualClock clock(1'000);
  FakeSteps s(clock);
  std::uint64_t due = 1'001;
  EXPECT_EQ(run_steps(clock, clock.t, due, s).steps, 0);
  EXPECT_EQ(due, 1'001u);
  due = 1'000;
  EXPECT_EQ(run_steps(clock, clock.t, due, s).steps, 1);
  EXPECT_EQ(due, 1'030u);
  // 45 ms late: two steps.
  due = 955;
  // Steps fall at 955 and 985. due follows the schedule and not the clock, so it becomes 955 + 60
  // = 1'015.
  EXPECT_EQ(run_steps(clock, clock.t, due, s).steps, 2);
  EXPECT_EQ(due, 1'015u);
}

TEST(MainLoopPacing, BlockedTicksStillAdvanceTheSchedule) {
  // The week box (or a pause) stops the ticks, not the steps.
  ManualClock clock(500);
  FakeSteps s(clock);
  s.ticking = false;
  std::uint64_t due = 440;
  auto run = run_steps(clock, clock.t, due, s);
  // Steps fall at 440, 470 and 500; one due exactly now still runs. If due stood still, the
  // blocked time would pile up as a backlog.
  EXPECT_EQ(run.steps, 3);
  EXPECT_EQ(run.ticks, 0);
  EXPECT_EQ(s.ticks, 0);
  EXPECT_EQ(due, 530u);
}

TEST(MainLoopPacing, FastModeSpendsItsBudgetThenRenders) {
  ManualClock clock(2'000);
  FakeSteps s(clock);
  s.fast_mode = true;
  s.tick_ms = 7;
  std::uint64_t due = 5'000;  // not due: fast mode runs anyway
  auto run = run_steps(clock, 2'000, due, s);
  EXPECT_TRUE(run.fast);
  // 58 ticks take 406 ms; the 58th starts at 399 ms.
  EXPECT_EQ(run.steps, 58);
  EXPECT_EQ(s.after, 58);
  // Taken from the clock at the end, 2'000 + 58 * 7 = 2'406; the old 5'000 is discarded.
  EXPECT_EQ(due, 2'406u + 30u);
}

TEST(MainLoopPacing, FastModeEndsWhenItsConditionsStopHolding) {
  ManualClock clock(0);
  FakeSteps s(clock);
  s.fast_mode = true;
  s.fast_until = 3;
  s.tick_ms = 1;
  std::uint64_t due = 0;
  auto run = run_steps(clock, 0, due, s);
  EXPECT_EQ(run.steps, 3);
  EXPECT_EQ(due, 33u);
  // The first step always runs, even if the clock says the budget is gone.
  FakeSteps t(clock);
  t.fast_mode = true;
  clock.t = 1'000;
  due = 0;
  EXPECT_EQ(run_steps(clock, 0, due, t).steps, 1);
  EXPECT_EQ(due, 1'030u);
}

// The two button values count together: 1 pressed with 2 held makes 3 and slows, while 1 in both
// stays 1 and does not. At speed 4 even both buttons change nothing.
TEST(MainLoop, BothButtonsSlowFromSpeedFive) {
  struct Case {
    std::uint8_t pressed, held, speed;
    bool slows;
  } cases[] = {
      {3, 0, 5, true}, {1, 2, 10, true}, {0, 3, 5, true}, {3, 0, 4, false},
      {1, 1, 10, false}, {2, 0, 10, false}, {0, 0, 10, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(game::main_loop::both_buttons_slow(c.pressed, c.held, c.speed), c.slows)
        << int(c.pressed) << " " << int(c.held) << " " << int(c.speed);
}

// A speed goes up to the next of 1, 2, 4, 8 and 10: 3 gives 4 and 5 gives 8. 0 gives 1, and 11
// comes down to 10.
TEST(MainLoop, SpeedButtons) {
  const std::uint8_t want[] = {1, 1, 2, 4, 4, 8, 8, 8, 8, 10, 10, 10};
  for (std::uint32_t s = 0; s < 12; ++s) EXPECT_EQ(game::main_loop::speed_button(s), want[s]) << s;
}

TEST(MainLoop, NewMessagesAndHighlights) {
  using game::main_loop::message_slows;
  // Bit 0 of the messages goes with entry 0, bit 8 with entry 1 and bit 24 with entry 3; a nonzero
  // entry keeps the speed.
  std::array<std::uint8_t, 4> keep{0, 1, 0, 0};
  EXPECT_TRUE(message_slows(0, 1, keep));
  EXPECT_FALSE(message_slows(1, 1, keep));          // already set before
  EXPECT_FALSE(message_slows(0, 1u << 8, keep));    // lieutenant 2 keeps fast
  EXPECT_TRUE(message_slows(1u << 8, 1u << 24 | 1u << 8, keep));
  EXPECT_FALSE(message_slows(0, 2, keep));          // not a lieutenant's bit
  EXPECT_FALSE(message_slows(0, 1u << 24, {1, 1, 1, 1}));

  game::Ui ui;
  ui.ui_ms = 700;
  ui.notes_seen = {4, 0, 0, 0};
  // A counter that differs from the one seen flashes for 5'000 ms, here until 700 + 5'000 = 5'700.
  // The first is still 4, so its time stays 0.
  game::main_loop::note_counters(ui, {4, 1, 0, 9});
  EXPECT_EQ(ui.notes_seen, (std::array<std::uint32_t, 4>{4, 1, 0, 9}));
  EXPECT_EQ(ui.notes_flash_until, (std::array<std::uint64_t, 4>{0, 5'700, 0, 5'700}));
}

// A map no wider than the view ignores the scroll and sits at (map - view) / 2. A wider one may be
// passed by a margin at both ends: 3200 in a view of 800 allows -416 to 2'816.
TEST(MainLoop, PlanScrollClamp) {
  using game::main_loop::clamp_plan_scroll;
  struct Case {
    std::int32_t scroll, map, view, want;
  } cases[] = {
      {500, 640, 800, -80},    // view wider than the map: centred
      {0, 640, 640, 0},        // equal: centred too
      {0, 640, 645, -2},       // rounds towards zero
      {-1000, 3200, 800, -(384 + 32)},
      {-416, 3200, 800, -416},
      {5000, 3200, 800, 3200 - 800 + 384 + 32},
      {1234, 3200, 800, 1234},
      {-100, 3200, 63, -32},   // less than a 64-pixel block: no margin but the 32
  };
  for (const auto& c : cases) EXPECT_EQ(clamp_plan_scroll(c.scroll, c.map, c.view), c.want) << c.scroll << " " << c.view;
}

TEST(MainLoop, ViewCentreAndListeningPlace) {
  using game::main_loop::centre_tile;
  // The tile is (480 - 48) / 96 = 4.5, cut to 4, and (480 + 48) / 96 = 5.5, cut to 5.
  auto t = centre_tile(960, 0, false);  // x' 480, y 48
  EXPECT_EQ(t.x, 4);
  EXPECT_EQ(t.y, 5);
  t = centre_tile(960, 240, true);  // y 96
  EXPECT_EQ(t.x, 4);
  EXPECT_EQ(t.y, 6);
  t = centre_tile(0, 100, false);  // (-148) / 96 rounds towards zero
  EXPECT_EQ(t.x, -1);
  EXPECT_EQ(t.y, 1);
  auto r = game::main_loop::listen_rect(1000, 2000, 800, 600);
  EXPECT_EQ(r.x, 3000 - 400);
  EXPECT_EQ(r.y, 500 - 300 - 48);
  EXPECT_EQ(r.w, 800);
  EXPECT_EQ(r.h, 600);
}

TEST(MainLoop, WindowTitle) {
  EXPECT_EQ(game::main_loop::window_title("/home/a/saves/GAME1.SAV", 3), "Tolvane - GAME1.SAV - week 3");
  EXPECT_EQ(game::main_loop::window_title("", 1), "Tolvane -  - week 1");
}

// The empty input runs no round, so its hash is the 64-bit value FNV-1a starts from.
TEST(Headless, WeekHashIsFnv1a) {
  struct Case {
    std::string in;
    std::uint64_t want;
  } cases[] = {
      {"", 0xcbf29ce484222325ull}, {"a", 0xaf63dc4c8601ec8cull}, {"foobar", 0x85944171f73967e8ull}};
  for (const auto& c : cases) {
    std::span<const std::uint8_t> b(reinterpret_cast<const std::uint8_t*>(c.in.data()), c.in.size());
    EXPECT_EQ(game::week_hash(b), c.want) << c.in;
  }
}

TEST(Headless, ThreadCyclesAdvance) {
  std::uint64_t a = game::thread_cycles();
  // volatile makes the compiler keep the loop, so there is real work between the two readings.
  volatile std::uint64_t x = 0;
  for (int i = 0; i < 2'000'000; ++i) x = x + i;
  EXPECT_GT(game::thread_cycles(), a);
}

}  // namespace
