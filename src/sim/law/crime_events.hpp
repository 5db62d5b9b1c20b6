#pragma once
// Crime events.
#include "sim/core/switch.hpp"

namespace sim::law::crime_events {

inline core::Switch FIX_GP8;
inline void set_fix_gp8(bool on) { FIX_GP8.set(on); }
inline bool fix_gp8() { return FIX_GP8.on(); }

}  // namespace sim::law::crime_events
