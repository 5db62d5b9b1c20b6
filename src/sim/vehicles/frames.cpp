/*
 * Frame arithmetic and spark bits worked out from the arguments and the generator alone, so the
 * number of draws matters as much as the result.
 */
#include "sim/vehicles/frames.hpp"

#include "base/fatal.hpp"

namespace sim::vehicles::frames {

std::pair<std::uint8_t, std::uint8_t> vehicle_frames(std::uint8_t frame, std::int8_t step, std::uint8_t count) {
  if (count == 0) base::fatal("vehicle_frames: a frame count of 0");
  const std::int32_t c = count;
  std::int32_t h = std::int32_t{frame} + step;
  while (h < 0) h += c;
  while (h >= c) h -= c;
  // Count 8, frame 1, step -3: -2 wraps to 6, and its opposite 10 wraps to 2.
  std::int32_t o = h + c / 2;
  if (o >= c) o -= c;
  return {static_cast<std::uint8_t>(h), static_cast<std::uint8_t>(o)};
}

std::uint32_t spark_flicker(std::uint32_t flags, core::rng::GameRng& rng) {
  // Clears the skip bit without drawing; bit 0 stays as it was.
  if (flags & 0x80) return flags & ~0x80u;
  std::uint32_t c = rng.next();
  std::uint32_t d = rng.next();
  flags = (flags & ~0x81u) | (c & 1) << 7 | (d % 8 == 0 ? 1u : 0u);
  return flags;
}

void carriage_tick(std::uint8_t& frame, std::uint32_t& flags, std::uint8_t count, core::rng::GameRng& rng) {
  frame = static_cast<std::uint8_t>((std::uint32_t{frame} + 1) % (count == 0 ? 1 : count));
  flags = spark_flicker(flags, rng);
}

}  // namespace sim::vehicles::frames
