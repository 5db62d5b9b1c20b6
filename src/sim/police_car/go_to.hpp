#pragma once
// The plan code's routing of a vehicle sent to a plan's building: the map
// to plan on and the planning step itself.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "sim/behaviour/pos.hpp"
#include "sim/path/path.hpp"
#include "sim/police_car/tile_mark.hpp"

namespace sim::map {
struct Map;
struct Tile;
}  // namespace sim::map
namespace sim::rng {
struct GameRng;
}

namespace sim::police_car {

// What the planning step may change of a vehicle.
struct GoToRequest {
  std::vector<path::Waypoint> path;
  const map::Tile* tile = nullptr;  // under the vehicle; none off the map
  std::uint32_t b0_word = 0, b1_word = 0, b158_word = 0;
  behaviour::Pos stored = behaviour::Pos::none();
  behaviour::Pos pos, dest;
  std::uint8_t mode = 0;
  bool plan = false;
  std::uint8_t plan_kind = 0;
  std::uint8_t dir = 0, dirs = 0;
};

// The map to plan on for the destination: the city map, or a copy with the
// change list applied (made in `copy`).
const map::Map& go_to_map(const map::Map& city, std::span<const TileMark> changes, const behaviour::Pos& dest,
                          std::optional<map::Map>& copy);
// Plans the vehicle's route to its plan; answers the tile changes to make.
std::vector<TileMark> go_to_plan(const map::Map& map, rng::GameRng& rng, GoToRequest& request);

}  // namespace sim::police_car
