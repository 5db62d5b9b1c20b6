#pragma once
// The lieutenants' weekly takings.
#include "sim/switch.hpp"

namespace sim::takings::lt_week {

inline Switch FIX_GW10;
inline void set_fix_gw10(bool on) { FIX_GW10.set(on); }
inline bool fix_gw10() { return FIX_GW10.on(); }

}  // namespace sim::takings::lt_week
