/*
 * Finds the building or business record inside a city tile and edits its state bits. A position is
 * tested against the map, then split into block and tile, and the tile's body is searched for a
 * record. Opening, closing, selling and shutting down share one masked write on the anchor, while
 * the works bit is read and written on the given tile. A position without a building gives null,
 * an empty optional or false.
 */
#include "sim/economy/buildings.hpp"

#include <variant>

#include "formats/save/city.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/world.hpp"

namespace sim::economy::buildings {

namespace {

namespace city = formats::save::city;

struct Place {
  std::size_t block = 0;
  std::size_t tile = 0;
};

bool on_map(const world::World& w, std::int16_t x, std::int16_t y) { return x >= 0 && y >= 0 && w.on_map(x, y); }

// Both indices run row by row: in a city 20 blocks wide, block column 2 in row 1 is 20 * 1 + 2 =
// 22. Coordinates must have passed on_map, as a negative index would wrap in the unsigned casts.
Place place_of(const world::World& w, std::int16_t x, std::int16_t y) {
  return Place{std::size_t(w.city_width()) * std::size_t(world::block_of(y)) + std::size_t(world::block_of(x)),
               std::size_t(world::in_block(y)) * 5 + std::size_t(world::in_block(x))};
}

const city::Tile* tile_at(const world::World& w, std::int16_t x, std::int16_t y) {
  if (!on_map(w, x, y)) return nullptr;
  auto p = place_of(w, x, y);
  const auto* b = w.game.city.blocks.get(p.block);
  return b && p.tile < b->tiles.size() ? &b->tiles[p.tile] : nullptr;
}

// A part tile's anchor in the same block, else the tile itself.
std::pair<std::int16_t, std::int16_t> anchor(const world::World& w, std::int16_t x, std::int16_t y) {
  const auto* t = tile_at(w, x, y);
  if (t && (t->kind == city::tile_kind::LEGAL || t->kind == city::tile_kind::HOUSES) && t->a >= 0 && t->a <= 4 && t->b >= 0 && t->b <= 4)
    return {static_cast<std::int16_t>(world::block_corner(x) + t->a), static_cast<std::int16_t>(world::block_corner(y) + t->b)};
  return {x, y};
}

// Rewrites the anchor building's flag word: keep the mask, set the bits.
bool edit_flags(world::World& w, std::int16_t x, std::int16_t y, std::uint16_t keep, std::uint16_t set) {
  auto [ax, ay] = anchor(w, x, y);
  auto* b = building_at_mut(w, ax, ay);
  if (!b) return false;
  b->bits_38_b = static_cast<std::uint16_t>((b->bits_38_b & keep) | set);
  return true;
}

// Matches each body type that has a building member, so a new alternative with one needs no change
// here. The pointer leads into the body and is valid only while the variant keeps its alternative.
template <class Body>
auto* building_in(Body& body) {
  using B = std::conditional_t<std::is_const_v<Body>, const Building, Building>;
  return std::visit(
      [](auto& b) -> B* {
        if constexpr (requires { b.building; })
          return &b.building;
        else
          return nullptr;
      },
      body);
}

template <class Body>
auto* business_in(Body& body) {
  using K = std::conditional_t<std::is_const_v<Body>, const city::Kind3, city::Kind3>;
  return std::visit(
      [](auto& b) -> K* {
        if constexpr (requires { b.k3; })
          return &b.k3;
        else
          return nullptr;
      },
      body);
}

}  // namespace

const city::Kind3* business_of(const city::TileBody& body) { return business_in(body); }
city::Kind3* business_of(city::TileBody& body) { return business_in(body); }

const Building* building_of(const city::TileBody& body) { return building_in(body); }
Building* building_of(city::TileBody& body) { return building_in(body); }

const Building* building_at(const world::World& world, std::int16_t x, std::int16_t y) {
  const auto* t = tile_at(world, x, y);
  return t ? building_of(t->body) : nullptr;
}

Building* building_at_mut(world::World& world, std::int16_t x, std::int16_t y) {
  if (!on_map(world, x, y)) return nullptr;
  auto p = place_of(world, x, y);
  auto* b = world.game.city.blocks.get_mut(p.block);
  if (!b || p.tile >= b->tiles.size()) return nullptr;
  return building_of(b->tiles[p.tile].body);
}

std::optional<std::uint16_t> flags_at(const world::World& world, std::int16_t x, std::int16_t y) {
  auto [ax, ay] = anchor(world, x, y);
  const auto* b = building_at(world, ax, ay);
  if (!b) return std::nullopt;
  return b->bits_38_b;
}

// Closing 0x101 gives 0x101 & 0x6BF = 0x001, then 0x041: bit 0x100 goes and the closed bit 0x40
// comes. Both masks also drop bits 11 to 15.
bool set_open(world::World& world, std::int16_t x, std::int16_t y, bool open) {
  return open ? edit_flags(world, x, y, 0x6FF, 0x100) : edit_flags(world, x, y, 0x6BF, 0x40);
}

// Clears 0x100 but keeps 0x200, so a building for sale then holds both marks; status_of tests 0x80
// first and reports it as shut down.
bool shut_down(world::World& world, std::int16_t x, std::int16_t y) { return edit_flags(world, x, y, 0x63F, 0xC0); }

// 0x101 becomes 0x001 under the mask and then 0x241, closed and for sale.
bool sell(world::World& world, std::int16_t x, std::int16_t y) { return edit_flags(world, x, y, 0x4BF, 0x240); }

std::optional<bool> works_at(const world::World& world, std::int16_t x, std::int16_t y) {
  const auto* b = building_at(world, x, y);
  if (!b) return std::nullopt;
  return (b->bits_40_lo & 0x40) != 0;
}

bool set_works(world::World& world, std::int16_t x, std::int16_t y, bool on) {
  auto* b = building_at_mut(world, x, y);
  if (!b) return false;
  // 0xBF leaves the other seven bits alone: 0x03 switched on becomes 0x43.
  b->bits_40_lo = static_cast<std::uint8_t>((b->bits_40_lo & 0xBF) | (on ? 0x40 : 0));
  return true;
}

}  // namespace sim::economy::buildings
