#pragma once
// Draw probes at an object of the world: the object is named by its game id.
#include <cstdint>

#include "sim/core/draw_probe.hpp"
#include "sim/core/rng.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}  // namespace sim::world

namespace sim::world::probes {

// The object's game id, 0 for a dead slot or a record without one.
std::uint32_t probe_id(const World& w, object::ObjId id);
// mark_obj with probes or a draw trace on.
void mark_obj_on(std::uint32_t tag, const World& w, object::ObjId id);
// A probe point at the object, with the generator state and order serial.
inline void mark_obj(std::uint32_t tag, const World& w, object::ObjId id) {
  if (core::draw_probe::detail::any_on()) [[unlikely]]
    mark_obj_on(tag, w, id);
}
// trace_obj with a draw trace open.
void trace_obj_on(const World& w, object::ObjId id);
// Names the object in the draw trace.
inline void trace_obj(const World& w, object::ObjId id) {
  if (core::rng::draw_trace_active()) [[unlikely]]
    trace_obj_on(w, id);
}

}  // namespace sim::world::probes
