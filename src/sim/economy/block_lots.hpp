#pragma once
// Building on the lots of a city block, and clearing them again.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "formats/save/city.hpp"
#include "sim/economy/building_construct.hpp"
#include "sim/economy/lot_build.hpp"
#include "sim/economy/new_business/looks.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}  // namespace sim::world

namespace sim::economy::block_lots {

// Built (the record's size), nothing built (none), or failed with a message.
using LotResult = std::expected<std::optional<std::uint8_t>, std::string>;

// The block's lot tile array.
lot_build::LotTiles lot_tiles(const world::World& world, std::uint32_t block);
// The record classes of the world's economy, as the lot choices take them.
lot_build::RecordClasses econ_groups(const world::World& world);

// Puts the business of economics record `record` on lot (x, y) of the block.
LotResult lot_build(world::World& world, std::uint32_t block, std::uint32_t x, std::uint32_t y,
                    std::uint8_t record);
// Clears the building on tile (x, y); the number of tiles made empty lots.
std::uint32_t tile_clear_building(world::World& world, std::uint32_t block, std::uint32_t x, std::uint32_t y);
void to_lot(world::World& world, std::uint32_t block, std::uint32_t tile, std::uint8_t group);
// Clears the controller and owner of the lot's tile. (`delete` is a keyword.)
void delete_(world::World& world, std::uint32_t block, std::uint32_t lot);
void move_controller(world::World& world, std::uint32_t block, std::uint32_t lot, bool dock);
void kind6_block(world::World& world, std::uint32_t block);
bool set_type_houses(world::World& world, std::uint32_t block, std::uint32_t previous,
                     const building_construct::FreedTiles& freed);

// A look onto a tile base; an empty look changes nothing.
void apply_look(formats::save::city::TileBase& base, const new_business::Look& look);

// A one-tile business built on a lot: the owner person made for it, if any.
struct BuiltLot {
  std::optional<world::object::ObjId> owner;
  bool operator==(const BuiltLot&) const = default;
};
// Built, nothing built (none), or failed with a message.
using BuildLotResult = std::expected<std::optional<BuiltLot>, std::string>;

// A one-tile business of the record on an empty lot.
BuildLotResult build_lot(world::World& w, std::uint32_t block, std::uint32_t tile, std::uint32_t lot, std::uint8_t record);

}  // namespace sim::economy::block_lots
