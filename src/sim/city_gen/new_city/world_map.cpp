/*
 * Builds the new city's tile map and junction table from the plan and the lot layer. Builder runs
 * in three steps that depend on each other: start checks the sizes and lays out default tiles,
 * cells writes streets and buildings over them, and junctions searches the finished street kinds
 * for crossings. For each crossing tile found, mark sets the tile's bits and fills the junction's
 * slot through junction_object.
 */
#include "sim/city_gen/new_city/world_map.hpp"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>

#include "base/fatal.hpp"
#include "sim/city_gen/new_city/lots/street_tiles.hpp"
#include "sim/city_gen/new_city/plan/frame.hpp"
#include "sim/map/junction_bits.hpp"
#include "sim/world/block_grid.hpp"

namespace sim::city_gen::new_city::world_map {

namespace jb = sim::map::junction_bits;

namespace {

bool holds(std::span<const std::int32_t> list, std::int32_t v) {
  return std::find(list.begin(), list.end(), v) != list.end();
}

// These values remain on tiles for which the layer has no street, building or overlay.
world::map::Tile fresh_tile() {
  world::map::Tile t;
  t.kind = 13;
  t.overlay = 255;
  return t;
}

struct Builder {
  const plan::CityPlan& plan;
  const lots::StreetTiles& layer;
  CityMap out;
  std::int32_t w = 0, h = 0, w5 = 0, h5 = 0;

  world::map::Tile& tile(std::int64_t x, std::int64_t y) {
    return out.map.tiles[static_cast<std::size_t>(y * w5 + x)];
  }
  // Cells run down the columns of a block: cell / 5 goes to x and cell % 5 to y. With 10 blocks
  // across, block 23 and cell 7 give (15 + 1, 10 + 2) = (16, 12).
  std::pair<std::int64_t, std::int64_t> pos(std::size_t block, std::size_t cell) const {
    return {5 * std::int64_t(block % static_cast<std::size_t>(w)) + std::int64_t(cell / 5),
            5 * std::int64_t(block / static_cast<std::size_t>(w)) + std::int64_t(cell % 5)};
  }

  void start() {
    w = plan.width;
    h = plan.height;
    const std::int64_t tiles = std::int64_t{w} * h * 25;
    if (w < 0 || h < 0 || tiles > std::numeric_limits<std::int32_t>::max())
      base::fatal("new city map: a plan of " + std::to_string(w) + " by " + std::to_string(h) + " blocks");
    const auto blocks = static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h);
    // cells indexes all these tables by block without further checks, so each must match the
    // plan's block count.
    if (layer.block_count != blocks || layer.kinds.size() != blocks || layer.pavement.size() != blocks ||
        layer.street_looks.size() != blocks || layer.buildings.size() != blocks || layer.overlay.size() != blocks)
      base::fatal("new city map: the lot layer's tables do not have one entry per plan block");
    w5 = world::tiles_across(w);
    h5 = world::tiles_across(h);
    auto& m = out.map;
    m.width = w;
    m.height = h;
    m.blocks = plan::cells_of(plan);
    m.bands = plan::bands_of(plan);
    m.tiles.assign(static_cast<std::size_t>(tiles), fresh_tile());
    out.river_row = static_cast<std::uint32_t>(plan.river_row);
  }

  void cells() {
    for (std::size_t b = 0; b < layer.block_count; ++b)
      for (std::size_t c = 0; c < lots::CELLS; ++c) {
        const auto [x, y] = pos(b, c);
        world::map::Tile& t = tile(x, y);
        if (const auto g = layer.kinds[b][c]) {
          t.kind = 0;
          t.street_kind = *g;
          t.flags28 = layer.pavement[b][c] ? *layer.pavement[b][c] : pavement_default(*g);
          t.building_type = layer.street_looks[b][c].value_or(0);
        }
        // Comes after the street part, so a building wins where a cell has both; clearing
        // street_kind also keeps junctions from taking the tile for a corner.
        if (const auto& p = layer.buildings[b][c]) {
          t.kind = p->kind;
          t.street_kind = 0;
          t.building_type = p->building_type;
          t.flags28 = p->flags28;
          t.bits38 = p->bits38;
          t.bits40 = p->bits40;
          // Two 16-bit halves, low one first: 0x00030002 becomes {2, 3}.
          t.main = {static_cast<std::int16_t>(p->main & 0xFFFF), static_cast<std::int16_t>(p->main >> 16)};
          t.attack_marks = p->attack_marks;
          t.sub44 = p->sub44;
          if (p->anchor) {
            // The anchor is a cell of the same block and becomes a map position here.
            const auto [ax, ay] = pos(b, *p->anchor);
            t.anchor = world::map::TilePos{static_cast<std::uint16_t>(ax), static_cast<std::uint16_t>(ay)};
          } else {
            t.anchor.reset();
          }
        }
        if (const auto v = layer.overlay[b][c]) t.overlay = *v;
      }
  }

  void mark(std::int64_t x, std::int64_t y) {
    // Callers may pass positions beyond the map's edge; those are dropped here.
    if (x < 0 || y < 0 || x >= w5 || y >= h5) return;
    world::map::Tile& t = tile(x, y);
    t.kind = 0;
    // This flag makes the scan in junctions pass over the tile, so a crossing already marked is
    // not expanded again from its other corners.
    t.flags2c |= 0x10;
    const auto xi = static_cast<std::int32_t>(x), yi = static_cast<std::int32_t>(y);
    t.bits30 = jb::junction_bits_in(static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h), xi, yi,
                                    plan.avenue_cols, plan.avenue_rows);
    // The bits above the low five are the slot number. The first tile to reach a slot decides its
    // record; later tiles only get their own bits.
    const std::size_t j = t.bits30 >> 5;
    if (j >= out.junctions.size() || out.junctions[j].set) return;
    Junction rec = junction_object(xi, yi, t.bits30, holds(plan.avenue_cols, world::block_of(xi)), holds(plan.avenue_rows, world::block_of(yi)),
                                   w5, h5);
    rec.set = 1;
    out.junctions[j] = rec;
  }

  void junctions() {
    out.junctions.assign(jb::junction_slots(static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h)), Junction{});
    for (std::int64_t y = 0; y < h5; ++y)
      for (std::int64_t x = 0; x < w5; ++x) {
        const world::map::Tile& t = tile(x, y);
        const bool corner = (t.street_kind >= 4 && t.street_kind <= 7) || (t.street_kind >= 12 && t.street_kind <= 15);
        if (t.kind != 0 || (t.flags2c & 0x10) || !corner) continue;
        const bool a = holds(plan.avenue_cols, static_cast<std::int32_t>(world::block_of(x)));
        const bool b = holds(plan.avenue_rows, static_cast<std::int32_t>(world::block_of(y)));
        const bool inner_x = 0 < x && x < w5 - 1, inner_y = 0 < y && y < h5 - 1;
        // Rows are scanned from the top and each from the left, so the first corner met is the
        // crossing's upper left one, and the 5 by 5 square grows right and down from it.
        if (a && b) {
          for (std::int64_t dy = 0; dy < 5; ++dy)
            for (std::int64_t dx = 0; dx < 5; ++dx) mark(x + dx, y + dy);
        } else if (b) {
          // An avenue along the row makes the crossing as tall as the block and two tiles wide;
          // the next case is the same with the axes swapped.
          for (std::int64_t r = world::block_corner(y); r < world::block_corner(y) + 5; ++r) {
            mark(x, r);
            if (inner_x) mark(x + 1, r);
          }
        } else if (a) {
          for (std::int64_t c = world::block_corner(x); c < world::block_corner(x) + 5; ++c) {
            mark(c, y);
            if (inner_y) mark(c, y + 1);
          }
        } else {
          // A plain crossing is two by two tiles across a block border. Columns 14 and 15 both
          // lead to x1 = 14: 14 is the last column of its block and stays, 15 steps back. On the
          // map's edge there is no second column or row to mark.
          const std::int64_t x1 = world::in_block(x) != 4 && inner_x ? x - 1 : x;
          const std::int64_t y1 = world::in_block(y) != 4 && inner_y ? y - 1 : y;
          mark(x1, y1);
          if (inner_x) mark(x1 + 1, y1);
          if (inner_y) mark(x1, y1 + 1);
          if (inner_x && inner_y) mark(x1 + 1, y1 + 1);
        }
      }
  }
};

}  // namespace

std::uint8_t pavement_default(std::uint8_t k) {
  // Serves as the fallback in cells when the layer has no pavement value for a street cell.
  if (k < 20) return 3;
  switch (k) {
    case 20: return 1;
    case 37:
    case 38: return 10;
    case 40: return 15;
    case 41: return 1;
    case 54: return 2;
    case 55: return 4;
    case 84: return 16;
    default: return 0;
  }
}

CityMap map_and_junctions(const plan::CityPlan& plan, const lots::StreetTiles& layer) {
  Builder b{plan, layer, {}};
  b.start();
  b.cells();
  b.junctions();
  // out is a member, so without the move the whole map would be copied.
  return std::move(b.out);
}

world::map::Map map_from_plan(const plan::CityPlan& plan, const lots::StreetTiles& layer) {
  // The junction table is built and dropped, but the marks it left on the tiles stay in the map.
  return map_and_junctions(plan, layer).map;
}

std::uint32_t junction_bits(std::int32_t x, std::int32_t y, std::span<const std::int32_t> cols,
                            std::span<const std::int32_t> rows) {
  // Works for a fixed city of 40 by 32 blocks, whereas mark passes the plan's own size.
  return jb::junction_bits_in(40, 32, x, y, cols, rows);
}

Junction junction_object(std::int32_t x, std::int32_t y, std::uint32_t bits, bool a, bool b, std::int32_t w5,
                         std::int32_t h5) {
  // Bits 2 to 4 of the tile's bits, which with the avenue flags and the far edges choose the kind:
  // 0x2C gives 3, and with only a set that is kind 2. For l = 0 without avenues the kind is 7
  // inside, 11 on the bottom row, 9 on the right column and 14 in the corner between them.
  const std::uint32_t l = (bits >> 2) & 7;
  const bool ix = x < w5 - 1, iy = y < h5 - 1;
  std::optional<std::uint8_t> k;
  if (a && b) {
    k = 0;
  } else if (a) {
    if (l == 3) k = 2;
    else if (l == 0) k = iy ? 1 : 3;
  } else if (b) {
    if (l == 0) k = ix ? 4 : 6;
    else if (l == 1) k = 5;
  } else {
    switch (l) {
      case 0: k = ix && iy ? 7 : ix ? 11 : iy ? 9 : 14; break;
      case 1: k = iy ? 8 : 15; break;
      case 2: k = 12; break;
      case 3: k = ix ? 10 : 13; break;
      default: break;
    }
  }
  Junction j;
  // Combinations without a kind return the default record, its position unset.
  if (!k) return j;
  j.x = static_cast<std::uint16_t>(x);
  j.y = static_cast<std::uint16_t>(y);
  j.kind = *k;
  // The kinds chosen above run from 0 to 15, so the table needs sixteen entries.
  j.exits = EXIT_BYTES[*k];
  return j;
}

}  // namespace sim::city_gen::new_city::world_map
