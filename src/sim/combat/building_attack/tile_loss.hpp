#pragma once
// The damage and loss an attack puts on one tile's building and business.
#include <cstdint>

namespace sim::world {
struct World;
}

namespace sim::combat::building_attack {

// The value class of a tile's business type.
std::uint8_t value_class(const world::World& world, std::uint32_t block, std::uint32_t tile);

// Damages tile `tile` of block `block` (kind `tile_kind`, class
// `tile_class`) by attack kind `kind` and raises its business's loss value.
void tile_loss(world::World& world, std::uint32_t block, std::uint32_t tile, std::uint8_t tile_kind,
             std::uint8_t tile_class, std::uint8_t kind, bool has_skill, std::uint8_t skill, bool has_controller,
             std::uint32_t controller);

}  // namespace sim::combat::building_attack
