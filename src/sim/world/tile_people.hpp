#pragma once
// Per-tile people lists.
#include "sim/switch.hpp"

namespace sim::world::tile_people {

// Stale lists.
inline Switch FIX_QZ11;
inline void set_fix_qz11(bool on) { FIX_QZ11.set(on); }
inline bool fix_qz11() { return FIX_QZ11.on(); }

}  // namespace sim::world::tile_people
