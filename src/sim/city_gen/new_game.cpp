#include "sim/city_gen/new_game.hpp"

#include "base/fatal.hpp"

namespace sim::city_gen::new_game {

std::vector<std::uint8_t> start_scenario(world::World&, std::span<const std::optional<LeaderDetails>>, std::uint32_t&) {
  base::not_built("sim::city_gen::new_game::start_scenario");
}

void start_tutorial(world::World&, std::span<const std::optional<LeaderDetails>>) {
  base::not_built("sim::city_gen::new_game::start_tutorial");
}

}  // namespace sim::city_gen::new_game
