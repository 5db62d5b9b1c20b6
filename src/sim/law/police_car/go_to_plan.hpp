#pragma once
// The go-to plan of a vehicle sent to a place: a stop near the destination,
// the stop goal on its path and the tile marks that follow.
#include <cstdint>
#include <optional>
#include <vector>

#include "sim/world/pos.hpp"
#include "sim/world/map.hpp"
#include "sim/map/path/path.hpp"
#include "sim/world/tile_mark.hpp"

namespace sim::core::rng {
struct GameRng;
}

namespace sim::law::police_car {

// The vehicle as the plan sees it; the plan changes it in place.
struct PlanRequest {
  std::vector<world::Waypoint> path;
  std::optional<world::map::Tile> tile;  // under the vehicle; none off the map
  std::uint32_t b0_word = 0;
  std::uint32_t b1_word = 0;  // bit 6: wait
  std::uint32_t b158_word = 0;
  world::Pos go_to = world::Pos::none();  // the stored go-to position
  world::Pos pos;
  world::Pos dest;
  std::uint8_t mode = 0;  // the driving mode
  bool has_plan = false;
  std::uint8_t plan_kind = 0;
  std::uint8_t dir = 0;
  std::uint8_t dirs = 0;
};

// Plans the stop and answers the tile marks; no marks: nothing changed
// but the flag words.
std::vector<world::TileMark> go_to_plan(const world::map::Map& map, core::rng::GameRng& rng, PlanRequest& request);

}  // namespace sim::law::police_car
