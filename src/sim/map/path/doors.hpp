#pragma once
// Anchors and doors of buildings, and the street spots in front of doors.
#include <cstdint>

#include "sim/world/pos.hpp"
#include "sim/map/path/grid.hpp"

namespace sim::core::rng {
struct GameRng;
}

namespace sim::map::path {

// ---- anchors ----
// The anchor tile of a building tile (by its kind), else the tile itself.
Xy tile_anchor(const world::map::Map& map, std::int32_t x, std::int32_t y);
// The door tile of kind-8 building number n in the tile's block.
Xy kind8_anchor(const world::map::Map& map, std::int32_t x, std::int32_t y, std::uint8_t n);
// The door tile of a kind-6 or kind-7 building among a block's inner cells.
Xy kind67_anchor(const world::map::Map& map, std::int32_t x, std::int32_t y, std::uint8_t kind, std::uint8_t n);

// ---- doors ----
// A house tile (or, on a block's centre cell, its substitute) has a door
// onto a walkable street with pavement.
bool pos_has_door(const world::map::Map& map, std::int32_t x, std::int32_t y);
// The same without the centre-cell substitute.
bool has_door_street(const world::map::Map& map, std::int32_t x, std::int32_t y);

// Moves pos onto the street spot in front of a door of building type t
// whose street tile shares a bit with mask in flags28. One draw, and one
// more when a door is found.
bool door_scan(const world::map::Map& map, core::rng::GameRng& rng, world::Pos& pos, std::uint16_t type, std::uint8_t mask);

// Moves the position onto the street spot in front of a door of the
// building at it; true when one was found. Mode 1 walkers (searches nearby
// doors from plain buildings and follows anchors), 2 vehicles.
bool door_step(const world::map::Map& map, core::rng::GameRng& rng, world::Pos& pos, std::uint8_t mode);
// How door_step goes at pos, without drawing: 0 it fails before drawing, 1
// it draws once and finds no door, 2 it draws twice and finds one.
std::uint8_t door_step_draws(const world::map::Map& map, world::Pos pos, std::uint8_t mode);
inline bool street_door(const world::map::Map& map, core::rng::GameRng& rng, world::Pos& pos) {
  return door_step(map, rng, pos, 1);
}
inline bool road_door(const world::map::Map& map, core::rng::GameRng& rng, world::Pos& pos) {
  return door_step(map, rng, pos, 2);
}

// The pavement spot across the street from the building's door.
bool street_spot_far(const world::map::Map& map, core::rng::GameRng& rng, world::Pos& pos);

}  // namespace sim::map::path
