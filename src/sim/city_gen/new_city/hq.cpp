/*
 * Finds a headquarters tile for a gang inside one cell of the city, lists the tiles that can carry
 * a controller and rolls their first attitudes toward a headquarters. find_hq_near takes the
 * cell's start point from start_cell, lets start_move shift it when a trace brings a generator,
 * then tries building tiles in turn until one passes the distance, block, class and centre tests.
 * Positions are tiles, five to a block, while cells and distances between headquarters are in
 * blocks. The map is only read; the generator's state is what one call passes to the next, so the
 * order of the drawing calls shapes the results.
 */
#include "sim/city_gen/new_city/hq.hpp"

#include <algorithm>
#include <cmath>

#include "sim/ai/places_near.hpp"
#include "sim/core/rng.hpp"
#include "sim/map/path/doors.hpp"
#include "sim/map/territory.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/map.hpp"
#include "sim/world/pos.hpp"

namespace sim::city_gen::new_city::hq {

using world::map::Map;

// Both sides must be small to get the fixed frame: 30 x 20 becomes 40 x 32, but 30 x 40 stays as
// it is. Callers must therefore expect frame positions that lie outside the map.
std::pair<std::int32_t, std::int32_t> frame(const Map& map) {
  if (map.width < 41 && map.height < 33) return {40, 32};
  return {std::max(map.width, 0), std::max(map.height, 0)};
}

namespace {

struct Range {
  std::int32_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;  // both ends included
  bool holds(std::int32_t bx, std::int32_t by) const { return bx >= x0 && bx <= x1 && by >= y0 && by <= y1; }
};

bool quadrant(std::uint64_t cell) { return cell < 16; }

// Quadrants include their far border, so neighbours share it: in a 40 x 32 frame cell 0 ends at x
// = 20 and cell 1 starts there. Cells 16 to 23 stop one block earlier and do not overlap: cell 21
// has g = 1 and f = 1, which gives blocks 10 to 19 by 16 to 31.
Range range_of(std::int32_t W, std::int32_t H, std::uint64_t cell) {
  if (quadrant(cell)) {
    const std::int32_t x0 = (cell & 1) ? W / 2 : 0;
    const std::int32_t y0 = static_cast<std::int32_t>(cell / 2) * (H / 2);
    return {x0, x0 + W / 2, y0, y0 + H / 2};
  }
  const auto g = static_cast<std::int32_t>(cell % 4);
  const auto f = static_cast<std::int32_t>((cell - 16) / 4);
  return {W * g / 4, W * (g + 1) / 4 - 1, H * f / 2, H * (f + 1) / 2 - 1};
}

const world::map::Tile* city_tile(const Map& map, std::int32_t x, std::int32_t y) { return map.tile(x, y); }

}  // namespace

std::optional<Xy> start_cell(const Map& map, const HqContext& ctx, std::uint64_t cell) {
  const auto [W, H] = frame(map);
  const Range r = range_of(W, H, cell);
  std::int64_t sx = 0, sy = 0, n = 0;
  for (std::int32_t x = 0; x < world::tiles_across(W); ++x)
    for (std::int32_t y = 0; y < world::tiles_across(H); ++y) {
      if (!r.holds(world::block_of(x), world::block_of(y))) continue;
      const auto* t = city_tile(map, x, y);
      if (!t) continue;
      // A linked tile is judged by its anchor tile, but x and y stay its own, so a large building
      // pulls the mean with each of its tiles in the cell.
      if (t->anchor)
        if (const auto* a = city_tile(map, t->anchor->first, t->anchor->second)) t = a;
      const std::int32_t type = static_cast<std::int32_t>(t->building_type) - ctx.first_business_type;
      if ((t->kind == 3 && (type == 57 || type == 91 || type == 124)) || (t->kind == 8 && t->sub44 == 2)) {
        sx += x;
        sy += y;
        ++n;
      }
    }
  if (n > 0) return Xy{static_cast<std::int32_t>(sx / n), static_cast<std::int32_t>(sy / n)};
  if (quadrant(cell)) return std::nullopt;
  const auto g = static_cast<std::int32_t>(cell % 4);
  const auto f = static_cast<std::int32_t>((cell - 16) / 4);
  // The middle of the cell stands in when no landmark was found. Cell 16 in a 40 x 32 frame gives
  // x = ((0 + 10) * 5 - 5) / 2 + 2 = 24 and y = ((0 + 16) * 5 - 5) / 2 + 2 = 39.
  return Xy{((W * g / 4 + W * (g + 1) / 4) * 5 - 5) / 2 + 2, ((H * f / 2 + H * (f + 1) / 2) * 5 - 5) / 2 + 2};
}

std::optional<map::behaviour::TileView> Recording::tile(std::int32_t x, std::int32_t y) {
  // Logged before the lookup, so a position without a tile is in the list too.
  tiles.emplace_back(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y));
  return streets_.tile(x, y);
}

Xy map_tile_anchor(const Map& map, std::int32_t x, std::int32_t y) {
  const auto* t = city_tile(map, x, y);
  if (!t) return {x, y};
  switch (t->kind) {
    case 3:
    case 9:
      if (t->anchor) return {t->anchor->first, t->anchor->second};
      return {x, y};
    case 6:
    case 7:
      return map::path::kind67_anchor(map, x, y, t->kind, t->sub44);
    case 8:
      return map::path::kind8_anchor(map, x, y, t->sub44);
    default:
      return {x, y};
  }
}

StartMove start_move(const Map& map, std::int32_t x, std::int32_t y, std::uint8_t radius, core::rng::GameRng& rng) {
  StartMove m;
  m.from_x = x;
  m.from_y = y;
  Recording rec(map);
  world::Pos pos = world::Pos::at(x, y, 0, 0);
  m.rng_before = rng.state;
  ai::places_near::pos_random_near(
      rng, rec, [&](std::int32_t px, std::int32_t py) { return map_tile_anchor(map, px, py); }, pos, radius);
  m.rng_after = rng.state;
  // Can be taken only after the move, which fills the list through rec.
  m.tiles = std::move(rec.tiles);
  m.to_x = pos.x;
  m.to_y = pos.y;
  return m;
}

std::optional<HqSpot> find_hq_near(const Map& map, const HqContext& ctx, std::uint64_t cell,
                                   std::span<const Xy> placed, const std::optional<Trace>& trace) {
  auto start = start_cell(map, ctx, cell);
  if (!start) return std::nullopt;
  if (trace && trace->rng) {
    StartMove m = start_move(map, start->first, start->second, trace->radius, *trace->rng);
    start = Xy{m.to_x, m.to_y};
    if (trace->record) *trace->record = std::move(m);
  }
  const auto [W, H] = frame(map);
  const std::int32_t fw = world::tiles_across(W), fh = world::tiles_across(H);
  std::vector<std::uint8_t> visited(static_cast<std::size_t>(fw) * static_cast<std::size_t>(fh), 0);
  const Range r = range_of(W, H, cell);
  const std::int32_t limit = quadrant(cell) ? 10 : 3;
  Xy at = *start;
  // Each round marks one new tile as visited, so a round per frame tile is enough to try them all.
  const std::int64_t tries = std::int64_t{fw} * fh;
  for (std::int64_t k = 0; k < tries; ++k) {
    std::optional<Xy> found;
    // The callback returns true to walk on and false to stop; it stops at the first unvisited tile
    // of kind 9 or 3 that has no anchor link.
    map::territory::ring_walk(at.first, at.second, fw, fh, [&](std::int32_t x, std::int32_t y) {
      if (x < 0 || y < 0 || x >= fw || y >= fh) return true;
      const auto* t = city_tile(map, x, y);
      if (!t || visited[static_cast<std::size_t>(y) * fw + x]) return true;
      if ((t->kind == 9 || t->kind == 3) && !t->anchor) {
        found = Xy{x, y};
        return false;
      }
      return true;
    });
    if (!found) return std::nullopt;
    const auto [t, u] = *found;
    // The next walk starts from this tile even when the tests below reject it, so the search moves
    // along instead of circling the start point.
    at = *found;
    visited[static_cast<std::size_t>(u) * fw + t] = 1;
    const std::int32_t bx = t / 5, by = u / 5;
    // Too near means within the limit on both axes. With limit 3, a headquarters in block (10, 10)
    // rules out block (13, 7) but not (14, 10).
    const bool near = std::any_of(placed.begin(), placed.end(), [&](const Xy& p) {
      return std::abs(bx - world::block_of(p.first)) <= limit && std::abs(by - world::block_of(p.second)) <= limit;
    });
    // The frame can be wider than the map, so the map's own size is checked before the block index
    // is formed: a city 30 blocks wide has no block at bx = 35.
    if (!r.holds(bx, by) || bx < 0 || by < 0 || bx >= map.width || by >= map.height || near) continue;
    const auto b = static_cast<std::size_t>(by) * static_cast<std::size_t>(map.width) + static_cast<std::size_t>(bx);
    if (b >= map.blocks.size()) continue;
    const auto& block = map.blocks[b];
    const auto kind = block.block_type;
    const auto style = block.land_value;
    const bool fits =
        (kind <= 3 && style >= 49 && style <= 62) || (kind >= 15 && kind <= 18 && style >= 81 && style <= 94);
    if (!fits) continue;
    const std::int32_t cx = world::block_start(bx) + 2, cy = world::block_start(by) + 2;
    const auto* tile = city_tile(map, t, u);
    std::int16_t cls = 0;
    // A kind 9 tile skips the class test and keeps class 0. For kind 3 the style ranges above
    // leave just two table rows: 49 to 62 give row 3, 81 to 94 give row 5.
    if (tile->kind == 3) {
      const auto index = static_cast<std::size_t>(
          std::max<std::int32_t>(static_cast<std::int32_t>(tile->building_type) - ctx.first_business_type, 0));
      const std::uint8_t c = index < ctx.class_of_type.size() ? ctx.class_of_type[index] : 0;
      const std::size_t row = style / 16;
      if (row >= ctx.class_table.size() || c >= ctx.class_table[row].size()) continue;
      cls = ctx.class_table[row][c];
      if (cls < 15 || cls > 17) continue;
    }
    const auto* centre = city_tile(map, cx, cy);
    if (!centre || centre->kind != 1) continue;
    return HqSpot{t, u, cx, cy, cls};
  }
  return std::nullopt;
}

std::vector<Xy> controllers(const Map& map, std::span<const Xy> excluded) {
  const auto [W, H] = frame(map);
  const auto k7_2 = [&](std::int32_t x, std::int32_t y) {
    const auto* t = city_tile(map, x, y);
    return t && t->kind == 7 && t->sub44 == 2;
  };
  std::vector<Xy> out;
  for (std::int32_t x = 0; x < world::tiles_across(W); ++x)
    for (std::int32_t y = 0; y < world::tiles_across(H); ++y) {
      const auto* t = city_tile(map, x, y);
      if (!t) continue;
      bool take = false;
      if ((t->kind == 3 || t->kind == 9) && !t->anchor) take = true;
      if (t->kind == 7 && t->sub44 == 0) take = true;
      // Neighbouring tiles of this sort yield one entry, since a tile with its like to the left or
      // above is passed over; a 2 x 2 group gives its top left tile.
      if (t->kind == 7 && t->sub44 == 2 && !(x > 0 && k7_2(x - 1, y)) && !(y > 0 && k7_2(x, y - 1))) take = true;
      if (!take) continue;
      if (std::find(excluded.begin(), excluded.end(), Xy{x, y}) != excluded.end()) continue;
      out.emplace_back(x, y);
    }
  return out;
}

std::vector<HqAttitude> attitude_pass(std::span<const Xy> tiles, std::int16_t cx, std::int16_t cy,
                                      std::int32_t width, std::int32_t, core::rng::GameRng& rng) {
  static constexpr std::array<std::int32_t, 11> A = {50, 60, 70, 80, 90, 100, 100, 110, 110, 120, 120};
  static constexpr std::array<std::int32_t, 11> B = {100, 90, 90, 80, 80, 70, 70, 60, 60, 50, 50};
  const std::int64_t wb = std::max(width, 40);
  std::vector<HqAttitude> out;
  out.reserve(tiles.size());
  for (const auto& [x, y] : tiles) {
    const double dy = (static_cast<double>(cy) - y) * 96, dx = (static_cast<double>(cx) - x) * 96;
    const auto d = static_cast<std::int64_t>(std::sqrt(dx * dx + dy * dy));
    // A tile is 96 units and a block 480, so m is the distance in fortieths of the width, rounded
    // down. At width 40, 30 tiles are 2880 units and m = 2880 * 40 / 19200 = 6, which gives a
    // value of 0 to 99 and weight 70.
    const std::int64_t m = d * 40 / (wb * 480);
    HqAttitude a{x, y, 0, 0};
    if (m <= 10) {
      const auto i = static_cast<std::size_t>(m);
      a.value = static_cast<std::int32_t>(rng.next() % static_cast<std::uint32_t>(A[i]));
      a.weight = B[i];
    } else {
      // No draw is made here, so the generator moves on only for near tiles; at m = 12 the value
      // is -12 and the weight stays 0.
      a.value = static_cast<std::int32_t>(-m);
    }
    out.push_back(a);
  }
  return out;
}

}  // namespace sim::city_gen::new_city::hq
