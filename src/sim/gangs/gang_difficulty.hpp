#pragma once
// Per-gang difficulty.
#include "sim/switch.hpp"

namespace sim::gang_difficulty {

// The rule is on: a saved game's difficulty records are read back.
inline Switch ENABLED;
inline void set_enabled(bool on) { ENABLED.set(on); }
inline bool enabled() { return ENABLED.on(); }

}  // namespace sim::gang_difficulty
