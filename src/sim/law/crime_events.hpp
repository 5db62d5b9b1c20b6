#pragma once
// Crime events.
#include "sim/switch.hpp"

namespace sim::crime_events {

inline Switch FIX_GP8;
inline void set_fix_gp8(bool on) { FIX_GP8.set(on); }
inline bool fix_gp8() { return FIX_GP8.on(); }

}  // namespace sim::crime_events
