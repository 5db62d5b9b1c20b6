#pragma once
// The computer gangs' turn.
#include "sim/core/switch.hpp"

namespace sim::ai::gang_ai_turn {

inline core::Switch FIX_GA26;
inline void set_fix_ga26(bool on) { FIX_GA26.set(on); }
inline bool fix_ga26() { return FIX_GA26.on(); }

}  // namespace sim::ai::gang_ai_turn
