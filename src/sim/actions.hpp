#pragma once
// Roster actions.
#include "sim/switch.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::actions {

inline Switch FIX_GW12;
inline void set_fix_gw12(bool on) { FIX_GW12.set(on); }
inline bool fix_gw12() { return FIX_GW12.on(); }

// Takes the member out of the list his owner field names and off the free
// people's rows.
void detach(world::World& world, world::object::ObjId member);

}  // namespace sim::actions
