#pragma once
// People riding in cars.
#include <vector>

#include "sim/switch.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::car_riders {

inline Switch FIX_QZ7;
inline void set_fix_qz7(bool on) { FIX_QZ7.set(on); }
inline bool fix_qz7() { return FIX_QZ7.on(); }

// The people riding in a vehicle, by their places in its rider list.
std::vector<world::object::ObjId> passengers(const world::World& w, world::object::ObjId vehicle);

}  // namespace sim::car_riders
