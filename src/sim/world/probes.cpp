/*
 * Passes an object's game id to the draw probes and the draw trace in place of its slot number,
 * reading the world without changing it.
 */
#include "sim/world/probes.hpp"

#include "sim/core/draw_probe.hpp"
#include "sim/core/rng.hpp"
#include "sim/world/world.hpp"

namespace sim::world::probes {

std::uint32_t probe_id(const World& w, object::ObjId id) {
  if (w.is_dead(id)) return 0;
  return w.obj(id).data.game_id().value_or(0);
}

void mark_obj_on(std::uint32_t tag, const World& w, object::ObjId id) {
  core::draw_probe::mark_with_serial(tag, probe_id(w, id), w.rng.state, w.order_serial);
}

void trace_obj_on(const World& w, object::ObjId id) { core::rng::draw_trace_set_object(probe_id(w, id)); }

}  // namespace sim::world::probes
