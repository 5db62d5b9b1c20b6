#pragma once
// What a new game takes of the player's leader.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace sim::world {
struct World;
}

namespace sim::city_gen::new_game {

struct LeaderDetails {
  std::string first;
  std::string last;
  std::string nick;
  std::uint32_t face = 0;  // 15 bits used
  std::uint8_t female = 0;
  std::uint8_t name_group = 0;
  bool operator==(const LeaderDetails&) const = default;
};

// Starts a scenario game on a loaded world with the given leaders, stepping
// the caller's generator state; the informer levels drawn.
std::vector<std::uint8_t> start_scenario(world::World& w, std::span<const std::optional<LeaderDetails>> leaders,
                                         std::uint32_t& state);
// Puts the leaders into the gang slots of a tutorial and sets the world's
// tutorial flag.
void start_tutorial(world::World& w, std::span<const std::optional<LeaderDetails>> leaders);

}  // namespace sim::city_gen::new_game
