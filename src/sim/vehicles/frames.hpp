#pragma once
// Small frame rules shared by the vehicle, train and bird code.
#include <cstdint>
#include <utility>

#include "sim/core/rng.hpp"

namespace sim::vehicles::frames {

// (frame + step) brought into 0..count-1, and its opposite frame half a
// turn on. The count is 1 to 255; 0 is refused.
std::pair<std::uint8_t, std::uint8_t> vehicle_frames(std::uint8_t frame, std::int8_t step, std::uint8_t count);

// The spark flags of a train or carriage (bit 0 spark shown, bit 7 skip
// the next step; the other bits are kept): zero or two draws.
std::uint32_t spark_flicker(std::uint32_t flags, core::rng::GameRng& rng);

// A carriage's frame advance by one (count at least 1), then its spark step.
void carriage_tick(std::uint8_t& frame, std::uint32_t& flags, std::uint8_t count, core::rng::GameRng& rng);

// A bird's frame (count at least 1) and altitude for one step at a speed:
// one draw, and a second one when the first is not a multiple of 16.
inline void bird_wobble(std::uint8_t& frame, std::int32_t& altitude, std::int32_t& climb, std::uint8_t count,
                        std::uint8_t speed, core::rng::GameRng& rng) {
  const std::uint8_t n = count == 0 ? 1 : count;
  frame = static_cast<std::uint8_t>(frame + speed);
  if (n <= frame) frame = static_cast<std::uint8_t>(frame % n);
  altitude += std::int32_t{speed} * climb;
  if (rng.next() % 16 != 0) climb = static_cast<std::int32_t>(rng.next() % 3) - 1;
  if (altitude > 10 || altitude < -10) climb = altitude < 11 ? 1 : -1;
}

}  // namespace sim::vehicles::frames
