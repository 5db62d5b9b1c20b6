#pragma once
// The computer gangs' turn.
#include "sim/switch.hpp"

namespace sim::gang_ai_turn {

inline Switch FIX_GA26;
inline void set_fix_ga26(bool on) { FIX_GA26.set(on); }
inline bool fix_ga26() { return FIX_GA26.on(); }

}  // namespace sim::gang_ai_turn
