#include "sim/core/draw_probe.hpp"

#include "base/text.hpp"

namespace sim::core::draw_probe {

namespace {
bool ever_on() { return EVER_ON.load(std::memory_order_relaxed); }

// The object's game id, 0 for a dead slot or a record without one.
std::uint32_t probe_id(const world::World& w, world::ObjId id) {
  if (w.is_dead(id)) return 0;
  return w.obj(id).data.game_id().value_or(0);
}
}  // namespace

void start() {
  EVER_ON.store(true, std::memory_order_relaxed);
  detail::log().emplace();
}

std::optional<std::vector<Probe>> take() { return std::exchange(detail::log(), std::nullopt); }

void mark(std::uint32_t tag, std::uint32_t id, std::uint32_t rng_state) {
  if (rng::draw_trace_active()) rng::draw_trace_set_object(id);
  if (ever_on())
    if (auto& log = detail::log()) log->push_back(Probe{tag, id, rng_state});
}

void mark_obj(std::uint32_t tag, const world::World& w, world::ObjId id) {
  bool trace = rng::draw_trace_active();
  if (!ever_on() && !trace) return;
  std::uint32_t gid = probe_id(w, id);
  if (trace) rng::draw_trace_set_object(gid);
  if (!ever_on()) return;
  if (auto& log = detail::log()) log->push_back(Probe{tag, gid, w.rng.state});
  if (auto& notes = detail::notes())
    notes->push_back(base::cat("QS ", base::hex(tag), " ", base::hex(gid), " ", base::hex(w.order_serial)));
}

void trace_obj(const world::World& w, world::ObjId id) {
  if (rng::draw_trace_active()) rng::draw_trace_set_object(probe_id(w, id));
}

void start_notes() {
  EVER_ON.store(true, std::memory_order_relaxed);
  detail::notes().emplace();
}

std::optional<std::vector<std::string>> take_notes() { return std::exchange(detail::notes(), std::nullopt); }

}  // namespace sim::core::draw_probe
