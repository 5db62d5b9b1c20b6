/*
 * Brackets each weekly call between a WeekMarks snapshot of the tick's markers and week_after,
 * which gets that snapshot back once the call has worked on the world. Starting a week and ending
 * one hold the snapshot in a local, while stepwise processing leaves it in the caller's carry from
 * step 0 to the last step.
 */
#include "sim/week/week_turn.hpp"

#include "sim/lifecycle/fix_refs_people.hpp"
#include "sim/people/gang_ticks.hpp"
#include "sim/week/pair_trace.hpp"
#include "sim/week/turn.hpp"
#include "sim/people/tick_state.hpp"
#include "sim/lifecycle/save_out.hpp"
#include "sim/world/world.hpp"

namespace sim::week::week_turn {

using combat::arrest_marker::WeekMarks;

std::uint32_t processing_steps(const world::World& w) { return week::week_processing_steps(w); }

orders::order_run::Started start_week(world::World& w, people::TickState& tick, world::object::ObjId lieutenant) {
  const WeekMarks before = WeekMarks::of(tick.markers, w);
  std::uint16_t serial = w.order_serial;
  orders::order_run::Started started = orders::order_run::start_week_with(w, lieutenant, serial);
  w.order_serial = serial;
  tick.markers.week_after(w, before);
  return started;
}

std::pair<week::WeekReport, bool> week_processing_step(world::World& w, people::TickState& tick, const RunStep& run_step,
                                                       std::uint32_t step, Carry& carry) {
  // Step 0 replaces whatever the carry held; a run begun at a later step with an empty carry never
  // reaches the hook.
  if (step == 0) carry = WeekMarks::of(tick.markers, w);
  auto result = run_step(w, step);
  if (!result.second || step + 1 == processing_steps(w)) {
    // Emptying the carry lets one snapshot reach the hook only once, even if another step is
    // called afterwards.
    Carry taken = std::exchange(carry, std::nullopt);
    if (taken) tick.markers.week_after(w, *taken);
  }
  return result;
}

week::WeekReport end_week_with_ending(world::World& w, people::TickState& tick, const RunWeek& run_week) {
  pair_trace::PairTrace trace(w);
  tick.clock.half = 0;
  lifecycle::save_out::sync_tick_map(w, tick);
  trace.stage(w, "sync_tick_map");
  (void)lifecycle::fix_refs_people::gangster_msgs_week_fix(w, tick.markers.gangster_msgs);
  trace.stage(w, "gangster_msgs_week_fix");
  // Taken after the message fix and before run_week, so the snapshot holds the markers as the turn
  // finds them.
  const WeekMarks before = WeekMarks::of(tick.markers, w);
  trace.stage(w, "week_before");
  week::WeekReport report = run_week(w);
  trace.stage(w, "run_week");
  (void)lifecycle::fix_refs_people::gangster_msgs_week_free(std::exchange(w.message_releases, {}),
                                                          tick.markers.gangster_msgs);
  tick.markers.week_after(w, before);
  trace.stage(w, "week_after");
  tick.markers.week_cleanup();
  trace.stage(w, "week_cleanup");
  lifecycle::save_out::apply_week_marks(w);
  lifecycle::save_out::world_flags_into_map(w, tick);
  trace.stage(w, "flush_week_marks");
  return report;
}

}  // namespace sim::week::week_turn
