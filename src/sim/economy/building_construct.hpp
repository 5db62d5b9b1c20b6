#pragma once
// Building construction.
#include <array>
#include <cstdint>
#include <optional>

#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::economy::building_construct {

// Flags of a block's freed tiles, by lot index (5 x column + row).
using FreedTiles = std::array<std::uint8_t, 25>;

// The charity building (owner, look, controller) on the tile; nothing
// without game assets.
void lot_charity(world::World& world, std::uint32_t block, std::uint32_t tile);
// A three-tile shop from the corner code (0, 2, 4, 6) in direction +1 or
// -1; false when the record has no part table.
bool lot_shop3(world::World& world, std::uint32_t block, std::uint8_t corner, std::int8_t direction,
               std::uint8_t record);
// The big building of a class-0 record over the inner tiles.
void lot_big8(world::World& world, std::uint32_t block, std::uint8_t record, const FreedTiles& freed);
// The big class-1 building over the inner tiles.
void lot_group1(world::World& world, std::uint32_t block, std::uint8_t record);
// Houses on the block; the block type that follows when built.
std::optional<std::uint32_t> lot_houses(world::World& world, std::uint32_t block, const FreedTiles& freed);
// Moves a controller object (kinds 10 to 30) to the map tile.
void controller_move(world::World& world, world::object::ObjId id, std::int32_t x, std::int32_t y);
// A dock group at the map tile when the tile calls for one.
bool dock_group_opt(world::World& world, std::uint32_t block, std::int32_t x, std::int32_t y, bool fix_dock_cover);

}  // namespace sim::economy::building_construct
