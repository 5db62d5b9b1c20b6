#pragma once
// Small random rules that person ticks share.
#include <cstdint>
#include <span>
#include <utility>

namespace sim::core::rng {
struct GameRng;
}

namespace sim::map::behaviour {

// One in 64.
bool walks_run(core::rng::GameRng& rng);
// One in 8.
bool start_goal_clears_flag(core::rng::GameRng& rng);
// 8, 10, 12 or 14.
std::uint8_t group_moves(core::rng::GameRng& rng);
// c unless it is a or b (no draw); else a stripe 8, 24, ..., 88 drawn until
// it is neither a nor b.
std::uint8_t group_spot(core::rng::GameRng& rng, std::uint8_t c, std::uint8_t a, std::uint8_t b);
// The death animation: 23 for action 12 (no draw), else one of eight.
std::uint8_t death_action(std::uint8_t action, core::rng::GameRng& rng);
// a < b + d mod 63.
bool spots_enemy_hood(core::rng::GameRng& rng, std::uint8_t a, std::uint8_t b);

struct EnemyCandidate {
  std::int32_t distance = 0;
  bool visible = false;
  bool present = false;
};
// The first present, visible candidate of least distance below 10.
std::pair<bool, std::size_t> nearest_enemy(std::span<const EnemyCandidate> candidates);

struct IdleStep {
  std::uint8_t state = 0;
  std::uint16_t wait = 0;  // ticks to wait, set on entering state 3
  bool operator==(const IdleStep&) const = default;
};
IdleStep resident_idle_step(std::uint8_t state, core::rng::GameRng& rng);

// The (action, animation set) a person takes when an idle action ends.
std::pair<std::uint8_t, std::uint8_t> stop_idle_action(std::uint8_t action, std::uint8_t set, std::uint8_t cls,
                                                       std::uint32_t word, bool flag, core::rng::GameRng& rng);

}  // namespace sim::map::behaviour
