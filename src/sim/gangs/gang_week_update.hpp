#pragma once
// The gangs' weekly update.
#include "sim/core/switch.hpp"

namespace sim::gangs::gang_week_update {

inline core::Switch FIX_GL6;
inline void set_fix_gl6(bool on) { FIX_GL6.set(on); }
inline bool fix_gl6() { return FIX_GL6.on(); }

}  // namespace sim::gangs::gang_week_update
