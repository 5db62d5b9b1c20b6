#pragma once
// The election race of the week.
#include "sim/switch.hpp"

namespace sim::election_week {

inline Switch FIX_GL4;
inline void set_fix_gl4(bool on) { FIX_GL4.set(on); }
inline bool fix_gl4() { return FIX_GL4.on(); }

}  // namespace sim::election_week
