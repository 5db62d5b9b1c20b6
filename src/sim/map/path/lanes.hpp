#pragma once
// Where vehicles stop and where cruising vehicles drive to.
#include <cstdint>
#include <optional>

#include "sim/world/pos.hpp"
#include "sim/map/path/grid.hpp"

namespace sim::core::rng {
struct GameRng;
}

namespace sim::map::path {

// Moves pos onto a stopping spot of its lane; a crossing (street kind 20)
// takes a neighbouring lane. Two draws, and two more on a crossing.
void lane_spot(const world::map::Map& map, core::rng::GameRng& rng, world::Pos& pos);

// The first lane tile of a square spiral from `start` where a vehicle can
// stop, with the lane's stop offsets; none after 10000 steps. `direction`
// and `count` are the vehicle's facing and its number of facing steps;
// `tile` the tile it is on, when on the map.
std::optional<world::Pos> find_stop_spiral(const world::map::Map& map, core::rng::GameRng& rng, std::uint8_t direction,
                                               std::uint8_t count, const world::map::Tile* tile,
                                               const world::Pos& start);

// A random building with a vehicle door, by land value, within `tries`
// draws of candidates; near a tile when one is given.
std::optional<world::Pos> random_vehicle_destination(const world::map::Map& map, core::rng::GameRng& rng,
                                                         std::optional<Xy> near, std::uint32_t tries);

}  // namespace sim::map::path
