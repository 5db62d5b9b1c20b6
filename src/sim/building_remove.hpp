#pragma once
// Removal of buildings.
#include "sim/switch.hpp"

namespace sim::building_remove {

inline Switch FIX_QZ12;
inline void set_fix_qz12(bool on) { FIX_QZ12.set(on); }
inline bool fix_qz12() { return FIX_QZ12.on(); }

}  // namespace sim::building_remove
