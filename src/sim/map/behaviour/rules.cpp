/*
 * Turns draws from the game's random generator into small choices for people: chances, move
 * counts, animations and idle states. The functions keep no state, so a result depends on the
 * arguments and the generator alone. Some branches return without drawing, so adding, dropping or
 * reordering a draw shifts the numbers that later callers get.
 */
#include "sim/map/behaviour/rules.hpp"

#include "sim/core/rng.hpp"

namespace sim::map::behaviour {

bool walks_run(core::rng::GameRng& rng) { return (rng.next() & 63) == 0; }

bool start_goal_clears_flag(core::rng::GameRng& rng) { return (rng.next() & 7) == 0; }

std::uint8_t group_moves(core::rng::GameRng& rng) { return static_cast<std::uint8_t>((rng.next() & 6) + 8); }

std::uint8_t group_spot(core::rng::GameRng& rng, std::uint8_t c, std::uint8_t a, std::uint8_t b) {
  if (c != a && c != b) return c;
  // a and b rule out at most two of the six stripes, so a free one remains; the number of draws
  // varies.
  for (;;) {
    const auto s = static_cast<std::uint8_t>((rng.next() % 6) * 16 + 8);
    if (s != a && s != b) return s;
  }
}

std::uint8_t death_action(std::uint8_t action, core::rng::GameRng& rng) {
  static constexpr std::uint8_t ACTIONS[8] = {23, 24, 25, 26, 28, 29, 30, 31};
  if (action == 12) return 23;
  return ACTIONS[rng.next() & 7];
}

bool spots_enemy_hood(core::rng::GameRng& rng, std::uint8_t a, std::uint8_t b) {
  // The draw adds 0 to 62 and is made even when a < b already holds. With b = 10, a = 71 can still
  // pass and a = 72 cannot.
  return std::uint32_t{a} < std::uint32_t{b} + rng.next() % 63;
}

std::pair<bool, std::size_t> nearest_enemy(std::span<const EnemyCandidate> candidates) {
  std::pair<bool, std::size_t> best{false, 0};
  // The strict comparison below shuts out distance 10 itself and keeps the earlier of two equal
  // candidates.
  std::int32_t least = 10;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    const EnemyCandidate& c = candidates[i];
    if (c.present && c.visible && c.distance < least) {
      least = c.distance;
      best = {true, i};
    }
  }
  return best;
}

IdleStep resident_idle_step(std::uint8_t state, core::rng::GameRng& rng) {
  switch (state) {
    case 1: return {static_cast<std::uint8_t>((rng.next() & 7) == 0 ? 1 : 2), 0};
    // The wait is 16 to 47 ticks.
    case 2: return {3, static_cast<std::uint16_t>(16 + (rng.next() & 31))};
    case 3: return {4, 0};
    default: return {0, 0};
  }
}

std::pair<std::uint8_t, std::uint8_t> stop_idle_action(std::uint8_t action, std::uint8_t set, std::uint8_t cls,
                                                       std::uint32_t word, bool flag, core::rng::GameRng& rng) {
  if (action == 19 || action == 20) return {action, set};
  if (set == 8) {
    if (action == 6) return {7, 8};
    if ((rng.next() & 7) == 0) return {action, 8};
    // Swaps 7 and 8; another action starts at 7.
    return {static_cast<std::uint8_t>(action == 7 ? 8 : 7), 8};
  }
  switch (cls) {
    case 0: {
      // Of 64 values, 0 lets word choose between 4 and 5, 1 to 9 give 5, and the other 54 give 2.
      const std::uint32_t r = rng.next() & 63;
      if (r == 0) return {static_cast<std::uint8_t>((word & 3) == 0 ? 4 : 5), set};
      if (r <= 9) return {5, set};
      return {2, set};
    }
    case 3:
      return flag ? std::pair<std::uint8_t, std::uint8_t>{2, set} : std::pair<std::uint8_t, std::uint8_t>{6, 8};
    default:
      return {static_cast<std::uint8_t>((rng.next() & 63) == 0 ? 5 : 2), set};
  }
}

}  // namespace sim::map::behaviour
