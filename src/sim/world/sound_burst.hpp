#pragma once
// A timed series of sounds at a place, such as repeated shots: waiting
// phases of random length between loud phases.
#include <cstdint>
#include <utility>

#include "sim/core/rng.hpp"

namespace sim::world {

struct SoundBurst {
  std::int32_t left = 0;   // loud sounds still to come
  std::int32_t phase = 0;  // 0 waiting, 1 playing
  std::int32_t count = 0;  // ticks spent in the phase
  std::int32_t limit = 0;  // length of the phase
  std::int32_t x = 0;      // fine coordinates of the sound
  std::int32_t y = 0;
  bool done = false;
  std::uint16_t w = 0;  // kept by the step
  std::uint8_t b = 0;

  // One step: (play, sound kind). A done burst does nothing.
  std::pair<bool, std::uint8_t> tick(core::rng::GameRng& rng) {
    if (done) return {false, 0};
    bool play = count % 8 == 0;
    std::uint8_t kind = 0;
    if (phase == 0) {
      kind = 3;
      if (count > limit) phase = 1, limit = 8, count = 0;
    } else if (phase == 1) {
      if (play) {
        kind = static_cast<std::uint8_t>(4 + (1 - (rng.next() & 1)));
        if (left-- <= 1) done = true;
      }
      if (count > limit) {
        limit = 8 * static_cast<std::int32_t>(rng.next() % 4) + 8;
        phase = 0;
        count = 0;
      }
    } else {
      play = false;
    }
    ++count;
    return {play, kind};
  }

  bool operator==(const SoundBurst&) const = default;
};

}  // namespace sim::world
