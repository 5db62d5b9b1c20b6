/*
 * Keeps per-thread logs of probes and notes, each open from its start until its take. A
 * process-wide flag, once raised, lets marks through, and the thread's own optional then decides
 * whether anything is stored. A mark also labels an open draw trace with its object, whether or
 * not a log is open.
 */
#include "sim/core/draw_probe.hpp"

#include <utility>

#include "base/text.hpp"

namespace sim::core::draw_probe {

namespace {
bool ever_on() { return EVER_ON.load(std::memory_order_relaxed); }
}  // namespace

void start() {
  EVER_ON.store(true, std::memory_order_relaxed);
  detail::log().emplace();
}

// Moves the log out and closes it; nullopt means it was never started, an empty list that nothing
// was marked.
std::optional<std::vector<Probe>> take() { return std::exchange(detail::log(), std::nullopt); }

void detail::mark_on(std::uint32_t tag, std::uint32_t id, std::uint32_t rng_state) {
  if (rng::draw_trace_active()) rng::draw_trace_set_object(id);
  if (ever_on())
    if (auto& log = detail::log()) log->push_back(Probe{tag, id, rng_state});
}

void detail::mark_with_serial_on(std::uint32_t tag, std::uint32_t id, std::uint32_t rng_state,
                                 std::uint32_t order_serial) {
  if (rng::draw_trace_active()) rng::draw_trace_set_object(id);
  if (!ever_on()) return;
  if (auto& log = detail::log()) log->push_back(Probe{tag, id, rng_state});
  if (auto& notes = detail::notes())
    notes->push_back(base::cat("QS ", base::hex(tag), " ", base::hex(id), " ", base::hex(order_serial)));
}

void start_notes() {
  EVER_ON.store(true, std::memory_order_relaxed);
  detail::notes().emplace();
}

std::optional<std::vector<std::string>> take_notes() { return std::exchange(detail::notes(), std::nullopt); }

}  // namespace sim::core::draw_probe
