/*
 * Finds clubs for a squad to watch and remembers in a bit grid which ones were already picked.
 * `far_spot` lists the club tiles of the city, takes the nearest unmarked one, marks it and moves
 * the position there. Successive calls with the same grid therefore go from club to club, and once
 * none is left the marks are cleared and the round starts again. The grid belongs to the caller
 * and is sized by `ensure` before it is searched.
 */
#include "sim/orders/tail/watch_spot.hpp"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <optional>
#include <vector>

#include "formats/save/city.hpp"
#include "sim/map/territory.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/world.hpp"

namespace sim::orders::tail::watch_spot {

namespace city = formats::save::city;
using formats::save::objects::BitGrid;

namespace {

constexpr std::uint32_t WIDTH = 200, HEIGHT = 160;
constexpr std::uint8_t CLUB_A = 57, CLUB_B = 91;

bool inside(const BitGrid& g, std::int32_t x, std::int32_t y) {
  return x >= 0 && y >= 0 && static_cast<std::uint32_t>(x) < g.w && static_cast<std::uint32_t>(y) < g.h;
}

std::uint64_t bit_of(const BitGrid& g, std::int32_t x, std::int32_t y) {
  // Bits run row by row, highest bit of each byte first. At width 200 the tile (3, 2) is bit 403:
  // byte 50, mask 0x80 >> 3 = 0x10. Negative coordinates would wrap, so callers check `inside`
  // first.
  return std::uint64_t{static_cast<std::uint32_t>(x)} + std::uint64_t{g.w} * static_cast<std::uint32_t>(y);
}

std::uint64_t needed(const BitGrid& g) { return std::uint64_t{g.w} * g.h / 8; }

}  // namespace

std::pair<std::uint32_t, std::uint32_t> grid_size(std::int32_t map_w, std::int32_t map_h) {
  const auto w = static_cast<std::uint32_t>(std::max(0, map_w)), h = static_cast<std::uint32_t>(std::max(0, map_h));
  // Small maps share one fixed size. If either side is larger, both real sides are used: 210 by
  // 100 stays 210 by 100 and is not raised to 160.
  if (w <= WIDTH && h <= HEIGHT) return {WIDTH, HEIGHT};
  return {w, h};
}

void ensure(BitGrid& g, std::int32_t map_w, std::int32_t map_h) {
  const auto [w, h] = grid_size(map_w, map_h);
  // A new width moves tiles to other bits, so the old marks can't be kept and the grid starts
  // again from zeros.
  if (g.w == w && g.data.size() >= needed(g)) return;
  g.w = w;
  g.h = h;
  g.data = formats::save::objects::GridBytes(std::vector<std::uint8_t>((std::uint64_t{w} * h + 7) / 8, 0));
}

bool test(const BitGrid& g, std::int32_t x, std::int32_t y) {
  if (!inside(g, x, y)) return false;
  const std::uint64_t b = bit_of(g, x, y);
  // The byte check guards against a grid whose data is shorter than its stated size; such a tile
  // counts as unmarked.
  return b / 8 < g.data.size() && (g.data[b / 8] & (0x80u >> (b % 8))) != 0;
}

void set(BitGrid& g, std::int32_t x, std::int32_t y) {
  if (!inside(g, x, y)) return;
  const std::uint64_t b = bit_of(g, x, y);
  if (b / 8 >= g.data.size()) return;
  auto& bytes = g.data.make_mut();
  bytes[b / 8] = static_cast<std::uint8_t>(bytes[b / 8] | (0x80u >> (b % 8)));
}

std::uint32_t count(const BitGrid& g) {
  std::uint32_t n = 0;
  for (std::uint8_t v : g.data) n += static_cast<std::uint32_t>(std::popcount(v));
  return n;
}

namespace {
bool is_club(const city::Tile& t) {
  const auto* k3 = std::get_if<city::body::Kind3>(&t.body);
  return k3 && (k3->k3.business == CLUB_A || k3->k3.business == CLUB_B);
}
}  // namespace

bool club_at(const world::World& w, std::int32_t x, std::int32_t y) {
  if (!w.on_map(x, y)) return false;
  const auto* b = w.game.city.blocks.get(static_cast<std::size_t>(world::block_index(x, y, w.city_width())));
  if (!b) return false;
  const auto cell = static_cast<std::size_t>(world::tile_in_block(x, y));
  return cell < b->tiles.size() && is_club(b->tiles[cell]);
}

namespace {

// The club tiles of the map, block by block.
std::vector<map::territory::Xy> club_tiles(const world::World& w) {
  std::vector<map::territory::Xy> out;
  const std::int32_t bw = w.city_width(), bh = w.city_height();
  for (std::int32_t by = 0; by < bh; ++by)
    for (std::int32_t bx = 0; bx < bw; ++bx) {
      const auto* b = w.game.city.blocks.get(static_cast<std::size_t>(bw) * static_cast<std::size_t>(by) +
                                             static_cast<std::size_t>(bx));
      if (!b) continue;
      // A block is 5 by 5 tiles stored row by row, so cell 13 lies 3 to the right and 2 down from
      // the block's start.
      for (std::size_t cell = 0; cell < b->tiles.size() && cell < 25; ++cell)
        if (is_club(b->tiles[cell]))
          out.emplace_back(world::block_start(bx) + static_cast<std::int32_t>(cell % 5), world::block_start(by) + static_cast<std::int32_t>(cell / 5));
    }
  return out;
}

// The first unmarked club in the ring walk around (x, y): the lowest ring,
// then the lowest place in it, without walking the rings.
std::optional<map::territory::Xy> first_club(const std::vector<map::territory::Xy>& clubs, const BitGrid& g,
                                             std::int32_t x, std::int32_t y, std::int32_t map_w, std::int32_t map_h) {
  const std::int64_t last = map::territory::last_ring(x, y, map_w, map_h);
  std::optional<map::territory::Xy> best;
  std::int64_t best_ring = 0;
  std::int32_t best_place = 0;
  for (const auto& [cx, cy] : clubs) {
    // The ring is the larger of the two axis distances: offsets (3, -1) and (2, 2) lie in rings 3
    // and 2, so the second club wins.
    const std::int64_t r = std::max(std::llabs(std::int64_t{cx} - x), std::llabs(std::int64_t{cy} - y));
    if (r > last || test(g, cx, cy)) continue;
    // Ring 0 is the single tile (x, y) itself and has no place to compute, so it gets -1.
    const std::int32_t place = r == 0 ? -1 : map::territory::ring_place(cx - x, cy - y, static_cast<std::int32_t>(r));
    if (!best || r < best_ring || (r == best_ring && place < best_place)) {
      best = map::territory::Xy{cx, cy};
      best_ring = r;
      best_place = place;
    }
  }
  return best;
}

}  // namespace

void far_spot(std::int32_t map_w, std::int32_t map_h, const world::World& w, BitGrid& g,
              formats::save::objects::Pos& pos) {
  const auto clubs = club_tiles(w);
  for (int round = 0; round < 2; ++round) {
    // Taken before `ensure`, which may wipe the marks. If there were marks and no club was found,
    // a second round runs on the cleared grid.
    const bool empty = count(g) == 0;
    ensure(g, map_w, map_h);
    if (const auto c = first_club(clubs, g, pos.x, pos.y, map_w, map_h)) {
      set(g, c->first, c->second);
      // Only the tile changes; the offsets inside it keep their old values.
      pos.x = static_cast<std::int16_t>(c->first);
      pos.y = static_cast<std::int16_t>(c->second);
      return;
    }
    // With no marks to clear, another round would find nothing either, so the position stays as it
    // was. This also ends the second round.
    if (empty) return;
    const std::uint64_t n = needed(g);
    if (n >= 1) {
      auto& bytes = g.data.make_mut();
      std::fill(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min<std::uint64_t>(n, bytes.size())), 0);
    }
  }
}

}  // namespace sim::orders::tail::watch_spot
