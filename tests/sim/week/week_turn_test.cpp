#include "sim/week/week_turn.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text.hpp"
#include "sim/tick/run/tick_state.hpp"
#include "sim/week/week_calls_fx.hpp"
#include "sim/world/world.hpp"

namespace {

namespace wt = sim::week::week_turn;
using sim::world::World;

using week_fx::doubles;
using week_fx::seen;

World with_slots(std::size_t n) {
  World w;
  w.gang_slots.resize(n);
  return w;
}

TEST(WeekTurn, ProcessingStepsByGangSlots) {
  for (auto [slots, steps] : {std::pair<std::size_t, std::uint32_t>{0, 8}, {1, 8}, {2, 4}, {3, 6}, {4, 8}, {6, 12},
                              {8, 16}, {9, 16}}) {
    const World w = with_slots(slots);
    EXPECT_EQ(wt::processing_steps(w), steps) << slots;
  }
}

// The markers' hook runs once, after the last step or the first that stops.
TEST(WeekTurn, HookAfterTheLastStep) {
  struct Case {
    std::size_t slots;
    std::uint32_t stop_at;  // the step that reports false; beyond the steps for none
    std::vector<std::uint32_t> hook_after;
  };
  for (const Case& c : {Case{1, 99, {7}}, Case{3, 99, {5}}, Case{8, 99, {15}}, Case{3, 2, {2}}}) {
    World w = with_slots(c.slots);
    auto tick = sim::tick::run::TickState::make(w);
    tick.markers.person_marker = {{4, 0}, {9, 1}};
    wt::Carry carry;
    std::vector<std::uint32_t> hooked;
    const auto calls = doubles();
    for (std::uint32_t i = 0; i < wt::processing_steps(w); ++i) {
      seen.clear();
      auto [report, goes_on] = wt::week_processing_step(
          w, tick, [&](World&, std::uint32_t s) { return std::pair{sim::week::WeekReport{}, s != c.stop_at}; }, i,
          carry, calls);
      if (!seen.empty()) {
        EXPECT_EQ(seen, (std::vector<std::string>{"week_after 2"}));
        hooked.push_back(i);
      }
      EXPECT_EQ(goes_on, i != c.stop_at);
    }
    EXPECT_EQ(hooked, c.hook_after) << c.slots;
    EXPECT_FALSE(carry);
  }
}

TEST(WeekTurn, EndOfWeekCallOrder) {
  World w = with_slots(4);
  w.message_releases = {3, 5};
  auto tick = sim::tick::run::TickState::make(w);
  tick.clock.half = 1;
  seen.clear();
  testing::internal::CaptureStderr();
  const auto report = wt::end_week_with_ending(
      w, tick,
      [](World&) {
        seen.push_back("run_week");
        return sim::week::WeekReport{.entries = {{std::nullopt, sim::week::PhaseStatus::Done, "", "step", 0, 3}}, .game_end = {}};
      },
      doubles());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(seen, (std::vector<std::string>{"sync_tick_map", "msgs_fix", "run_week", "msgs_free 2", "week_after 0",
                                            "week_cleanup", "apply_week_marks", "flags_into_map"}));
  EXPECT_EQ(report.entries.size(), 1u);
  EXPECT_EQ(tick.clock.half, 0);
  EXPECT_TRUE(w.message_releases.empty());
}

TEST(WeekTurn, StartWeekCarriesTheSerial) {
  World w = with_slots(4);
  w.order_serial = 40;
  auto tick = sim::tick::run::TickState::make(w);
  seen.clear();
  wt::start_week(w, tick, 7, doubles());
  EXPECT_EQ(seen, (std::vector<std::string>{"start 7 serial 40", "week_after 0"}));
  EXPECT_EQ(w.order_serial, 45);
}

}  // namespace
