#pragma once
// The computer gangs' turn options: the twenty fault switches of their
// planning, in the order the turn hands them on (off: the played game).
#include "sim/week/options.hpp"

namespace sim::ai {

using TurnOptions = week::PlanningFlags;

}  // namespace sim::ai
