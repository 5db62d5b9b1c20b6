#pragma once
// Writing the world back into save records.
#include "sim/switch.hpp"

namespace sim::world::save_out {

inline Switch FIX_GZ3;
inline void set_fix_gz3(bool on) { FIX_GZ3.set(on); }
inline bool fix_gz3() { return FIX_GZ3.on(); }

}  // namespace sim::world::save_out
