#pragma once
// The clock of the street week: game time, the week's start and length,
// the tick's speed, the 8-bit tick counter and the half flag.
#include <cstdint>
#include <utility>

#include "sim/core/rng.hpp"

namespace sim::world {

inline constexpr std::uint32_t WEEK_LENGTH = 720000;
inline constexpr std::uint32_t UNITS_PER_SPEED = 30;
// The week ends this many clock units before its length has passed.
inline constexpr std::uint32_t WEEK_END_MARGIN = 60;

struct Clock {
  std::uint32_t clock = 0;
  std::uint32_t start = 0;
  std::uint32_t length = WEEK_LENGTH;
  std::uint32_t draws = 0;      // the clock's own draws, one per 256 ticks
  std::uint32_t last_draw = 0;  // the value of the last of them
  std::uint8_t speed = 1;       // 1 to 255
  std::uint8_t tick_counter = 0;
  bool week_over = false;
  std::uint8_t half = 0;  // 0 or 1

  static constexpr std::uint8_t STOPPED = 2;

  // Opens a tick: (STOPPED, counter) once the week is over; otherwise the
  // half flag and the counter, after the clock's draw when the counter is 0.
  std::pair<std::uint8_t, std::uint8_t> begin(core::rng::GameRng& rng) {
    if (week_over) return {STOPPED, tick_counter};
    if (tick_counter == 0) {
      ++draws;
      last_draw = rng.next();
    }
    return {half, tick_counter};
  }

  // Whether the clock lies far enough past the week's start to end the week.
  // The distance wraps, so a clock that passed 2^32 still ends its week; a
  // start ahead of the clock reads as far past it. A length shorter than the
  // margin (a damaged save) ends the week at its first step.
  bool week_done() const {
    std::uint32_t e = clock - start;
    return e != 0 && e >= (length > WEEK_END_MARGIN ? length - WEEK_END_MARGIN : 0);
  }

  // Closes a tick: toggles the half flag, tests the week on the clock as it
  // stood, advances the clock by 30 units a speed step and counts the tick.
  void finish() {
    half ^= 1;
    if (week_done()) week_over = true;
    clock += UNITS_PER_SPEED * std::uint32_t{speed};
    ++tick_counter;
  }

  // The session's start of the next week.
  void start_week(std::uint8_t world_speed) {
    start = clock;
    week_over = false;
    speed = world_speed == 0 ? 1 : world_speed;
  }

  bool operator==(const Clock&) const = default;
};

}  // namespace sim::world
