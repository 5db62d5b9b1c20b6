#pragma once
// The election race of the week.
#include "sim/core/switch.hpp"

namespace sim::law::election_week {

inline core::Switch FIX_GL4;
inline void set_fix_gl4(bool on) { FIX_GL4.set(on); }
inline bool fix_gl4() { return FIX_GL4.on(); }

}  // namespace sim::law::election_week
