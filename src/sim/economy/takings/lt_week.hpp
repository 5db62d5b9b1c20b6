#pragma once
// The lieutenants' weekly takings.
#include "sim/core/switch.hpp"

namespace sim::economy::takings::lt_week {

inline core::Switch FIX_GW10;
inline void set_fix_gw10(bool on) { FIX_GW10.set(on); }
inline bool fix_gw10() { return FIX_GW10.on(); }

}  // namespace sim::economy::takings::lt_week
