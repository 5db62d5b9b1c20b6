#pragma once
// Steps of a new city.
#include "sim/switch.hpp"

namespace sim::new_city::steps {

inline Switch FIX_NC2;
inline void set_fix_nc2(bool on) { FIX_NC2.set(on); }
inline bool fix_nc2() { return FIX_NC2.on(); }

}  // namespace sim::new_city::steps
