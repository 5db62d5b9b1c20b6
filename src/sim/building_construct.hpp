#pragma once
// Building construction.
#include "sim/switch.hpp"

namespace sim::building_construct {

// The dock cover correction.
inline Switch FIX_QZ4;
inline void set_fix_dock_cover(bool on) { FIX_QZ4.set(on); }
inline bool fix_dock_cover() { return FIX_QZ4.on(); }

// The inner position correction.
inline Switch FIX_QZ5;
inline void set_fix_inner_pos(bool on) { FIX_QZ5.set(on); }
inline bool fix_inner_pos() { return FIX_QZ5.on(); }

}  // namespace sim::building_construct
