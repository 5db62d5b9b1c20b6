#pragma once
// Draw probes at an object of the world: the object is named by its game id.
#include <cstdint>

#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}  // namespace sim::world

namespace sim::world::probes {

// The object's game id, 0 for a dead slot or a record without one.
std::uint32_t probe_id(const World& w, object::ObjId id);
// A probe point at the object, with the generator state and order serial.
void mark_obj(std::uint32_t tag, const World& w, object::ObjId id);
// Names the object in the draw trace.
void trace_obj(const World& w, object::ObjId id);

}  // namespace sim::world::probes
