#pragma once
// The gangs' weekly update.
#include "sim/switch.hpp"

namespace sim::gang_week_update {

inline Switch FIX_GL6;
inline void set_fix_gl6(bool on) { FIX_GL6.set(on); }
inline bool fix_gl6() { return FIX_GL6.on(); }

}  // namespace sim::gang_week_update
