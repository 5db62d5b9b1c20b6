#include "sim/map/territory.hpp"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

namespace sim::map::territory {

namespace {

// Ring bound for centres far off the rectangle.
constexpr std::int64_t FAR_RINGS = 256;

// Positions walked directly by ring_first: rings 0 to 6.
constexpr std::int64_t DIRECT_RINGS = 6;

std::int64_t chebyshev(std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by) {
  return std::max(std::llabs(ax - bx), std::llabs(ay - by));
}

// Grids of up to this many bytes ring_first reads whole past its walked
// rings; larger ones square by square round the centre.
constexpr std::uint64_t WHOLE_BYTES = 4096;

// The set bits a to b (inclusive, most significant bit of each byte first)
// of the bytes there are, ascending; runs of eight zero bytes are passed over.
template <class F>
void row_bits(std::span<const std::uint8_t> bytes, std::uint64_t a, std::uint64_t b, F&& f) {
  const std::uint64_t end = std::min<std::uint64_t>(b / 8 + 1, bytes.size());
  for (std::uint64_t k = a / 8; k < end; ++k) {
    while (k + 8 <= end) {
      std::uint64_t word = 0;
      std::memcpy(&word, bytes.data() + k, sizeof word);
      if (word != 0) break;
      k += 8;
    }
    if (k >= end) break;
    for (std::uint32_t v = bytes[k]; v != 0;) {
      const auto lead = static_cast<std::uint32_t>(std::countl_zero(static_cast<std::uint8_t>(v)));
      v &= ~(0x80u >> lead);
      const std::uint64_t i = 8 * k + lead;
      if (i >= a && i <= b) f(i);
    }
  }
}

// The first place from `from` on in the walk around (cx, cy), up to ring
// `last`, more than `reach` away from (px, py) on both axes, as a ring_key;
// UINT64_MAX when there is none. Ring by ring: each family of a ring's
// places (a side's run of k = 1 .. r-1) answers its first such k at once.
std::uint64_t first_far(std::int64_t cx, std::int64_t cy, std::int64_t px, std::int64_t py, std::int64_t reach,
                        std::uint64_t from, std::int64_t last) {
  const auto far = [&](std::int64_t x, std::int64_t y) { return std::llabs(x - px) > reach && std::llabs(y - py) > reach; };
  auto r = static_cast<std::int64_t>(from >> 32);
  auto start = static_cast<std::int64_t>(from & 0xFFFFFFFFu);
  if (r == 0) {
    if (start == 0 && far(cx, cy)) return 0;
    r = 1;
    start = 0;
  }
  const auto key = [](std::int64_t ring, std::int64_t place) {
    return static_cast<std::uint64_t>(ring) << 32 | static_cast<std::uint64_t>(place);
  };
  for (; r <= last; ++r, start = 0) {
    const std::int64_t axis[4][2] = {{cx, cy + r}, {cx, cy - r}, {cx + r, cy}, {cx - r, cy}};
    for (std::int64_t j = start; j < 4; ++j)
      if (far(axis[j][0], axis[j][1])) return key(r, j);
    // Places 8k - 4 + j: j 0-3 on the rows y = cy +- r (x = cx +- k), 4-7
    // on the columns x = cx +- r (y = cy +- k).
    std::int64_t first = INT64_MAX;
    for (std::int64_t j = 0; j < 8 && r >= 2; ++j) {
      const std::int64_t kmin = std::max<std::int64_t>(1, (start + 4 - j + 7) / 8);
      if (kmin > r - 1) continue;
      const bool row = j < 4;
      const std::int64_t fixed = row ? (j % 2 == 0 ? cy + r : cy - r) : (j < 6 ? cx + r : cx - r);
      if (std::llabs(fixed - (row ? py : px)) <= reach) continue;
      const std::int64_t sign = row ? (j < 2 ? 1 : -1) : (j % 2 == 0 ? 1 : -1);
      const std::int64_t base = row ? cx : cy, q = row ? px : py;
      // |moving - q| = |k - u|.
      const std::int64_t u = sign * (q - base);
      const std::int64_t k = kmin < u - reach ? kmin : std::max(kmin, u + reach + 1);
      if (k <= r - 1) first = std::min(first, 8 * k - 4 + j);
    }
    if (first != INT64_MAX) return key(r, first);
    const std::int64_t corner[4][2] = {{cx + r, cy + r}, {cx + r, cy - r}, {cx - r, cy + r}, {cx - r, cy - r}};
    for (std::int64_t j = 0; j < 4; ++j)
      if (8 * r - 4 + j >= start && far(corner[j][0], corner[j][1])) return key(r, 8 * r - 4 + j);
  }
  return UINT64_MAX;
}

}  // namespace

bool cell(const BitGrid& g, std::int64_t x, std::int64_t y) {
  if (x < 0 || y < 0 || x >= g.w || y >= g.h) return false;
  return bit(g.data.bytes(), static_cast<std::size_t>(x + y * std::int64_t{g.w}));
}

void set_cell(BitGrid& g, std::int64_t x, std::int64_t y) {
  if (x < 0 || y < 0 || x >= g.w || y >= g.h) return;
  auto i = static_cast<std::size_t>(x + y * std::int64_t{g.w});
  if (i / 8 >= g.data.size()) return;
  g.data.make_mut()[i / 8] |= static_cast<std::uint8_t>(0x80u >> (i % 8));
}

std::int32_t ring_stop(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  std::int64_t m = std::max({std::int64_t{x} + 1, std::int64_t{w} - x, std::int64_t{y} + 1, std::int64_t{h} - y});
  if (m < 2) return 1;
  return static_cast<std::int32_t>(std::min<std::int64_t>(m, INT32_MAX));
}

std::int64_t last_ring(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  std::int64_t m = std::max({std::int64_t{x} + 1, std::int64_t{w} - x, std::int64_t{y} + 1, std::int64_t{h} - y});
  std::int64_t stop = m < 2 ? 1 : m;
  return std::min(stop - 1, std::max<std::int64_t>(w, h) + FAR_RINGS);
}

std::int32_t ring_place(std::int32_t dx, std::int32_t dy, std::int32_t r) {
  const std::int32_t d = dy < 1 ? 1 : 0;
  const std::int32_t l = dx < 1 ? 1 : 0;
  if (dx == 0) return d;
  if (dy == 0) return 2 + l;
  const std::int32_t ax = std::abs(dx), ay = std::abs(dy);
  if (ax == r && ay == r) return 8 * r - 4 + d + 2 * l;
  if (ay == r) return 8 * ax - 4 + d + 2 * l;
  return 8 * ay + d + 2 * l;
}

std::uint64_t ring_key(std::int32_t cx, std::int32_t cy, std::int32_t x, std::int32_t y) {
  const std::int64_t dx = std::int64_t{x} - cx, dy = std::int64_t{y} - cy;
  const std::int64_t r = chebyshev(x, y, cx, cy);
  if (r == 0) return 0;
  const auto place = ring_place(static_cast<std::int32_t>(dx), static_cast<std::int32_t>(dy), static_cast<std::int32_t>(r));
  return static_cast<std::uint64_t>(r) << 32 | static_cast<std::uint32_t>(place);
}

std::optional<Xy> ring_first(const BitGrid& g, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  std::optional<Xy> found;
  std::int64_t seen = 0;
  bool ended_early = true;
  ring_walk(x, y, w, h, [&](std::int32_t px, std::int32_t py) {
    if (cell(g, px, py)) {
      found = Xy{px, py};
      return false;
    }
    if (++seen == 1 + 4 * DIRECT_RINGS * (DIRECT_RINGS + 1)) {
      ended_early = false;
      return false;
    }
    return true;
  });
  if (found || ended_early) return found;

  // Past the walked rings: the set cell of least ring, then least place.
  const std::int64_t last = last_ring(x, y, w, h);
  if (g.w == 0) return std::nullopt;
  const std::span<const std::uint8_t> bytes = g.data.bytes();
  const std::int64_t gw = g.w, gh = g.h;
  std::int64_t best_ring = 0;
  std::int32_t best_place = 0;
  const auto consider = [&](std::uint64_t i) {
    const std::int64_t cx = static_cast<std::int64_t>(i % g.w), cy = static_cast<std::int64_t>(i / g.w);
    const std::int64_t r = chebyshev(cx, cy, x, y);
    if (r <= DIRECT_RINGS || r > last || (found && r > best_ring)) return;
    const std::int32_t place =
        ring_place(static_cast<std::int32_t>(cx - x), static_cast<std::int32_t>(cy - y), static_cast<std::int32_t>(r));
    if (!found || r < best_ring || place < best_place) {
      found = Xy{static_cast<std::int32_t>(cx), static_cast<std::int32_t>(cy)};
      best_ring = r;
      best_place = place;
    }
  };
  // Squares around the centre, each twice as wide: the best cell of a
  // square beats every cell outside it once its ring lies within the square.
  // A small grid, or a square whose rows would cost more than reading the
  // whole grid word by word (a row costs some 32 bytes' reading): the whole
  // grid.
  const std::uint64_t cells = std::uint64_t{g.w} * g.h;
  const bool small = cells / 8 <= WHOLE_BYTES;
  for (std::int64_t reach = 2 * DIRECT_RINGS;; reach *= 2) {
    const std::int64_t x0 = std::max<std::int64_t>(0, x - reach), x1 = std::min(gw - 1, x + reach);
    const std::int64_t y0 = std::max<std::int64_t>(0, y - reach), y1 = std::min(gh - 1, y + reach);
    found.reset();
    if (small || (x0 <= x1 && y0 <= y1 && 32 * static_cast<std::uint64_t>(y1 - y0 + 1) >= cells / 8)) {
      for (std::size_t i : set_bits(g)) {
        if (i >= cells) break;
        consider(i);
      }
      return found;
    }
    if (x0 <= x1)
      for (std::int64_t cy = y0; cy <= y1; ++cy)
        row_bits(bytes, static_cast<std::uint64_t>(cy * gw + x0), static_cast<std::uint64_t>(cy * gw + x1), consider);
    if (found && best_ring <= reach) return found;
    if (reach >= last || (x0 == 0 && y0 == 0 && x1 == gw - 1 && y1 == gh - 1)) return found;
  }
}

void SetBits::iterator::advance() {
  const std::size_t n = bytes_.size();
  const std::size_t words_end = n - n % 8;
  const std::uint8_t* bytes = bytes_.data();
  // Clear runs of four words are passed over whole.
  while (next_ + 32 <= words_end) {
    std::uint64_t w[4];
    std::memcpy(w, bytes + next_, sizeof w);
    if ((w[0] | w[1] | w[2] | w[3]) != 0) break;
    next_ += 32;
  }
  while (next_ < words_end) {
    std::uint64_t w = 0;
    std::memcpy(&w, bytes + next_, sizeof w);
    base_ = next_ * 8;
    next_ += 8;
    if (w != 0) {
      // The first byte holds the most significant bits.
      if constexpr (std::endian::native == std::endian::little) w = std::byteswap(w);
      word_ = w;
      return;
    }
  }
  while (next_ < n) {
    std::uint64_t w = std::uint64_t{bytes_[next_]} << 56;
    base_ = next_ * 8;
    ++next_;
    if (w != 0) {
      word_ = w;
      return;
    }
  }
  word_ = 0;
}

BitGrid border(const BitGrid& g) {
  if (g.w <= 2 || g.h <= 2) return g;
  std::vector<std::uint8_t> out = g.data.bytes();
  const std::int64_t w = g.w, h = g.h;
  // The cells as one bit stream with clear padding on both sides, wide
  // enough for reads a row and a word away from any cell of the grid.
  const std::size_t n = out.size();
  const auto pad = static_cast<std::size_t>(w / 8 + 16);
  std::vector<std::uint8_t> padded(pad + n + pad, 0);
  std::memcpy(padded.data() + pad, out.data(), n);
  const auto front = static_cast<std::int64_t>(pad) * 8;
  // 64 cells from cell p on, the first in the most significant bit.
  const auto at = [&](std::int64_t p) {
    const auto q = static_cast<std::uint64_t>(p + front);
    std::uint64_t word = 0;
    std::memcpy(&word, padded.data() + q / 8, sizeof word);
    if constexpr (std::endian::native == std::endian::little) word = std::byteswap(word);
    const unsigned shift = q % 8;
    if (shift == 0) return word;
    return word << shift | std::uint64_t{padded[q / 8 + 8]} >> (8 - shift);
  };
  // Each row's cells with both neighbours set, then those whose rows above and below are so too.
  const auto across = [&](std::int64_t p) { return at(p - 1) & at(p) & at(p + 1); };
  const auto square = [&](std::int64_t p) { return across(p - w) & across(p) & across(p + w); };
  // The cells off the outer rows and columns among the 64 from p on.
  const auto inner = [&](std::int64_t p) {
    std::uint64_t m = 0;
    for (std::int64_t y = std::max<std::int64_t>(1, p / w); y <= h - 2 && y * w <= p + 63; ++y) {
      const std::int64_t a = std::max(p, y * w + 1), b = std::min(p + 63, y * w + w - 2);
      if (a > b) continue;
      const std::int64_t len = b - a + 1;
      const std::uint64_t run = len == 64 ? ~std::uint64_t{0} : ((std::uint64_t{1} << len) - 1) << (64 - len);
      m |= run >> (a - p);
    }
    return m;
  };
  const std::int64_t first = w + 1, last = (h - 2) * w + w - 2;
  for (std::int64_t p = first / 64 * 64; p <= last && static_cast<std::uint64_t>(p) / 8 < n; p += 64) {
    const std::uint64_t interior = square(p) & inner(p);
    if (interior == 0) continue;
    for (std::size_t k = 0; k < 8; ++k) {
      const std::size_t byte = static_cast<std::size_t>(p) / 8 + k;
      if (byte >= n) break;
      out[byte] &= static_cast<std::uint8_t>(~(interior >> (56 - 8 * k)));
    }
  }
  return BitGrid{g.w, g.h, formats::save::objects::GridBytes(std::move(out))};
}

bool overlaps(const BitGrid& a, const BitGrid& b) {
  if (a.w == 0 || a.h == 0 || b.w == 0 || b.h == 0) return false;
  if (a.w == b.w && a.h == b.h) {
    const auto& ab = a.data.bytes();
    const auto& bb = b.data.bytes();
    const std::size_t n = std::min(ab.size(), bb.size());
    for (std::size_t i = 0; i < n; ++i)
      if ((ab[i] & bb[i]) != 0) return true;
    return false;
  }
  const BitGrid& src = b.w < a.w ? a : b;
  const BitGrid& dst = b.w < a.w ? b : a;
  for (std::size_t i : set_bits(src)) {
    const std::uint64_t sx = i % src.w, sy = i / src.w;
    if (sy >= src.h) continue;
    const std::uint64_t tx = sx * dst.w / src.w, ty = sy * dst.h / src.h;
    if (cell(dst, static_cast<std::int64_t>(tx), static_cast<std::int64_t>(ty))) return true;
  }
  return false;
}

std::int32_t distance(const BitGrid& a, const BitGrid& b, bool exhaustive) {
  if (overlaps(a, b)) return 0;
  const BitGrid ea = border(a);
  const BitGrid eb = border(b);
  std::int64_t best = -1;
  auto offer = [&](std::int64_t d) {
    if (best == -1 || d < best) best = d;
  };
  // Set cells by x, then y.
  auto cells_by_column = [](const BitGrid& g) {
    std::vector<std::pair<std::int64_t, std::int64_t>> out;
    const std::uint64_t cells = std::uint64_t{g.w} * g.h;
    for (std::size_t i : set_bits(g)) {
      if (i >= cells) break;
      out.emplace_back(static_cast<std::int64_t>(i % g.w), static_cast<std::int64_t>(i / g.w));
    }
    std::stable_sort(out.begin(), out.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
    return out;
  };
  const auto from = cells_by_column(ea);
  if (exhaustive) {
    const auto to = cells_by_column(eb);
    for (const auto& [px, py] : from)
      for (const auto& [qx, qy] : to) offer(chebyshev(px, py, qx, qy));
  } else {
    // Each border cell of a walks rings around b's middle: the walk ends at
    // the first place farther than the best distance so far on both axes.
    // Only b's border cells change anything along the way, so the walk
    // goes from one of them to the next, in walking order, up to that place.
    const auto ew = static_cast<std::int32_t>(std::min<std::uint32_t>(eb.w, INT32_MAX));
    const auto eh = static_cast<std::int32_t>(std::min<std::uint32_t>(eb.h, INT32_MAX));
    const std::int32_t cx = ew / 2, cy = eh / 2;
    const std::int64_t last = last_ring(cx, cy, ew, eh);
    struct Along {
      std::uint64_t key;
      std::int64_t x, y;
    };
    std::vector<Along> along;
    const std::uint64_t cells = std::uint64_t{eb.w} * eb.h;
    for (std::size_t i : set_bits(eb)) {
      if (i >= cells) break;
      const auto x = static_cast<std::int32_t>(i % eb.w), y = static_cast<std::int32_t>(i / eb.w);
      along.push_back({ring_key(cx, cy, x, y), x, y});
    }
    std::sort(along.begin(), along.end(), [](const Along& l, const Along& r) { return l.key < r.key; });
    for (const auto& [px, py] : from) {
      std::uint64_t stop = best == -1 ? UINT64_MAX : first_far(cx, cy, px, py, best, 0, last);
      for (std::size_t i = 0; i < along.size() && along[i].key < stop; ++i) {
        const std::int64_t d = chebyshev(px, py, along[i].x, along[i].y);
        if (best != -1 && d >= best) continue;
        best = d;
        stop = first_far(cx, cy, px, py, best, along[i].key + 1, last);
      }
    }
  }
  return static_cast<std::int32_t>(best);
}

}  // namespace sim::map::territory
