#pragma once
// Issuing orders.
#include "sim/core/switch.hpp"

namespace sim::orders::order_issue {

// Several lawyer jobs at once.
inline core::Switch LAWYER_MULTI;
inline void set_lawyer_multi(bool on) { LAWYER_MULTI.set(on); }
inline bool lawyer_multi() { return LAWYER_MULTI.on(); }

}  // namespace sim::orders::order_issue
