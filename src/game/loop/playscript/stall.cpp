/*
 * Works out how long a waiting step may go on, as a count and its unit, and words the error for a
 * step that passes it.
 */
#include "game/loop/playscript/stall.hpp"

#include <algorithm>

#include "base/text.hpp"

namespace game::loop::playscript {

std::uint64_t week_ticks(const sim::world::Clock& c) {
  const std::uint64_t span = c.length > sim::world::WEEK_END_MARGIN ? c.length - sim::world::WEEK_END_MARGIN : 0;
  // A speed of 0 counts as 1, which avoids a division by zero. With a span of 100 and 30 units per
  // tick, the result is 4 + 2 = 6 ticks, and week_bound allows 12.
  const std::uint64_t per_tick = std::uint64_t{sim::world::UNITS_PER_SPEED} * std::max<std::uint8_t>(c.speed, 1);
  // The tick that finds the week done and the one that stops on it.
  return (span + per_tick - 1) / per_tick + 2;
}

Bound week_bound(const sim::world::Clock& c) { return {2 * week_ticks(c), "ticks", "the week's end"}; }

Bound glide_bound() { return {GLIDE_STEPS, "steps", "the street view's glide to settle"}; }

Bound organiser_bound() { return {ORGANISER_FRAMES, "frames", "the organiser's update"}; }

std::string stalled(const Step& step, const Bound& b) {
  const std::string_view word = op_name(step.op);
  return base::cat("stalled: ", step.arg.empty() ? std::string(word) : base::cat(word, " ", step.arg), " at line ",
                   step.line, " (waiting for ", b.waiting, ", past ", b.limit, " ", b.unit, ")");
}

}  // namespace game::loop::playscript
