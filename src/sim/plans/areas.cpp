/*
 * Works on grids that keep one bit per cell, row by row, the first cell in the highest bit of the
 * first byte. Counting and combining go over whole bytes, while the bounds come from scans that
 * read up to 56 cells at a time through load_bits and bit_run. Rescaling walks the set cells of
 * the source and paints the run of destination cells that axis_run gives on each axis. A buffer
 * may hold more or fewer bits than the grid has cells, so the scans and writes here are clipped to
 * both.
 */
#include "sim/plans/areas.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "sim/world/block_grid.hpp"
#include "sim/world/map.hpp"
#include "sim/map/path/doors.hpp"
#include "sim/map/territory.hpp"

namespace sim::plans {

using formats::save::objects::GridBytes;

BitGrid galloc(std::int32_t w, std::int32_t h) {
  if (w <= 0 || h <= 0) return BitGrid{};
  // The product is taken in 64 bits so that large sides cannot overflow. Rounding up gives 3 by 3
  // = 9 cells (8 >> 3) + 1 = 2 bytes, with 7 spare bits.
  const std::int64_t cells = std::int64_t{w} * h;
  const auto bytes = static_cast<std::size_t>(((cells - 1) >> 3) + 1);
  return BitGrid{static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h),
                 GridBytes(std::vector<std::uint8_t>(bytes, 0))};
}

BitGrid grid(std::uint32_t w, std::uint32_t h) {
  // Rounds down, unlike galloc: 3 by 3 = 9 cells get 1 byte, and a write to the ninth cell would
  // fall outside the buffer unless it is checked, as gscale does.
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
    // memcpy reads the word without needing an aligned address, and the byte order does not matter
    // to a count. A buffer of 20 bytes takes two words here and four single bytes below.
    std::memcpy(&word, bytes.data() + k, 8);
    n += static_cast<std::uint32_t>(std::popcount(word));
  }
  for (; k < size; ++k) n += static_cast<std::uint32_t>(std::popcount(bytes[k]));
  return n;
}

void gand(BitGrid& g, const BitGrid& other) {
  if (g.w != other.w || g.h != other.h || g.data.empty()) return;
  // Equal sides do not mean equal buffers: a 3 by 3 grid has 2 bytes from galloc and 1 from grid.
  // Bytes of g past the shorter buffer stay as they are.
  const std::size_t n = std::min(g.data.size(), other.data.size());
  auto& bytes = g.data.make_mut();
  for (std::size_t k = 0; k < n; ++k) bytes[k] &= other.data[k];
}

namespace {

// 64 bits of the grid's bytes from byte `at`, most significant first; bytes
// beyond the buffer read 0.
std::uint64_t load_bits(std::span<const std::uint8_t> bytes, std::size_t at) {
  std::uint64_t v = 0;
  if (at + 8 <= bytes.size()) {
    std::memcpy(&v, bytes.data() + at, 8);
    if constexpr (std::endian::native == std::endian::little) v = std::byteswap(v);
    return v;
  }
  for (std::size_t k = 0; k < 8; ++k) v = v << 8 | (at + k < bytes.size() ? bytes[at + k] : 0u);
  return v;
}

// Bits [from, from + n) as the low n bits of a number, bit `from` highest (n at most 56).
std::uint64_t bit_run(std::span<const std::uint8_t> bytes, std::uint64_t from, std::uint64_t n) {
  // The shift drops up to 7 bits ahead of `from`, which leaves at least 57 good ones. n must not
  // be 0, as a shift by 64 is undefined; both callers stop their loops before that.
  const std::uint64_t word = load_bits(bytes, static_cast<std::size_t>(from / 8)) << (from % 8);
  return word >> (64 - n);
}

constexpr std::uint64_t RUN = 56;

// The first set bit in [from, to), else none.
std::optional<std::uint64_t> first_set(std::span<const std::uint8_t> bytes, std::uint64_t from, std::uint64_t to) {
  for (std::uint64_t p = from; p < to;) {
    const std::uint64_t n = std::min(RUN, to - p);
    // The highest set bit of the run is the earliest cell. With n = 8 and a run of 00010000 the
    // bit width is 5, so the answer is p + 3.
    if (const std::uint64_t run = bit_run(bytes, p, n)) return p + (n - static_cast<std::uint64_t>(std::bit_width(run)));
    p += n;
  }
  return std::nullopt;
}

// The last set bit in [from, to), else none.
std::optional<std::uint64_t> last_set(std::span<const std::uint8_t> bytes, std::uint64_t from, std::uint64_t to) {
  for (std::uint64_t p = to; p > from;) {
    const std::uint64_t n = std::min(RUN, p - from);
    // Here the lowest set bit is the latest cell: with n = 8 a run of 00010000 has 4 trailing
    // zeros, so the answer is p - 5.
    if (const std::uint64_t run = bit_run(bytes, p - n, n))
      return p - 1 - static_cast<std::uint64_t>(std::countr_zero(run));
    p -= n;
  }
  return std::nullopt;
}

// The destinations [first, last) of source index s when an axis of `src`
// cells is redrawn at `dst` cells: every destination whose source is s when
// growing, s's own when shrinking (none past `source_taken`).
std::pair<std::int64_t, std::int64_t> axis_run(std::int64_t dst, std::int64_t src, std::int64_t source_taken,
                                               std::int64_t s) {
  if (dst < src) {
    if (s >= source_taken) return {0, 0};
    // Several sources may share a destination: from 10 cells to 4, sources 3 and 4 both land on 1,
    // and source 5 on 2.
    const std::int64_t d = s * dst / src;
    return {d, d + 1};
  }
  // Rounds v * dst / src up. From 4 cells to 10, source 1 gets [3, 5), since 3 * 4 / 10 and 4 * 4
  // / 10 are both 1. The end of one run is the start of the next, so the runs leave no gap.
  const auto up = [&](std::int64_t v) { return (v * dst + src - 1) / src; };
  return {up(s), up(s + 1)};
}

}  // namespace

// Rows by their first and last set bits; columns by each row's first set
// bit and its last past column 0 (the scan down never looks at index 0).
Bounds gbounds(const BitGrid& g) {
  const std::int32_t w = world::width_of(g), h = world::height_of(g);
  if (w < 1 || h < 1) return Bounds{0, 0, w - 1, h - 1};
  const std::span<const std::uint8_t> bytes = g.data.bytes();
  const auto W = static_cast<std::uint64_t>(w), H = static_cast<std::uint64_t>(h);
  // Stops at the last cell or the last stored bit, whichever comes first, so spare bits are not
  // counted and a short buffer is not overrun.
  const std::uint64_t end = std::min<std::uint64_t>(W * H, std::uint64_t{bytes.size()} * 8);
  const auto first = first_set(bytes, 0, end);
  if (!first) return Bounds{0, 0, w == 1 ? 0 : w - 1, h == 1 ? 0 : h - 1};
  const auto top = static_cast<std::int32_t>(*first / W);
  std::int32_t bottom = h == 1 ? 0 : h - 1;
  // The search starts at row 1 at the earliest. If row 0 alone has set cells, bottom keeps h - 1:
  // an 8 by 4 grid with only (3, 0) set gives top 0 and bottom 3.
  if (h > 1 && *first < end)
    if (const auto last = last_set(bytes, std::max(W, *first), end)) bottom = static_cast<std::int32_t>(*last / W);
  const auto last_row = static_cast<std::uint64_t>(std::max(top, bottom));
  std::uint64_t left = W, right = 0;
  for (std::uint64_t y = static_cast<std::uint64_t>(top); y <= last_row && y < H; ++y) {
    const std::uint64_t row = y * W, row_end = std::min(row + W, end);
    if (row >= row_end) break;
    // Each row is searched only left of the best column so far, and below only right of the best
    // one, so the work shrinks as the bounds widen.
    if (left > 0)
      if (const auto f = first_set(bytes, row, std::min(row + left, row_end))) left = *f - row;
    if (right + 1 < W)
      if (const auto l = last_set(bytes, row + right + 1, row_end)) right = *l - row;
  }
  return Bounds{left == W ? 0 : static_cast<std::int32_t>(left), top,
                w == 1 ? 0 : (right == 0 ? w - 1 : static_cast<std::int32_t>(right)), bottom};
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
  // Both means round down: cells (1, 0) and (4, 1) give (5 / 2, 1 / 2) = (2, 0).
  return std::pair{sx / n, sy / n};
}

void gscale(BitGrid& dst, const BitGrid& src) {
  // dst is cleared before src is read and before the sizes are tested, so the two must be
  // different grids, and a grid without cells on either side leaves dst clear.
  auto& out = dst.data.make_mut();
  std::fill(out.begin(), out.end(), 0);
  const std::int64_t dw = world::width_of(dst), dh = world::height_of(dst), sw = world::width_of(src), sh = world::height_of(src);
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
  const std::uint64_t cells = static_cast<std::uint64_t>(sw) * static_cast<std::uint64_t>(sh);
  const std::uint64_t bits = std::uint64_t{out.size()} * 8;
  for (std::size_t i : map::territory::set_bits(src)) {
    // Indices past the last source cell are spare bits; leaving the loop here relies on set_bits
    // giving them in rising order.
    if (i >= cells) break;
    const auto row = static_cast<std::int64_t>(i / static_cast<std::uint64_t>(sw));
    const auto col = static_cast<std::int64_t>(i % static_cast<std::uint64_t>(sw));
    const auto [x0, x1] = axis_run(dw, sw, sw, col);
    const auto [y0, y1] = axis_run(dh, sh, std::min(sh, sw), row);
    for (std::int64_t y = y0; y < y1; ++y)
      for (std::int64_t x = x0; x < x1; ++x) {
        const auto at = static_cast<std::uint64_t>(y * dw + x);
        if (at < bits) out[at / 8] |= static_cast<std::uint8_t>(0x80u >> (at % 8));
      }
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
      // Tested on the 64-bit values, before they are narrowed for the tile lookup.
      if (!map.on_map(x, y)) continue;
      const auto tx = static_cast<std::int32_t>(x), ty = static_cast<std::int32_t>(y);
      const world::map::Tile* t = map.tile(tx, ty);
      if (!t) continue;
      const map::path::Xy here{tx, ty};
      switch (t->kind) {
        case 3: case 9:
          // A building that spans several tiles counts once, at its anchor, and only in the block
          // whose inner tiles hold that anchor. A tile without a stored anchor counts by itself.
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
