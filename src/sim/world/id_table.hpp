#pragma once
// The identifier index's self-check switch.
#include "sim/env_switch.hpp"

namespace sim::world {

// QZ_IDX_VERIFY: the identifier index and the T1F list are checked against a
// full rebuild.
inline constinit EnvCell IDX_VERIFY{"QZ_IDX_VERIFY", EnvRule::SetNotZero};
inline bool idx_verify() { return IDX_VERIFY.on(); }

}  // namespace sim::world
