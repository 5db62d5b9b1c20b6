#pragma once
// Roster actions.
#include "sim/switch.hpp"

namespace sim::actions {

inline Switch FIX_GW12;
inline void set_fix_gw12(bool on) { FIX_GW12.set(on); }
inline bool fix_gw12() { return FIX_GW12.on(); }

}  // namespace sim::actions
