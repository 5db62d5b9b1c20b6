#include "sim/world/probes.hpp"

#include "sim/core/draw_probe.hpp"
#include "sim/core/rng.hpp"
#include "sim/world/world.hpp"

namespace sim::world::probes {

std::uint32_t probe_id(const World& w, object::ObjId id) {
  if (w.is_dead(id)) return 0;
  return w.obj(id).data.game_id().value_or(0);
}

void mark_obj(std::uint32_t tag, const World& w, object::ObjId id) {
  if (!core::draw_probe::EVER_ON.load(std::memory_order_relaxed) && !core::rng::draw_trace_active()) return;
  core::draw_probe::mark_with_serial(tag, probe_id(w, id), w.rng.state, w.order_serial);
}

void trace_obj(const World& w, object::ObjId id) {
  if (core::rng::draw_trace_active()) core::rng::draw_trace_set_object(probe_id(w, id));
}

}  // namespace sim::world::probes
