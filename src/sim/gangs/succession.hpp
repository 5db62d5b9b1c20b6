#pragma once
// Succession of gang leaders.
#include "sim/core/switch.hpp"

namespace sim::gangs::succession {

inline core::Switch FIX_QZ1;
inline void set_fix_qz1(bool on) { FIX_QZ1.set(on); }
inline bool fix_qz1() { return FIX_QZ1.on(); }

// The successor's plans.
inline core::Switch FIX_QZ9;
inline void set_fix_qz9(bool on) { FIX_QZ9.set(on); }
inline bool fix_qz9() { return FIX_QZ9.on(); }

}  // namespace sim::gangs::succession
