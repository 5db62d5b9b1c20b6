#pragma once
// The computer gangs' turn.
#include <cstdint>

#include "sim/core/switch.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::ai::gang_ai_turn {

inline core::Switch FIX_GA26;
inline void set_fix_ga26(bool on) { FIX_GA26.set(on); }
inline bool fix_ga26() { return FIX_GA26.on(); }

// Turns every lieutenant of "t1f_a" and then "t1f_b" back into a hood of
// the pool and clears the pool's routes; the number turned.
std::uint32_t dissolve_lieutenants(world::World& world, world::object::ObjId gang);

// Takes a recruit candidate off his list; one who names no gang becomes free.
void drop_candidate(world::World& world, world::object::ObjId person);
// Drops every candidate of the gang's "any" list; their number.
std::uint32_t release_candidates(world::World& world, world::object::ObjId gang);

}  // namespace sim::ai::gang_ai_turn
