#pragma once
// Steps of a new city.
#include "sim/core/switch.hpp"

namespace sim::city_gen::new_city::steps {

inline core::Switch FIX_NC2;
inline void set_fix_nc2(bool on) { FIX_NC2.set(on); }
inline bool fix_nc2() { return FIX_NC2.on(); }

}  // namespace sim::city_gen::new_city::steps
