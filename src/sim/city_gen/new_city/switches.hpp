#pragma once
// Switches of the new city.
#include "sim/core/switch.hpp"

namespace sim::city_gen::new_city {

inline core::Switch FIX_NC1;
inline void set_fix_nc1(bool on) { FIX_NC1.set(on); }
inline bool fix_nc1() { return FIX_NC1.on(); }

}  // namespace sim::city_gen::new_city
