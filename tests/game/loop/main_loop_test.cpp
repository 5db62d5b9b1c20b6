/*
 * Checks the loop's timing and its small decisions without a window or a session. The timing tests
 * pass run_steps a hand-driven clock and a double for the game's steps; run_steps reads the time,
 * calls the double and moves the due time it was given by reference, which drop_backlog may then
 * move on. The double's ticks advance the same clock, so a run can use up its own time budget. The
 * other tests hand plain values to one function at a time and compare the answers with tables, and
 * the headless helpers for hashing and thread time are checked in the same way.
 */
#include "game/loop/main_loop.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/loop/headless.hpp"

namespace {

using game::loop::main_loop::Clock;
using game::loop::main_loop::run_steps;
using game::loop::main_loop::Steps;

// Time stands still unless a test, a sleep or a tick moves it, so lateness and budgets come out to
// the exact millisecond.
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
  // This must be the clock that run_steps reads; on a copy the ticks would cost no time and the
  // fast mode's budget would not run down.
  ManualClock& clock;
  bool fast_mode = false;
  bool ticking = true;
  // The default is far above any count reached here, so fast mode holds until a test sets a lower
  // limit.
  int fast_until = 1 << 30;
  std::uint64_t tick_ms = 0;
  int ticks = 0, after = 0;
  explicit FakeSteps(ManualClock& c) : clock(c) {}
  // The answer depends on the ticks already run, so it can turn false in the middle of a run.
  bool fast() override { return fast_mode && ticks < fast_until; }
  bool can_tick() override { return ticking; }
  void tick() override {
    ++ticks;
    clock.t += tick_ms;
  }
  void after_fast_step() override { ++after; }
};

TEST(MainLoopPacing, LateLoopRunsTenStepsThenDropsItsBacklog) {
  ManualClock clock(10'000);
  FakeSteps s(clock);
  std::uint64_t due = 9'000;  // one second late
  // Each step moves the due time by 30 ms. Ten steps bring 9000 to 9300, still 700 ms behind, and
  // the run stops there at its limit.
  auto run = run_steps(clock, clock.t, due, s);
  EXPECT_EQ(run.steps, 10);
  EXPECT_EQ(run.ticks, 10);
  EXPECT_FALSE(run.fast);
  EXPECT_EQ(due, 9'300u);
  // A due time in the past is set to one step after the given time, 10000 + 30, and the missed
  // steps are never run.
  game::loop::main_loop::drop_backlog(10'000, due);
  EXPECT_EQ(due, 10'030u);
  // Not late: nothing to drop.
  game::loop::main_loop::drop_backlog(10'000, due);
  EXPECT_EQ(due, 10'030u);
}

TEST(MainLoopPacing, StepsRunOnlyWhenDue) {
  ManualClock clock(1'000);
  FakeSteps s(clock);
  // One millisecond early is not due, while a due time equal to the present is, as the next case
  // shows.
  std::uint64_t due = 1'001;
  EXPECT_EQ(run_steps(clock, clock.t, due, s).steps, 0);
  EXPECT_EQ(due, 1'001u);
  due = 1'000;
  EXPECT_EQ(run_steps(clock, clock.t, due, s).steps, 1);
  EXPECT_EQ(due, 1'030u);
  // 45 ms late: two steps.
  due = 955;
  EXPECT_EQ(run_steps(clock, clock.t, due, s).steps, 2);
  EXPECT_EQ(due, 1'015u);
}

TEST(MainLoopPacing, BlockedTicksStillAdvanceTheSchedule) {
  // The week box (or a pause) stops the ticks, not the steps.
  ManualClock clock(500);
  FakeSteps s(clock);
  s.ticking = false;
  // The due times 440, 470 and 500 have all been reached, so three steps pass. Were the schedule
  // to stand still while ticks are blocked, they would all be owed once the box closed.
  std::uint64_t due = 440;
  auto run = run_steps(clock, clock.t, due, s);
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
  // The budget is 400 ms and is tested before a step starts, so a step begun at 399 ms runs to its
  // end.
  auto run = run_steps(clock, 2'000, due, s);
  EXPECT_TRUE(run.fast);
  // 58 ticks take 406 ms; the 58th starts at 399 ms.
  EXPECT_EQ(run.steps, 58);
  EXPECT_EQ(s.after, 58);
  // The due time is counted afresh from the clock at the end of the run, not from its old value;
  // 5000 is brought back to 2436.
  EXPECT_EQ(due, 2'406u + 30u);
}

TEST(MainLoopPacing, FastModeEndsWhenItsConditionsStopHolding) {
  ManualClock clock(0);
  FakeSteps s(clock);
  s.fast_mode = true;
  // After the third tick the double says no, with only 3 ms of the budget used, and the next step
  // is due at 3 + 30.
  s.fast_until = 3;
  s.tick_ms = 1;
  std::uint64_t due = 0;
  auto run = run_steps(clock, 0, due, s);
  EXPECT_EQ(run.steps, 3);
  EXPECT_EQ(due, 33u);
  // The first step always runs, even if the clock says the budget is gone.
  FakeSteps t(clock);
  t.fast_mode = true;
  // The run is said to have started at 0, so 1000 ms are gone already, well over the budget. One
  // step still runs, which keeps the game moving however slow the machine is.
  clock.t = 1'000;
  due = 0;
  EXPECT_EQ(run_steps(clock, 0, due, t).steps, 1);
  EXPECT_EQ(due, 1'030u);
}

TEST(MainLoop, BothButtonsSlowFromSpeedFive) {
  // The pressed and held bits are joined, and both 1 and 2 must be in the result: pressed 1 with
  // held 2 counts, but 1 with 1 does not. The speed must also be at least 5.
  struct Case {
    std::uint8_t pressed, held, speed;
    bool slows;
  } cases[] = {
      {3, 0, 5, true}, {1, 2, 10, true}, {0, 3, 5, true}, {3, 0, 4, false},
      {1, 1, 10, false}, {2, 0, 10, false}, {0, 0, 10, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(game::loop::main_loop::both_buttons_slow(c.pressed, c.held, c.speed), c.slows)
        << int(c.pressed) << " " << int(c.held) << " " << int(c.speed);
}

TEST(MainLoop, SpeedButtons) {
  // The index is the speed. A speed between two buttons lights the next one up, so 3 gives 4 and 5
  // to 7 give 8; 0 falls to the lowest button and 11 to the highest.
  const std::uint8_t want[] = {1, 1, 2, 4, 4, 8, 8, 8, 8, 10, 10, 10};
  for (std::uint32_t s = 0; s < 12; ++s) EXPECT_EQ(game::loop::main_loop::speed_button(s), want[s]) << s;
}

TEST(MainLoop, NewMessagesAndHighlights) {
  using game::loop::main_loop::message_slows;
  // Each lieutenant has one byte of the message bits, and only its lowest bit counts: bit 0 is for
  // the first, bit 8 for the second, bit 24 for the fourth. A 1 in this array lets that
  // lieutenant's messages arrive without slowing the game.
  std::array<std::uint8_t, 4> keep{0, 1, 0, 0};
  EXPECT_TRUE(message_slows(0, 1, keep));
  EXPECT_FALSE(message_slows(1, 1, keep));          // already set before
  EXPECT_FALSE(message_slows(0, 1u << 8, keep));    // lieutenant 2 keeps fast
  // Bit 8 was set before, so only bit 24 is new, and the fourth lieutenant's entry is 0.
  EXPECT_TRUE(message_slows(1u << 8, 1u << 24 | 1u << 8, keep));
  EXPECT_FALSE(message_slows(0, 2, keep));          // not a lieutenant's bit
  EXPECT_FALSE(message_slows(0, 1u << 24, {1, 1, 1, 1}));

  game::loop::Ui ui;
  // A counter that differs from the one last seen flashes for 5000 ms from this time, hence 5700
  // for the second and fourth. The first is unchanged at 4 and gets no flash.
  ui.ui_ms = 700;
  ui.notes_seen = {4, 0, 0, 0};
  game::loop::main_loop::note_counters(ui, {4, 1, 0, 9});
  EXPECT_EQ(ui.notes_seen, (std::array<std::uint32_t, 4>{4, 1, 0, 9}));
  EXPECT_EQ(ui.notes_flash_until, (std::array<std::uint64_t, 4>{0, 5'700, 0, 5'700}));
}

TEST(MainLoop, PlanScrollClamp) {
  using game::loop::main_loop::clamp_plan_scroll;
  // A view at least as large as the map ignores the scroll and takes half the difference, (640 -
  // 800) / 2 = -80. A smaller one may pass each edge by a margin: 800 holds twelve whole 64-pixel
  // blocks, half of that is 384, and 32 is added. That lets the scroll run from -416 to 2816.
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
  using game::loop::main_loop::centre_tile;
  // The tile is (x' - y) / 96 and (x' + y) / 96: 432 / 96 gives 4 and 528 / 96 gives 5.
  auto t = centre_tile(960, 0, false);  // x' 480, y 48
  EXPECT_EQ(t.x, 4);
  EXPECT_EQ(t.y, 5);
  t = centre_tile(960, 240, true);  // y 96
  EXPECT_EQ(t.x, 4);
  EXPECT_EQ(t.y, 6);
  t = centre_tile(0, 100, false);  // (-148) / 96 rounds towards zero
  EXPECT_EQ(t.x, -1);
  EXPECT_EQ(t.y, 1);
  // The place is centred on x + y and (y - x) / 2, less half the size and a further 48 in height,
  // the same sum the sound step's tests use.
  auto r = game::loop::main_loop::listen_rect(1000, 2000, 800, 600);
  EXPECT_EQ(r.x, 3000 - 400);
  EXPECT_EQ(r.y, 500 - 300 - 48);
  EXPECT_EQ(r.w, 800);
  EXPECT_EQ(r.h, 600);
}

TEST(MainLoop, WindowTitle) {
  // Only the name after the last slash is shown. An empty path leaves its place empty, so two
  // spaces stand between the dashes.
  EXPECT_EQ(game::loop::main_loop::window_title("/home/a/saves/GAME1.SAV", 3), "Tolvane - GAME1.SAV - week 3");
  EXPECT_EQ(game::loop::main_loop::window_title("", 1), "Tolvane -  - week 1");
}

TEST(MainLoopKeys, HotKeyTable) {
  using game::loop::main_loop::KeyAct;
  using game::loop::main_loop::KeyAction;
  using game::loop::main_loop::KeyPlace;
  // The street needs both flags. With street_current alone 'F' does nothing and the down arrow
  // scrolls the plan. A place with no flag set stands for the rooftop.
  KeyPlace street{.street_current = true, .street_present = true};
  KeyPlace plan{.plan_current = true};
  KeyPlace roof{};
  KeyPlace org_plan{.organiser_open = true, .plan_current = true};
  // Keys are Windows virtual key codes, with letters and digits as their capital ASCII codes.
  // Fields left out of the wanted action are zero and are compared as well, so a stray value or
  // scroll fails the case.
  struct Case {
    std::uint32_t key;
    // The same key can mean different things by place: 'B' cuts in the street but toggles an
    // overlay on the plan. For backspace a focused text field matters only while the organiser is
    // open, where the key belongs to the typing.
    KeyPlace at;
    KeyAction want;
  } cases[] = {
      {0x21, plan, {KeyAct::pick_street}},
      {0x21, street, {}},
      {0x21, org_plan, {}},
      {0x24, plan, {KeyAct::pick_rooftop}},
      {0x24, street, {KeyAct::open_rooftop}},
      {0x24, roof, {}},
      {0x2D, org_plan, {KeyAct::switch_view}},
      {'B', street, {KeyAct::toggle_cut}},
      {'B', plan, {KeyAct::toggle_overlay, 7}},
      {'F', street, {KeyAct::flip}},
      {'F', KeyPlace{.street_current = true}, {}},
      {'F', plan, {}},
      {'H', street, {KeyAct::street_hq}},
      {'H', roof, {KeyAct::hq_centre}},
      {'O', roof, {KeyAct::o_key}},
      {'1', street, {KeyAct::lt_balloons, 1}},
      {'8', street, {KeyAct::lt_balloons, 8}},
      {'9', street, {}},
      {'3', plan, {}},
      {0x25, street, {KeyAct::street_scroll, 0, -96, 0}},
      {0x26, street, {KeyAct::street_scroll, 0, 0, -48}},
      {0x27, street, {KeyAct::street_scroll, 0, 96, 0}},
      {0x28, street, {KeyAct::street_scroll, 0, 0, 48}},
      {0x25, plan, {KeyAct::plan_scroll, 0, -32, 0}},
      {0x28, KeyPlace{.street_current = true}, {KeyAct::plan_scroll, 0, 0, 32}},
      {0x08, KeyPlace{.fan = true}, {KeyAct::speed_one}},
      {0x08, KeyPlace{.organiser_open = true, .fan = true}, {KeyAct::speed_one}},
      {0x08, KeyPlace{.organiser_open = true, .fan = true, .edit_focus = true}, {}},
      {0x08, KeyPlace{.fan = true, .edit_focus = true}, {KeyAct::speed_one}},
      {0x08, plan, {}},
      {0x0D, plan, {KeyAct::enter}},
      {'D', plan, {KeyAct::toggle_markers}},
      {'E', KeyPlace{.week_running = true}, {KeyAct::end_week}},
      {'E', plan, {}},
      {'J', plan, {KeyAct::lt_area}},
      {'L', street, {KeyAct::toggle_overlay, 1}},
      {'T', street, {KeyAct::toggle_overlay, 2}},
      {'S', street, {KeyAct::toggle_overlay, 3}},
      {'V', street, {KeyAct::toggle_overlay, 4}},
      {'C', street, {KeyAct::toggle_overlay, 5}},
      {'Y', street, {KeyAct::toggle_overlay, 8}},
      {'R', street, {KeyAct::toggle_overlay, 9}},
      {'P', plan, {KeyAct::pause}},
      {0x6B, plan, {KeyAct::speed_step, 1}},
      {0xBB, plan, {KeyAct::speed_step, 1}},
      {0xBE, plan, {KeyAct::speed_step, 1}},
      {0xDD, plan, {KeyAct::speed_step, 1}},
      {0x6D, plan, {KeyAct::speed_step, -1}},
      {0xBD, plan, {KeyAct::speed_step, -1}},
      {0xBC, plan, {KeyAct::speed_step, -1}},
      {0xDB, plan, {KeyAct::speed_step, -1}},
      {0xBA, plan, {KeyAct::next_mode}},
      {0xDE, plan, {KeyAct::next_lieutenant}},
      {'Q', plan, {}},
      {0x70, street, {}},
  };
  for (const auto& c : cases) {
    auto got = game::loop::main_loop::table_key(c.key, c.at);
    EXPECT_EQ(got, c.want) << std::hex << c.key << " got " << int(got.act) << " " << got.value;
  }
}

TEST(MainLoopKeys, ViewPickSizes) {
  EXPECT_EQ(game::loop::main_loop::street_pick_size(800, 600), (game::loop::main_loop::PickSize{26, 40}));
  EXPECT_EQ(game::loop::main_loop::street_pick_size(0, 0), (game::loop::main_loop::PickSize{0, 0}));
  // The rooftop size is 32 hundredths of the window, rounded down: 99 gives 31.68 and so 31, and
  // 50 gives 16.
  EXPECT_EQ(game::loop::main_loop::rooftop_pick_size(800, 600), (game::loop::main_loop::PickSize{256, 192}));
  EXPECT_EQ(game::loop::main_loop::rooftop_pick_size(99, 50), (game::loop::main_loop::PickSize{31, 16}));
}

TEST(MainLoopKeys, HeldListKeys) {
  using game::loop::main_loop::list_key;
  using game::loop::main_loop::ListPos;
  constexpr std::uint32_t down = 0x28, page_down = 0x22, up = 0x26, page_up = 0x21;
  // The list shows eleven rows, so with 30 rows the first shown row can be at most 19. Down and up
  // move the selection and scroll only when it leaves the shown rows. The page keys move the first
  // row by eleven and select it: from 11, page down would reach 22 and is held at 19. A list
  // shorter than a page selects its last row instead, row 7 of 8.
  struct Case {
    std::uint32_t key;
    ListPos at;
    std::int32_t rows;
    ListPos want;
  } cases[] = {
      {down, {0, 3}, 30, {0, 4}},
      {down, {0, 10}, 30, {1, 11}},    // past the last shown row: scrolls
      {down, {19, 29}, 30, {19, 29}},  // the last row stays
      {down, {0, 10}, 11, {0, 10}},
      {down, {2, 13}, 12, {1, 11}},    // scrolled too far: pulled back
      {down, {0, 0}, 0, {0, 0}},       // unknown list
      {page_down, {0, 4}, 30, {11, 11}},
      {page_down, {11, 14}, 30, {19, 19}},
      {page_down, {0, 2}, 8, {0, 7}},
      {page_down, {0, 0}, 0, {0, 0}},
      {up, {3, 3}, 30, {2, 2}},
      {up, {3, 7}, 30, {3, 6}},
      {up, {0, 0}, 30, {0, 0}},
      {page_up, {15, 20}, 30, {4, 4}},
      {page_up, {5, 9}, 30, {0, 0}},
      {0x41, {5, 9}, 30, {5, 9}},
  };
  for (const auto& c : cases) {
    auto got = list_key(c.key, c.at, c.rows);
    EXPECT_EQ(got, c.want) << std::hex << c.key << std::dec << " " << c.at.first << "," << c.at.selected << " of "
                           << c.rows << " got " << got.first << "," << got.selected;
  }
}

TEST(Headless, WeekHashIsFnv1a) {
  struct Case {
    std::string in;
    std::uint64_t want;
  } cases[] = {
      {"", 0xcbf29ce484222325ull}, {"a", 0xaf63dc4c8601ec8cull}, {"foobar", 0x85944171f73967e8ull}};
  for (const auto& c : cases) {
    // The length comes from the string, so the empty case is a span of no bytes and must return
    // the hash's starting value untouched.
    std::span<const std::uint8_t> b(reinterpret_cast<const std::uint8_t*>(c.in.data()), c.in.size());
    EXPECT_EQ(game::loop::week_hash(b), c.want) << c.in;
  }
}

TEST(Headless, ThreadCpuTimeAdvances) {
  std::uint64_t a = game::loop::thread_cpu_ns();
  // Being volatile, x must really be read and written each time round, so the compiler can't drop
  // the loop and the thread has work to be charged for.
  volatile std::uint64_t x = 0;
  for (int i = 0; i < 2'000'000; ++i) x = x + i;
  EXPECT_GT(game::loop::thread_cpu_ns(), a);
}

}  // namespace

namespace {

TEST(MainLoopStart, AutosaveIsOffOnlyForAPictureRunWithoutTheSwitch) {
  struct Case {
    std::vector<std::string> args;
    bool on;
  };
  // The switch wins on either side of the picture option, so the whole list has to be searched
  // before deciding. A picture option at the very end has no file name and doesn't count as a
  // picture run.
  const Case cases[] = {
      {{"tolvane"}, true},
      {{"tolvane", "--save", "a.sav"}, true},
      {{"tolvane", "--png", "out.png"}, false},
      {{"tolvane", "--png", "out.png", "--autosave"}, true},
      {{"tolvane", "--autosave", "--png", "out.png"}, true},
      {{"tolvane", "--save", "a.sav", "--png"}, true},  // no value follows
  };
  for (const Case& c : cases) EXPECT_EQ(game::loop::main_loop::autosave_on(c.args), c.on) << c.args.back();
}

}  // namespace
