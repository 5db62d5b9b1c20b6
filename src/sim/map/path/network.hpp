#pragma once
// The walkable street network: which tiles belong to it, the pavement
// quarter of a tile, and the nearest street tile to a position.
#include <cstdint>

#include "sim/world/pos.hpp"

namespace sim::world::map {
struct Map;
}

namespace sim::map {
}
namespace sim::core::rng {
struct GameRng;
}

namespace sim::map::path {

// A walkable street tile (flags28 bit 0) whose street kind is not 54 and
// has pavement. The kind is read from the map's kind copy when it is kept.
bool on_network(const world::map::Map& map, std::int32_t x, std::int32_t y);

// A street tile of street kind at most 54 with flags28 bit 0, or when not
// strict bit 1.
bool walkable(const world::map::Map& map, std::int32_t x, std::int32_t y, bool strict);

// Moves the offsets onto the first pavement quarter of a street tile
// (two draws) unless they already lie on pavement.
void pavement_sub(const world::map::Map& map, core::rng::GameRng& rng, world::Pos& pos);

// The nearest network tile in ring order: its centre, then pavement_sub.
// Leaves the position when there is none.
void spiral_to_street(const world::map::Map& map, core::rng::GameRng& rng, world::Pos& pos);

// The first network tile from pos along (dx, dy) inside the search area
// (offsets kept), else the spiral.
void scan_to_street(const world::map::Map& map, core::rng::GameRng& rng, world::Pos& pos, std::int32_t dx, std::int32_t dy);

// Puts pos onto the network on the side of its street facing the target.
void snap_to_street(const world::map::Map& map, core::rng::GameRng& rng, world::Pos& pos, const world::Pos& target);

}  // namespace sim::map::path
