#pragma once
// People riding in cars.
#include "sim/switch.hpp"

namespace sim::car_riders {

inline Switch FIX_QZ7;
inline void set_fix_qz7(bool on) { FIX_QZ7.set(on); }
inline bool fix_qz7() { return FIX_QZ7.on(); }

}  // namespace sim::car_riders
