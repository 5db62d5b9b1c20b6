#pragma once
// The stall monitor: every step that waits has a bound counted in ticks or
// frames, never in wall time, so that a run stops the same way under any
// build. Past the bound the step fails with "stalled: STEP at line N
// (waiting for ...)".
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "game/loop/playscript/script.hpp"
#include "sim/world/clock.hpp"

namespace game::loop::playscript {

inline constexpr std::uint64_t GLIDE_STEPS = 1000;
inline constexpr std::uint64_t ORGANISER_FRAMES = 600;

struct Bound {
  std::uint64_t limit = 0;   // advances allowed before the wait counts as stalled
  std::string_view unit;     // "ticks", "steps" or "frames"
  std::string_view waiting;  // what the step waits for
};

// The ticks the clock's week takes at its speed, from its start.
std::uint64_t week_ticks(const sim::world::Clock& c);
// A week (or ticks run into its end): twice the week's ticks.
Bound week_bound(const sim::world::Clock& c);
// The street view's glide settling.
Bound glide_bound();
// The organiser's pending update, and a pick that waits on it.
Bound organiser_bound();

// "stalled: STEP at line N (waiting for WHAT, past LIMIT UNIT)".
std::string stalled(const Step& step, const Bound& b);

// Advances until `done`, asked before every advance; the advances taken, or
// the stalled text once `b.limit` of them did not get there.
template <class Done, class Advance>
std::expected<std::uint64_t, std::string> wait_for(const Step& step, const Bound& b, Done&& done, Advance&& advance) {
  for (std::uint64_t n = 0;; ++n) {
    if (done()) return n;
    if (n >= b.limit) return std::unexpected(stalled(step, b));
    advance();
  }
}

}  // namespace game::loop::playscript
