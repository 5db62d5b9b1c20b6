#pragma once
// Switches of the route search.
#include "sim/core/switch.hpp"

namespace sim::map::path {

inline core::Switch FIX_GM2;
inline void set_fix_gm2(bool on) { FIX_GM2.set(on); }
inline bool fix_gm2() { return FIX_GM2.on(); }

}  // namespace sim::map::path
