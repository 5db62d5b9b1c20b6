#pragma once
// The damage and loss an attack puts on one tile's building and business.
#include <cstdint>
#include <optional>

#include "sim/economy/net_worth.hpp"

namespace sim::world {
struct World;
}

namespace sim::combat::building_attack {

// What the damage reads of other parts; tests swap entries.
struct Slot84Services {
  // The tile's controller as the weekly summary sees it (kind and a
  // squad's two skill bytes).
  economy::net_worth::Controller (*tile_control)(const world::World&, std::uint32_t block, std::uint32_t tile);
  // The tile's value class (the lot class of its business type).
  std::uint8_t (*value_class)(const world::World&, std::uint32_t block, std::uint32_t tile);
  std::optional<std::int32_t> (*earning)(world::World&, std::uint32_t block, std::uint32_t tile,
                                         const economy::net_worth::Controller&);
  std::optional<std::int32_t> (*setup_price)(world::World&, std::int32_t x, std::int32_t y, std::uint8_t kind,
                                             std::uint8_t subtype);
  static Slot84Services standard();
};

// The value class of a tile's business type.
std::uint8_t value_class(const world::World& world, std::uint32_t block, std::uint32_t tile);

// Damages tile `tile` of block `block` (kind `tile_kind`, class
// `tile_class`) by attack kind `kind` and raises its business's loss value.
void tile_loss(world::World& world, std::uint32_t block, std::uint32_t tile, std::uint8_t tile_kind,
             std::uint8_t tile_class, std::uint8_t kind, bool has_skill, std::uint8_t skill, bool has_controller,
             std::uint32_t controller, const Slot84Services& services = Slot84Services::standard());

}  // namespace sim::combat::building_attack
