/*
 * Keeps the random state in the world: draw loads crt_word into a generator, steps it once and
 * stores it back, so successive draws continue one sequence.
 */
#include "sim/world/sounds.hpp"

#include "sim/core/rng.hpp"
#include "sim/world/world.hpp"

namespace sim::world::sounds {

std::uint32_t draw(World& w) {
  core::rng::CrtRng r{w.crt_word};
  const std::uint32_t v = r.next();
  w.crt_word = r.state;
  return v;
}

void queue_sample(World& w, std::int32_t x, std::int32_t y, std::uint8_t sample, std::uint32_t value) {
  if (w.sound_switch != 0) w.sound_queues.push(SoundEffect{x, y, value, 0, sample});
}

}  // namespace sim::world::sounds
