#pragma once
// The captives' week.
#include "sim/switch.hpp"

namespace sim::captive_week {

inline Switch FIX_GZ1;
inline void set_fix_gz1(bool on) { FIX_GZ1.set(on); }
inline bool fix_gz1() { return FIX_GZ1.on(); }

}  // namespace sim::captive_week
