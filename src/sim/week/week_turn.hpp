#pragma once
// The street week's side of the code that runs between weeks: each entry
// wraps one weekly call between a snapshot of the tick's markers and the
// markers' week hook; the end of the week also writes the week's marks back
// into the world.
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include "sim/orders/order_run.hpp"
#include "sim/combat/arrest_marker.hpp"
#include "sim/week/report.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}
namespace sim::people {
struct TickState;
}

namespace sim::week::week_turn {

// The weekly turn as the caller runs it, with its own weekly arguments and
// ending.
using RunWeek = std::function<week::WeekReport(world::World&)>;
// One weekly processing step: its report and whether processing goes on.
using RunStep = std::function<std::pair<week::WeekReport, bool>(world::World&, std::uint32_t)>;

// The markers' snapshot, carried by the caller between processing steps.
using Carry = std::optional<combat::arrest_marker::WeekMarks>;

// Starts the week of one lieutenant (from the organiser's orders page).
orders::order_run::Started start_week(world::World& world, people::TickState& tick, world::object::ObjId lieutenant);

// Step `step` of the weekly processing; the markers' hook runs after the
// last step, or at once when a step reports that processing stops.
std::pair<week::WeekReport, bool> week_processing_step(world::World& world, people::TickState& tick,
                                                       const RunStep& run_step, std::uint32_t step, Carry& carry);

// The end of the street week: the weekly turn between the tick's write-backs
// and the markers' hooks.
week::WeekReport end_week_with_ending(world::World& world, people::TickState& tick, const RunWeek& run_week);

// The number of weekly processing steps: twice the gang slot width.
std::uint32_t processing_steps(const world::World& world);

}  // namespace sim::week::week_turn
