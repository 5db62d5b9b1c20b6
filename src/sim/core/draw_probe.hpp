#pragma once
// Probe points of the weekly turn, the tick and the computer gangs'
// planning: per thread, a list of (tag, object, generator state) and free
// notes, recorded only after `start` / `start_notes` on that thread.
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sim/core/rng.hpp"

namespace sim::core::draw_probe {

// Set by start and start_notes, never cleared.
inline std::atomic<bool> EVER_ON{false};

struct Probe {
  std::uint32_t tag = 0;
  std::uint32_t id = 0;
  std::uint32_t rng = 0;
  bool operator==(const Probe&) const = default;
};

namespace detail {
inline std::optional<std::vector<Probe>>& log() {
  thread_local std::optional<std::vector<Probe>> v;
  return v;
}
inline std::optional<std::vector<std::string>>& notes() {
  thread_local std::optional<std::vector<std::string>> v;
  return v;
}
// mark and mark_with_serial once a probe or a draw trace is on.
void mark_on(std::uint32_t tag, std::uint32_t id, std::uint32_t rng_state);
void mark_with_serial_on(std::uint32_t tag, std::uint32_t id, std::uint32_t rng_state, std::uint32_t order_serial);
// Whether a probe has anything to do: a draw trace open or probes ever started.
inline bool any_on() {
  return rng::draw_trace_active() || EVER_ON.load(std::memory_order_relaxed);
}
}  // namespace detail

void start();
std::optional<std::vector<Probe>> take();
inline void mark(std::uint32_t tag, std::uint32_t id, std::uint32_t rng_state) {
  if (detail::any_on()) [[unlikely]]
    detail::mark_on(tag, id, rng_state);
}
// Also notes the order serial when notes are on.
inline void mark_with_serial(std::uint32_t tag, std::uint32_t id, std::uint32_t rng_state,
                             std::uint32_t order_serial) {
  if (detail::any_on()) [[unlikely]]
    detail::mark_with_serial_on(tag, id, rng_state, order_serial);
}

void start_notes();
std::optional<std::vector<std::string>> take_notes();
inline bool notes_on() { return EVER_ON.load(std::memory_order_relaxed) && detail::notes().has_value(); }
// Builds the text and keeps it only while notes are on.
template <class Build>
void note(Build&& build) {
  if (notes_on()) detail::notes()->push_back(std::forward<Build>(build)());
}

}  // namespace sim::core::draw_probe
