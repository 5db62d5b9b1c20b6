#pragma once
// The police week.
#include "sim/switch.hpp"

namespace sim::police_week {

inline Switch FIX_QZ10;
inline void set_fix_qz10(bool on) { FIX_QZ10.set(on); }
inline bool fix_qz10() { return FIX_QZ10.on(); }

}  // namespace sim::police_week
