#pragma once
// Issuing orders.
#include "sim/switch.hpp"

namespace sim::order_issue {

// Several lawyer jobs at once.
inline Switch LAWYER_MULTI;
inline void set_lawyer_multi(bool on) { LAWYER_MULTI.set(on); }
inline bool lawyer_multi() { return LAWYER_MULTI.on(); }

}  // namespace sim::order_issue
