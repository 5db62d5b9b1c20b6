#pragma once
// Per-gang difficulty.
#include "sim/core/switch.hpp"

namespace sim::gangs::gang_difficulty {

// The rule is on: a saved game's difficulty records are read back.
inline core::Switch ENABLED;
inline void set_enabled(bool on) { ENABLED.set(on); }
inline bool enabled() { return ENABLED.on(); }

}  // namespace sim::gangs::gang_difficulty
