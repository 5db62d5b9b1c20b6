#include "sim/plans/areas.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "sim/world/block_grid.hpp"
#include "sim/world/map.hpp"
#include "sim/map/path/doors.hpp"
#include "sim/map/territory.hpp"

namespace sim::plans {

using formats::save::objects::GridBytes;

BitGrid galloc(std::int32_t w, std::int32_t h) {
  if (w <= 0 || h <= 0) return BitGrid{};
  const std::int64_t cells = std::int64_t{w} * h;
  const auto bytes = static_cast<std::size_t>(((cells - 1) >> 3) + 1);
  return BitGrid{static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h),
                 GridBytes(std::vector<std::uint8_t>(bytes, 0))};
}

BitGrid grid(std::uint32_t w, std::uint32_t h) {
  const std::uint64_t bytes = std::uint64_t{w} * h / 8;
  return BitGrid{w, h, GridBytes(std::vector<std::uint8_t>(static_cast<std::size_t>(bytes), 0))};
}

std::int32_t gcount(const BitGrid& g) { return static_cast<std::int32_t>(area_cells(g)); }

std::uint32_t area_cells(const BitGrid& g) {
  const std::vector<std::uint8_t>& bytes = g.data.bytes();
  const std::size_t size = bytes.size();
  std::uint32_t n = 0;
  std::size_t k = 0;
  for (; k + 8 <= size; k += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes.data() + k, 8);
    n += static_cast<std::uint32_t>(std::popcount(word));
  }
  for (; k < size; ++k) n += static_cast<std::uint32_t>(std::popcount(bytes[k]));
  return n;
}

void gand(BitGrid& g, const BitGrid& other) {
  if (g.w != other.w || g.h != other.h || g.data.empty()) return;
  const std::size_t n = std::min(g.data.size(), other.data.size());
  auto& bytes = g.data.make_mut();
  for (std::size_t k = 0; k < n; ++k) bytes[k] &= other.data[k];
}

namespace {

bool column_set(const BitGrid& g, std::int32_t x) {
  for (std::int32_t y = 0; y < world::height_of(g); ++y)
    if (world::gbit(g, x, y)) return true;
  return false;
}

bool row_set(const BitGrid& g, std::int32_t y) {
  for (std::int32_t x = 0; x < world::width_of(g); ++x)
    if (world::gbit(g, x, y)) return true;
  return false;
}

// The first occupied index scanning up from 0, else `none`.
template <class Occupied>
std::int32_t scan_up(std::int32_t n, std::int32_t none, Occupied&& occupied) {
  for (std::int32_t i = 0; i < n; ++i)
    if (occupied(i)) return i;
  return none;
}

// The first occupied index scanning down to 1 (0 is not looked at), else `none`.
template <class Occupied>
std::int32_t scan_down(std::int32_t n, std::int32_t none, Occupied&& occupied) {
  if (n == 1) return 0;
  for (std::int32_t i = n - 1; i >= 1; --i)
    if (occupied(i)) return i;
  return none;
}

// Pairs (source, destination) in increasing source order: every source
// index when shrinking (up to `source_taken`), else every destination index.
std::vector<std::pair<std::int64_t, std::int64_t>> axis_map(std::int64_t dst, std::int64_t src,
                                                            std::int64_t source_taken) {
  std::vector<std::pair<std::int64_t, std::int64_t>> m;
  if (dst < src) {
    for (std::int64_t s = 0; s < source_taken; ++s) m.emplace_back(s, s * dst / src);
  } else {
    for (std::int64_t d = 0; d < dst; ++d) m.emplace_back(d * src / dst, d);
  }
  return m;
}

// For each source index s, the destinations of its run in `m`: starts[s] .. starts[s + 1].
std::vector<std::size_t> run_starts(const std::vector<std::pair<std::int64_t, std::int64_t>>& m, std::int64_t src) {
  std::vector<std::size_t> starts(static_cast<std::size_t>(src) + 1, m.size());
  std::size_t k = 0;
  for (std::int64_t s = 0; s <= src; ++s) {
    while (k < m.size() && m[k].first < s) ++k;
    starts[static_cast<std::size_t>(s)] = k;
  }
  return starts;
}

}  // namespace

Bounds gbounds(const BitGrid& g) {
  const std::int32_t w = world::width_of(g), h = world::height_of(g);
  if (w < 1 || h < 1) return Bounds{0, 0, w - 1, h - 1};
  auto col = [&](std::int32_t x) { return column_set(g, x); };
  auto row = [&](std::int32_t y) { return row_set(g, y); };
  return Bounds{scan_up(w, 0, col), scan_up(h, 0, row), scan_down(w, w - 1, col), scan_down(h, h - 1, row)};
}

std::optional<std::pair<std::uint32_t, std::uint32_t>> gcentre(const BitGrid& g) {
  if (g.w == 0) return std::nullopt;
  std::uint32_t sx = 0, sy = 0, n = 0;
  for (std::size_t i : map::territory::set_bits(g)) {
    const auto c = static_cast<std::uint32_t>(i);
    sx += c % g.w;
    sy += c / g.w;
    ++n;
  }
  if (n == 0) return std::nullopt;
  return std::pair{sx / n, sy / n};
}

void gscale(BitGrid& dst, const BitGrid& src) {
  auto& out = dst.data.make_mut();
  std::fill(out.begin(), out.end(), 0);
  const std::int64_t dw = world::width_of(dst), dh = world::height_of(dst), sw = world::width_of(src), sh = world::height_of(src);
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
  const auto cols = axis_map(dw, sw, sw);
  const auto rows = axis_map(dh, sh, std::min(sh, sw));
  const auto col_at = run_starts(cols, sw);
  const auto row_at = run_starts(rows, sh);
  const std::uint64_t cells = static_cast<std::uint64_t>(sw) * static_cast<std::uint64_t>(sh);
  for (std::size_t i : map::territory::set_bits(src)) {
    if (i >= cells) break;
    const auto row = static_cast<std::size_t>(i / static_cast<std::uint64_t>(sw));
    const auto col = static_cast<std::size_t>(i % static_cast<std::uint64_t>(sw));
    for (std::size_t a = col_at[col]; a < col_at[col + 1]; ++a)
      for (std::size_t b = row_at[row]; b < row_at[row + 1]; ++b) world::gset(dst, cols[a].second, rows[b].second);
  }
}

// ---- the plan store's areas -----------------------------------------------------

namespace {

BitGrid area_of(std::int32_t w, std::int32_t h, std::span<const Cell> cells) {
  BitGrid g = galloc(w, h);
  for (auto [x, y] : cells) world::gset(g, x, y);
  return g;
}

}  // namespace

BitGrid block_area(std::span<const Cell> cells) { return area_of(BLOCKS_W, BLOCKS_H, cells); }

BitGrid tile_area(std::span<const Cell> cells) { return area_of(TILES_W, TILES_H, cells); }

std::uint32_t block_buildings(const world::map::Map& map, std::int32_t bx, std::int32_t by) {
  std::uint32_t n = 0;
  for (std::int64_t x = world::block_start(std::int64_t{bx}) + 1; x <= world::block_start(std::int64_t{bx}) + 3; ++x)
    for (std::int64_t y = world::block_start(std::int64_t{by}) + 1; y <= world::block_start(std::int64_t{by}) + 3; ++y) {
      if (!map.on_map(x, y)) continue;
      const auto tx = static_cast<std::int32_t>(x), ty = static_cast<std::int32_t>(y);
      const world::map::Tile* t = map.tile(tx, ty);
      if (!t) continue;
      const map::path::Xy here{tx, ty};
      switch (t->kind) {
        case 3: case 9:
          n += !t->anchor || (t->anchor->first == x && t->anchor->second == y);
          break;
        case 6: case 7:
          n += map::path::kind67_anchor(map, tx, ty, t->kind, t->sub44) == here;
          break;
        case 8:
          n += map::path::kind8_anchor(map, tx, ty, t->sub44) == here;
          break;
        case 1: case 2: case 4: case 5: case 10: case 11:
          ++n;
          break;
        default:
          break;
      }
    }
  return n;
}

}  // namespace sim::plans
