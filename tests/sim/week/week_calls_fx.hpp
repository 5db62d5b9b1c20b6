/*
 * Replaces the week seam's calls with lambdas that only append text to one shared list, so a test
 * can compare the order of the calls, and some of their arguments, with what it expects.
 */
#pragma once
// The week seam's calls as doubles that record their order.
#include <string>
#include <vector>

#include "base/text.hpp"
#include "sim/tick/run/tick_state.hpp"
#include "sim/week/week_turn.hpp"
#include "sim/world/world.hpp"

namespace week_fx {

// One list per thread, which nothing here empties: entries from an earlier test stay until the
// caller clears them.
inline thread_local std::vector<std::string> seen;

// Starting a week adds 5 to the order serial.
inline sim::week::week_turn::WeekCalls doubles() {
  using sim::combat::arrest_marker::Markers;
  using sim::combat::arrest_marker::WeekMarks;
  using sim::world::World;
  using sim::world::object::ObjId;
  sim::week::week_turn::WeekCalls c;
  c.start_week_with = [](World&, ObjId lt, std::uint16_t& serial) {
    // Noted before the addition: a serial of 40 is recorded as 40 and handed back through the
    // reference as 45.
    seen.push_back(base::cat("start ", lt, " serial ", serial));
    serial = static_cast<std::uint16_t>(serial + 5);
    return sim::orders::order_run::Started{};
  };
  c.week_after = [](Markers&, World&, const WeekMarks& m) { seen.push_back(base::cat("week_after ", m.pairs.size())); };
  c.week_cleanup = [](Markers&) { seen.push_back("week_cleanup"); };
  c.sync_tick_map = [](World&, const sim::tick::run::TickState&) { seen.push_back("sync_tick_map"); };
  c.msgs_week_fix = [](const World&, Markers&) { seen.push_back("msgs_fix"); };
  c.msgs_week_free = [](const std::vector<ObjId>& ids, Markers&) { seen.push_back(base::cat("msgs_free ", ids.size())); };
  c.apply_week_marks = [](World&) { seen.push_back("apply_week_marks"); };
  c.world_flags_into_map = [](const World&, sim::tick::run::TickState&) { seen.push_back("flags_into_map"); };
  return c;
}

}  // namespace week_fx
