#include "sim/new_game.hpp"

#include "base/fatal.hpp"

namespace sim::new_game {

std::vector<std::uint8_t> start_scenario(world::World&, std::span<const std::optional<LeaderDetails>>, std::uint32_t&) {
  base::not_built("sim::new_game::start_scenario");
}

void start_tutorial(world::World&, std::span<const std::optional<LeaderDetails>>) {
  base::not_built("sim::new_game::start_tutorial");
}

}  // namespace sim::new_game
