#pragma once
// Election vote shares.
#include "sim/core/switch.hpp"

namespace sim::law::election_shares {

inline core::Switch FIX_QZ13;
inline void set_fix_qz13(bool on) { FIX_QZ13.set(on); }
inline bool fix_qz13() { return FIX_QZ13.on(); }

}  // namespace sim::law::election_shares
