#pragma once
// The captives' week.
#include "sim/core/switch.hpp"

namespace sim::law::captive_week {

inline core::Switch FIX_GZ1;
inline void set_fix_gz1(bool on) { FIX_GZ1.set(on); }
inline bool fix_gz1() { return FIX_GZ1.on(); }

}  // namespace sim::law::captive_week
