/*
 * Gives building tiles the look of their damage. A refresh walks the building tiles of a block,
 * reads the state of each building, and either sets a flag for damage or, for a destroyed one,
 * lays rubble around it and chooses new looks for its layers. The choice depends on which
 * neighbours still stand and on draws from the world's generator, so the order in which tiles are
 * visited affects the result.
 */
#include "sim/combat/damage_looks.hpp"

#include <algorithm>
#include <array>
#include <optional>

#include "sim/core/rng.hpp"
#include "sim/economy/buildings.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/tile_class.hpp"
#include "sim/world/world.hpp"

namespace sim::combat::damage_looks {

namespace {

namespace city = formats::save::city;
using world::damage_looks::DamageLooks;
using world::damage_looks::Table;

constexpr std::uint16_t RUBBLE_TYPE = 31;
constexpr std::uint8_t RUBBLE_KIND = 3;
// Layers above these have no mask of their own and use that of the ground layer.
constexpr std::size_t MASKS = 10;

// Indexes into the city: the block counted row by row, and the tile within that block.
struct Place {
  std::uint32_t block = 0;
  std::uint32_t tile = 0;
};

// The block and tile of (x, y) when it lies on the map.
std::optional<Place> place(const world::World& w, std::int32_t x, std::int32_t y) {
  const std::int32_t width = static_cast<std::int32_t>(w.game.city.width) * 5;
  const std::int32_t height = static_cast<std::int32_t>(w.game.city.height) * 5;
  // The city's size is in blocks of 5 by 5 tiles. The limit of 32767 lets callers narrow accepted
  // coordinates to 16 bits.
  if (x < 0 || y < 0 || x > 32767 || y > 32767 || x >= width || y >= height) return std::nullopt;
  const Place p{static_cast<std::uint32_t>(world::block_of(y)) * w.game.city.width + static_cast<std::uint32_t>(world::block_of(x)),
                static_cast<std::uint32_t>(world::tile_in_block(x, y))};
  if (p.block >= w.game.city.blocks.size()) return std::nullopt;
  return p;
}

const city::Tile& tile_of(const world::World& w, Place p) { return w.game.city.blocks[p.block].tiles[p.tile]; }
city::Tile& tile_mut(world::World& w, Place p) { return w.game.city.blocks.get_mut(p.block)->tiles[p.tile]; }
void stamp(world::World& w, std::uint32_t block) { w.game.city.blocks.get_mut(block); }

bool building_kind(std::uint8_t kind) { return kind >= 1 && kind <= 10; }

// One look of the table, or none when it is empty: the draw is the caller's.
std::optional<std::uint16_t> pick(const std::vector<Table>& table, std::uint32_t draw, std::uint8_t mask) {
  // An empty table gives no look, yet the caller has already drawn, so missing looks don't shift
  // later draws. The mask picks one of 16 variants of the drawn row.
  if (table.empty()) return std::nullopt;
  return table[draw % table.size()][mask & 15];
}

std::uint16_t first_look(const std::vector<Table>& table) { return table.empty() ? 0 : table.front()[0]; }

// Which neighbours stand at each of the first ten layers.
std::array<std::uint8_t, MASKS> neighbour_masks(const world::World& w, std::int32_t x, std::int32_t y) {
  // One bit per side: 8 for y - 1, 4 for x + 1, 2 for x - 1 and 1 for y + 1. With a three-layer
  // neighbour at x + 1 and a one-layer one at y + 1, the masks start 5, 4, 4, 0.
  std::array<std::uint8_t, MASKS> masks{};
  struct Side {
    std::int32_t dx, dy;
    std::uint8_t bit;
  };
  for (const Side s : {Side{0, -1, 8}, Side{1, 0, 4}, Side{-1, 0, 2}, Side{0, 1, 1}}) {
    const auto p = place(w, x + s.dx, y + s.dy);
    if (!p) continue;
    const city::Tile& t = tile_of(w, *p);
    // Read as signed, so kinds of 128 and up count as not standing, like kind 0.
    if (static_cast<std::int8_t>(t.kind) <= 0) continue;
    // A destroyed neighbour no longer stands, whatever layers it has.
    if (building_kind(t.kind) && tile_state(w, p->block, p->tile) == 3) continue;
    const std::size_t n = std::min(t.base.path_words.size(), MASKS);
    for (std::size_t j = 0; j < n; ++j) masks[j] |= s.bit;
  }
  return masks;
}

// Fixed looks are set first and then partly replaced by drawn ones. With four layers, layers 0 to
// 2 are drawn and the top one keeps the first middle look; a single layer keeps the first base
// look and takes no draw.
void destroyed_look(world::World& w, Place at) {
  const city::Tile& t = tile_of(w, at);
  const std::int32_t x = static_cast<std::uint16_t>(t.base.own_x.v);
  const std::int32_t y = static_cast<std::uint16_t>(t.base.own_y.v);
  add_rubble(w, x, y);
  const auto masks = neighbour_masks(w, x, y);
  // Stands in when no looks are loaded: its tables are empty, so fixed looks become 0 and drawn
  // ones are left alone.
  static const DamageLooks none;
  const DamageLooks& looks = w.assets && w.assets->damage_looks ? *w.assets->damage_looks : none;
  const auto& base_looks = looks.tables[0];
  const auto& mid_looks = looks.tables[1];
  const auto& cap_looks = looks.tables[2];

  city::Tile& tile = tile_mut(w, at);
  auto& layers = tile.base.path_words;
  const std::size_t n = layers.size();
  if (n == 1) layers[0] = first_look(base_looks);
  if (n >= 2) layers[n - 1] = first_look(mid_looks);
  tile.base.path_e = looks.default_value;
  tile.base.path_10 = 0xFFFF;
  if (n < 2) return;
  // The top layer's low bit decides whether the layer just below it takes a cap look.
  const bool capped = n - 1 < tile.base.path_bytes.size() && (tile.base.path_bytes[n - 1] & 1) != 0;
  const std::uint32_t first = w.rng.next();
  if (const auto v = pick(base_looks, first, masks[0])) {
    stamp(w, at.block);
    layers[0] = *v;
  }
  for (std::size_t j = 1; j + 1 < n; ++j) {
    const std::uint32_t draw = w.rng.next();
    const auto& table = j == n - 2 && capped ? cap_looks : mid_looks;
    if (const auto v = pick(table, draw, j < MASKS ? masks[j] : masks[0])) {
      stamp(w, at.block);
      layers[j] = *v;
    }
  }
}

}  // namespace

// A tile of class 2 takes the state of its main tile, so all parts of a large building agree. A
// missing block or a tile without a building gives 0.
std::uint8_t tile_state(const world::World& world, std::uint32_t block, std::uint32_t tile) {
  const world::TileClass c = world::tile_class(world, block, tile);
  if (c.cls == 2) {
    block = c.main_block;
    tile = c.main_tile;
  }
  const auto* b = world.game.city.blocks.get(block);
  if (!b || tile >= b->tiles.size()) return 0;
  const auto* building = economy::buildings::building_of(b->tiles[tile].body);
  return building ? static_cast<std::uint8_t>(building->bits_38_a & 7) : 0;
}

// States 1 and 2 only set a bit, so repeating the call changes nothing; state 3 takes new draws
// each time.
void tile_damage_look(world::World& world, std::uint32_t block, std::uint32_t tile) {
  const std::uint8_t s = tile_state(world, block, tile);
  if (s == 1 || s == 2) {
    tile_mut(world, Place{block, tile}).base.path_12 |= 1;
  } else if (s == 3) {
    destroyed_look(world, Place{block, tile});
  }
}

void refresh_block(world::World& world, std::int32_t block_x, std::int32_t block_y) {
  // Only the inner 3 by 3 tiles are visited: for block 2 that is 11 to 13. The border tiles of the
  // block are skipped.
  for (std::int32_t x = block_x * 5 + 1; x <= block_x * 5 + 3; ++x) {
    for (std::int32_t y = block_y * 5 + 1; y <= block_y * 5 + 3; ++y) {
      const auto p = place(world, x, y);
      if (p && building_kind(tile_of(world, *p).kind)) tile_damage_look(world, p->block, p->tile);
    }
  }
}

void refresh_block_of(world::World& world, std::int32_t x, std::int32_t y) {
  if (x >= 0 && y >= 0) refresh_block(world, world::block_of(x), world::block_of(y));
}

// Each of the four neighbours of kind 0 gets one piece on the edge facing (x, y): the one at x - 1
// has it at 95 across, the one at x + 1 at 0. The back heading is always two steps from the
// heading.
void add_rubble(world::World& world, std::int32_t x, std::int32_t y) {
  struct Side {
    std::int32_t dx, dy;
    std::uint8_t sx, sy, dir, back;
  };
  for (const Side s : {Side{-1, 0, 95, 48, 0, 2}, Side{0, -1, 48, 95, 1, 3}, Side{1, 0, 0, 48, 2, 0},
                       Side{0, 1, 48, 0, 3, 1}}) {
    const std::int32_t nx = x + s.dx, ny = y + s.dy;
    const auto p = place(world, nx, ny);
    if (!p) continue;
    city::Tile& t = tile_mut(world, *p);
    if (t.kind != 0) continue;
    city::TileSub sub;
    sub.sprite = RUBBLE_TYPE;
    sub.pos.a = static_cast<std::uint16_t>(nx);
    sub.pos.b = static_cast<std::uint16_t>(ny);
    sub.pos.c = s.sx;
    sub.pos.d = s.sy;
    sub.heading = s.dir;
    sub.back_heading = s.back;
    sub.kind = RUBBLE_KIND;
    t.base.subs.insert(t.base.subs.begin(), &sub, &sub + 1);
    // The stored count must follow the list, and the people index is told of the new piece as
    // well.
    t.base.sub_count = static_cast<std::int32_t>(t.base.subs.size());
    world.tile_people.add_sub(static_cast<std::int16_t>(nx), static_cast<std::int16_t>(ny));
  }
}

}  // namespace sim::combat::damage_looks
