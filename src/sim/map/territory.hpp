#pragma once
// Geometry on tile positions and area bit grids: the walk in growing square
// rings around a centre, the first set cell in walking order, borders,
// overlaps and distances of areas. Pure functions; no draws.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <span>
#include <utility>

#include "formats/save/objects/field_types.hpp"

namespace sim::map::territory {

using formats::save::objects::BitGrid;
using Xy = std::pair<std::int32_t, std::int32_t>;

// ---- cells ------------------------------------------------------------------

// Cell (x, y) of a grid; false off the grid or when its byte lies beyond the buffer.
bool cell(const BitGrid& g, std::int64_t x, std::int64_t y);
// Sets cell (x, y); nothing off the grid or beyond the buffer.
void set_cell(BitGrid& g, std::int64_t x, std::int64_t y);
// Bit i of a buffer, most significant bit of each byte first.
inline bool bit(std::span<const std::uint8_t> bytes, std::size_t i) {
  return i / 8 < bytes.size() && (bytes[i / 8] & (0x80u >> (i % 8))) != 0;
}

// ---- ring walk ----------------------------------------------------------------

// The first ring at which the walk around (x, y) ends by itself:
// max(x + 1, w - x, y + 1, h - y), and 1 when that is below 2.
std::int32_t ring_stop(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h);

// The last ring the walk visits. A centre far off the rectangle (only a
// damaged save gives one) walks at most max(w, h) + 256 rings instead of
// every ring up to the stop rule; centres on or near the map are unchanged.
std::int64_t last_ring(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h);

// Ordinal of offset (dx, dy) within its ring r = max(|dx|, |dy|) >= 1, in walking order.
std::int32_t ring_place(std::int32_t dx, std::int32_t dy, std::int32_t r);
// Where (x, y) comes in the walk around (cx, cy): ring, then place, in
// one number that ascends along the walk.
std::uint64_t ring_key(std::int32_t cx, std::int32_t cy, std::int32_t x, std::int32_t y);

// Visits (x, y), then every ring outwards: (x, y+r), (x, y-r), (x+r, y),
// (x-r, y); for k = 1 .. r-1 the eight positions (x+k, y+r), (x+k, y-r),
// (x-k, y+r), (x-k, y-r), (x+r, y+k), (x+r, y-k), (x-r, y+k), (x-r, y-k);
// then the corners (x+r, y+r), (x+r, y-r), (x-r, y+r), (x-r, y-r).
// Positions are not clipped. `visit(x, y)` answers whether to go on; the
// walk ends when it answers false or no side of the next ring lies inside
// the w by h rectangle.
template <class Visit>
void ring_walk(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, Visit&& visit) {
  auto at = [&](std::int64_t px, std::int64_t py) {
    return visit(static_cast<std::int32_t>(px), static_cast<std::int32_t>(py));
  };
  if (!at(x, y)) return;
  const std::int64_t last = last_ring(x, y, w, h);
  const std::int64_t cx = x, cy = y;
  for (std::int64_t r = 1; r <= last; ++r) {
    if (!at(cx, cy + r) || !at(cx, cy - r) || !at(cx + r, cy) || !at(cx - r, cy)) return;
    for (std::int64_t k = 1; k < r; ++k) {
      if (!at(cx + k, cy + r) || !at(cx + k, cy - r) || !at(cx - k, cy + r) || !at(cx - k, cy - r) ||
          !at(cx + r, cy + k) || !at(cx + r, cy - k) || !at(cx - r, cy + k) || !at(cx - r, cy - k))
        return;
    }
    if (!at(cx + r, cy + r) || !at(cx + r, cy - r) || !at(cx - r, cy + r) || !at(cx - r, cy - r)) return;
  }
}

// The first set cell of the grid in walking order around (x, y), with the
// stop rule from w and h.
std::optional<Xy> ring_first(const BitGrid& g, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h);

// ---- set bits -------------------------------------------------------------------

// The numbers of the set bits of a byte slice, ascending, most significant
// bit of each byte first. Reads eight bytes at a time and skips zero words.
class SetBits {
 public:
  explicit SetBits(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  class iterator {
   public:
    using value_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    iterator() = default;
    std::size_t operator*() const { return base_ + static_cast<std::size_t>(std::countl_zero(word_)); }
    iterator& operator++() {
      word_ &= ~(std::uint64_t{1} << (63 - std::countl_zero(word_)));
      if (word_ == 0) advance();
      return *this;
    }
    iterator operator++(int) {
      iterator old = *this;
      ++*this;
      return old;
    }
    bool operator==(std::default_sentinel_t) const { return word_ == 0; }

   private:
    friend class SetBits;
    explicit iterator(std::span<const std::uint8_t> bytes) : bytes_(bytes) { advance(); }
    void advance();

    std::span<const std::uint8_t> bytes_;
    std::size_t next_ = 0;  // next byte to read
    std::size_t base_ = 0;  // bit number of the word's most significant bit
    std::uint64_t word_ = 0;
  };

  iterator begin() const { return iterator(bytes_); }
  std::default_sentinel_t end() const { return {}; }

 private:
  std::span<const std::uint8_t> bytes_;
};

inline SetBits set_bits(std::span<const std::uint8_t> bytes) { return SetBits(bytes); }
inline SetBits set_bits(const BitGrid& g) { return SetBits(g.data.bytes()); }

// ---- areas ----------------------------------------------------------------------

// The set cells that are not interior (a cell off the outer rows and
// columns whose 3 by 3 square is all set). Same size as the grid.
BitGrid border(const BitGrid& g);

bool overlaps(const BitGrid& a, const BitGrid& b);

// 0 when the areas overlap; else the least Chebyshev distance found between
// a border cell of a and a border cell of b (-1: none). The quick mode
// walks rings around b's middle for each border cell of a and may give a
// larger value than the exhaustive search.
std::int32_t distance(const BitGrid& a, const BitGrid& b, bool exhaustive);

}  // namespace sim::map::territory
