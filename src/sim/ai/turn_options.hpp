#pragma once
// The computer gangs' turn options: the twenty fault switches of their
// planning, in the order the turn hands them on (off: the played game).
#include "sim/world/week_options.hpp"

namespace sim::ai {

using TurnOptions = world::PlanningFlags;

}  // namespace sim::ai
