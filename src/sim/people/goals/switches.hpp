#pragma once
// Switches of the goal engine.
#include "sim/core/switch.hpp"

namespace sim::people::goals {

inline core::Switch FIX_GM3;
inline void set_fix_gm3(bool on) { FIX_GM3.set(on); }
inline bool fix_gm3() { return FIX_GM3.on(); }

}  // namespace sim::people::goals
