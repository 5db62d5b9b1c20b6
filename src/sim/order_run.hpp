#pragma once
// Start of a lieutenant's week.
#include "sim/switch.hpp"

namespace sim::order_run {

// The leader pick correction.
inline Switch FIX_GA27;
inline void set_fix_ga27(bool on) { FIX_GA27.set(on); }
inline bool fix_ga27() { return FIX_GA27.on(); }

}  // namespace sim::order_run
