/*
 * Finds out whether a gang holds the building on a block tile. owned_by resolves the tile to its
 * anchor cell, requires an own_kind of 1 to 10 there, and follows the anchor's tile link to the
 * owner object. A step that finds nothing answers false.
 */
#include "sim/map/block_owner.hpp"

#include "formats/save/city.hpp"
#include "sim/world/world.hpp"

namespace sim::map::block_owner {

namespace city = formats::save::city;
using world::object::Class;

std::uint32_t anchor_cell(const city::Block& b, std::uint32_t cell) {
  if (cell >= b.tiles.size()) return cell;
  const auto& t = b.tiles[cell];
  if ((t.kind == city::tile_kind::LEGAL || t.kind == city::tile_kind::HOUSES) && t.a >= 0 && t.a <= 4 && t.b >= 0 && t.b <= 4) {
    // Cells run row by row, five to a row: a = 2, b = 1 is cell 7.
    const auto a = static_cast<std::uint32_t>(t.a + 5 * t.b);
    if (a < b.tiles.size()) return a;
  }
  return cell;
}

std::optional<std::uint32_t> anchor_of(const world::World& w, std::uint32_t block, std::uint32_t tile) {
  const auto* b = w.game.city.blocks.get(block);
  if (!b || tile >= b->tiles.size()) return std::nullopt;
  return anchor_cell(*b, tile);
}

bool owned_by(const world::World& w, std::uint32_t block, std::uint32_t tile, std::uint8_t g) {
  const auto a = anchor_of(w, block, tile);
  if (!a) return false;
  // anchor_of gave a value, so the block exists and the cell is within its tiles.
  const std::uint8_t own_kind = w.game.city.blocks.get(block)->tiles[*a].base.own_kind;
  if (own_kind < 1 || own_kind > 10) return false;
  const auto* link = w.tile_links.find(block, *a);
  const auto holder = link ? link->owner.to() : std::nullopt;
  if (!holder || *holder >= w.objects.size()) return false;
  const auto* gang = w.obj(*holder).data.get<Class::Gang>();
  return gang && gang->gang_index == g;
}

}  // namespace sim::map::block_owner
