#pragma once
// The simulation's traces to standard error, each an environment variable
// read at every use.
#include "sim/core/env_switch.hpp"

namespace sim::core::traces {

// Lawyers' bribe lists and the week's pair records as they change.
inline constexpr EnvNow PAIRS{"WF_TRACE_PAIRS", EnvRule::Present};
// Pool cars placed at the week's end.
inline constexpr EnvNow VEHICLE{"WF_TRACE_VEHICLE", EnvRule::Present};
// Parking searches; the same variable, off for "0" or an empty value.
inline constexpr EnvNow PARKING{"WF_TRACE_VEHICLE", EnvRule::SetNotZero};
// Goods trucks and police cars made.
inline constexpr EnvNow CARS{"NG_TRACE_CARS", EnvRule::Present};
// The week's tile marks written back into the city.
inline constexpr EnvNow WEEKMARKS{"NG_TRACE_WEEKMARKS", EnvRule::Present};

}  // namespace sim::core::traces
