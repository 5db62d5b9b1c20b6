#include "sim/law/patrol/points.hpp"

#include <algorithm>
#include <array>
#include <iterator>
#include <bit>
#include <cstring>
#include <limits>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "base/cpu.hpp"
#include "base/fatal.hpp"
#include "base/text.hpp"
#include "sim/map/path/doors.hpp"
#include "sim/map/path/network.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/map.hpp"

namespace sim::law::patrol::point {

namespace {

using core::rng::GameRng;
using core::rng::Rem15;
using formats::save::objects::BitGrid;

constexpr Jump compose(const Jump& first, const Jump& then) {
  // then(first(s)) = then.a * (first.a * s + first.c) + then.c
  return {then.a * first.a, then.a * first.c + then.c};
}

constexpr std::array<Jump, 33> STEPS = [] {
  std::array<Jump, 33> s{};
  for (std::size_t j = 1; j < s.size(); ++j) s[j] = compose(s[j - 1], Jump{core::rng::MUL, core::rng::ADD});
  return s;
}();

constexpr std::uint32_t value_of(std::uint32_t state) { return (state >> 16) & 0x7FFF; }
constexpr std::uint32_t after(std::uint32_t s, std::size_t j) { return STEPS[j].a * s + STEPS[j].c; }

// The tries left after the groups of four, made with real draws; the column
// through `column`.
template <class Column>
BlockHit single_tries(GameRng& rng, const BitGrid& grid, std::uint32_t done, std::uint32_t count, Column&& column,
                      const Rem15& rows) {
  for (; done < count; ++done) {
    const std::uint32_t x = column(rng.next());
    const std::uint32_t y = rows.rem(rng.next());
    if (cell(grid, x, y)) return {true, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), done + 1};
  }
  return {};
}

// Groups of four tries read from one state without stepping, a try looked
// at only when `wanted` takes its column; the rest with real draws.
template <class Column, class Wanted>
BlockHit grouped_tries(GameRng& rng, std::uint32_t h, const BitGrid& grid, std::uint32_t count, Column&& column,
                       Wanted&& wanted) {
  const Rem15 rows = Rem15::make(h);
  std::uint32_t done = 0;
  for (; count - done >= 4; done += 4) {
    const std::uint32_t s = rng.state;
    for (std::uint32_t t = 0; t < 4; ++t) {
      const std::uint32_t x = column(value_of(after(s, 2 * t + 1)));
      if (!wanted(x)) continue;
      const std::uint32_t y = rows.rem(value_of(after(s, 2 * t + 2)));
      if (cell(grid, x, y)) {
        rng.state = after(s, 2 * t + 2);
        rng.drawn += 2 * t + 2;
        return {true, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), done + t + 1};
      }
    }
    rng.state = after(s, 8);
    rng.drawn += 8;
  }
  return single_tries(rng, grid, done, count, column, rows);
}

// The tries of the point phase made tile by tile before the block's street
// tiles are looked up once.
constexpr std::uint32_t TILE_TRIES = 32;

// The point phase after a block was found on try n: two draws a try, a tile
// of the block's 5 x 5, until one is on the street network or the tries run
// out (at least one try). After TILE_TRIES misses the block's network tiles
// are known from one look, and a block with none takes its remaining tries'
// draws at once.
std::optional<world::Pos> point_phase(const world::map::Map& map, GameRng& rng, std::int32_t bx, std::int32_t by,
                                      std::uint32_t n, std::uint32_t tries) {
  const std::int32_t x0 = world::block_start(bx), y0 = world::block_start(by);
  auto found = [&](std::int32_t tx, std::int32_t ty) {
    world::Pos p = world::Pos::centre(tx, ty);
    map::path::pavement_sub(map, rng, p);
    return p;
  };
  const bool traced = core::rng::draw_trace_active();
  for (std::uint32_t k = 0;; ++k) {
    if (k == TILE_TRIES && !traced) break;
    const std::int32_t tx = x0 + static_cast<std::int32_t>(rng.next() % 5);
    const std::int32_t ty = y0 + static_cast<std::int32_t>(rng.next() % 5);
    if (map::path::on_network(map, tx, ty)) return found(tx, ty);
    if (++n >= tries) return std::nullopt;
  }
  std::uint32_t street = 0;
  for (std::int32_t dy = 0; dy < 5; ++dy)
    for (std::int32_t dx = 0; dx < 5; ++dx)
      if (map::path::on_network(map, x0 + dx, y0 + dy)) street |= 1u << (dy * 5 + dx);
  if (street == 0) {
    advance(rng, 2 * std::uint64_t{tries - n});
    return std::nullopt;
  }
  for (;;) {
    const auto dx = static_cast<std::int32_t>(rng.next() % 5);
    const auto dy = static_cast<std::int32_t>(rng.next() % 5);
    if ((street >> (dy * 5 + dx)) & 1) return found(x0 + dx, y0 + dy);
    if (++n >= tries) return std::nullopt;
  }
}

// The block phase of the plain loop: two real draws a try, up to `count`.
BlockHit plain_block_tries(GameRng& rng, std::int32_t w, std::int32_t h, const BitGrid& grid, std::uint32_t count) {
  for (std::uint32_t n = 0; n < count;) {
    const std::int32_t x = static_cast<std::int32_t>(rng.next()) % w;
    const std::int32_t y = static_cast<std::int32_t>(rng.next()) % h;
    ++n;
    if (cell(grid, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y))) return {true, x, y, n};
  }
  return {};
}

bool fast_sizes(std::int32_t w, std::int32_t h) { return w >= 1 && w <= 32767 && h >= 1 && h <= 32767; }

std::bitset<256> column_set(const BitGrid& grid, std::uint32_t map_w, std::uint32_t map_h) {
  std::bitset<256> cols;
  if (grid.w == 0) return cols;
  const std::uint64_t limit = std::min<std::uint64_t>(std::uint64_t{grid.w} * std::min(grid.h, map_h),
                                                      std::uint64_t{grid.data.size()} * 8);
  const std::uint32_t width = std::min(grid.w, map_w);
  // Most of a patrol's grid is empty: empty bytes are passed over, eight
  // at a time.
  const auto bytes = static_cast<std::size_t>((limit + 7) / 8);
  const std::uint8_t* data = grid.data.bytes().data();
  for (std::size_t b = 0; b < bytes; ++b) {
    if (b % 8 == 0 && bytes - b >= 8) {
      std::uint64_t word;
      std::memcpy(&word, data + b, sizeof word);
      if (word == 0) {
        b += 7;
        continue;
      }
    }
    const std::uint8_t v = data[b];
    if (v == 0) continue;
    for (std::uint32_t k = 0; k < 8; ++k) {
      const std::uint64_t n = std::uint64_t{b} * 8 + k;
      if (n >= limit) break;
      if (((v >> (7 - k)) & 1) == 0) continue;
      const auto c = static_cast<std::uint32_t>(n % grid.w);
      if (c < width) cols.set(c);
    }
  }
  return cols;
}

std::string show(const BlockHit& b, std::uint32_t state) {
  return base::cat(b.found ? "found" : "none", " (", b.x, ", ", b.y, ") count ", b.count, " state ", state);
}

}  // namespace

const std::vector<std::uint8_t>& mod_table(std::uint32_t modulus) {
  // A cache: the same answer as computing anew, only faster.
  thread_local ModTable kept;
  if (kept.modulus != modulus || kept.table.size() != MOD_ENTRIES) {
    kept.table.resize(MOD_ENTRIES);
    for (std::size_t i = 0; i < MOD_ENTRIES; ++i) kept.table[i] = static_cast<std::uint8_t>(i % modulus);
    kept.modulus = modulus;
  }
  return kept.table;
}

Jump jump(std::uint64_t n) {
  Jump result, power{core::rng::MUL, core::rng::ADD};
  for (; n != 0; n >>= 1) {
    if (n & 1) result = compose(result, power);
    power = compose(power, power);
  }
  return result;
}

void advance(GameRng& rng, std::uint64_t n) {
  const Jump j = jump(n);
  rng.state = j.a * rng.state + j.c;
  rng.drawn += n;
}

bool cell(const BitGrid& grid, std::uint32_t x, std::uint32_t y) {
  if (x >= grid.w || y >= grid.h) return false;
  const std::uint64_t n = x + std::uint64_t{grid.w} * y;
  if (n / 8 >= grid.data.size()) return false;
  return ((grid.data[static_cast<std::size_t>(n / 8)] >> (7 - n % 8)) & 1) != 0;
}

BlockHit block_tries(GameRng& rng, std::uint32_t w, std::uint32_t h, const BitGrid& grid, std::uint32_t count) {
  const Rem15 cols = Rem15::make(w);
  return grouped_tries(rng, h, grid, count, [&](std::uint32_t v) { return cols.rem(v); },
                       [](std::uint32_t) { return true; });
}

BlockHit block_tries_cols(GameRng& rng, std::uint32_t, std::uint32_t h, const BitGrid& grid, std::uint32_t count,
                          const std::bitset<256>& colset, const std::vector<std::uint8_t>& mods) {
  if (mods.size() != MOD_ENTRIES)
    base::fatal(base::cat("block_tries_cols: the modulo table holds ", mods.size(), " values, not 32768 values"));
  return grouped_tries(rng, h, grid, count, [&](std::uint32_t v) { return std::uint32_t{mods[v]}; },
                       [&](std::uint32_t x) { return colset.test(x); });
}

std::optional<world::Pos> pick_point_plain(const world::map::Map& map, GameRng& rng, const BitGrid& grid,
                                           std::uint32_t tries) {
  if (map.width <= 0 || map.height <= 0) return std::nullopt;
  const BlockHit b = plain_block_tries(rng, map.width, map.height, grid, std::max<std::uint32_t>(tries, 1));
  if (!b.found) return std::nullopt;
  return point_phase(map, rng, b.x, b.y, b.count, tries);
}

std::optional<world::Pos> pick_point(const world::map::Map& map, GameRng& rng, const BitGrid& grid,
                                     std::uint32_t tries) {
  if (map.width <= 0 || map.height <= 0) return std::nullopt;
  // The draw trace names every draw, so a traced run takes the plain loop.
  if (!fast_sizes(map.width, map.height) || core::rng::draw_trace_active())
    return pick_point_plain(map, rng, grid, tries);
  const auto w = static_cast<std::uint32_t>(map.width), h = static_cast<std::uint32_t>(map.height);
  const std::uint32_t f = std::max<std::uint32_t>(tries, 1);
  std::optional<std::pair<BlockHit, std::uint32_t>> reference;
  if (PICK_VERIFY.on()) {
    GameRng copy = rng;
    const BlockHit b = plain_block_tries(copy, map.width, map.height, grid, f);
    reference.emplace(b, copy.state);
  }
  BlockHit hit = block_tries(rng, w, h, grid, std::min<std::uint32_t>(f, 16));
  if (!hit.found && f > 16) {
    if (w > 256) {
      hit = block_tries(rng, w, h, grid, f - 16);
    } else if (const auto cols = column_set(grid, w, h); cols.none()) {
      advance(rng, 2 * std::uint64_t{f - 16});
    } else {
      hit = block_tries_cols(rng, w, h, grid, f - 16, cols, mod_table(w));
    }
    if (hit.found) hit.count += 16;
  }
  if (reference && (reference->first != hit || reference->second != rng.state))
    base::fatal(base::cat("QZ_PICK_VERIFY: grid ", grid.w, "x", grid.h, ", map ", w, "x", h, ", max ", f, ": plain ",
                          show(reference->first, reference->second), ", fast ", show(hit, rng.state)));
  if (!hit.found) return std::nullopt;
  return point_phase(map, rng, hit.x, hit.y, hit.count, tries);
}

namespace {

// The block of the start search: two draws a try (column mod the grid's
// width, row mod its height) until a set cell.
BlockHit start_block_plain(GameRng& rng, const BitGrid& grid, std::uint32_t tries) {
  for (std::uint32_t k = 0; k < tries; ++k) {
    const std::uint32_t x = rng.next() % grid.w;
    const std::uint32_t y = rng.next() % grid.h;
    if (cell(grid, x, y)) return {true, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), k + 1};
  }
  return {};
}

BlockHit start_block(GameRng& rng, const BitGrid& grid, std::uint32_t tries) {
  // The draw trace names every draw, so a traced run takes the plain loop.
  if (core::rng::draw_trace_active() || grid.w > 32767 || grid.h > 32767) return start_block_plain(rng, grid, tries);
  const Rem15 cols = Rem15::make(grid.w);
  const auto column = [&](std::uint32_t v) { return cols.rem(v); };
  if (grid.w > 256) return grouped_tries(rng, grid.h, grid, tries, column, [](std::uint32_t) { return true; });
  const std::bitset<256> set = column_set(grid, grid.w, grid.h);
  if (set.none()) {
    advance(rng, 2 * std::uint64_t{tries});
    return {};
  }
  return grouped_tries(rng, grid.h, grid, tries, column, [&](std::uint32_t x) { return set.test(x); });
}

std::optional<world::Pos> start_from(const world::map::Map& map, GameRng& rng, const BlockHit& b, std::uint32_t tries,
                                     BusinessCache* cache) {
  if (!b.found) return std::nullopt;
  const std::uint64_t more = std::uint64_t{tries} * 12;
  const auto capped = static_cast<std::uint32_t>(std::min<std::uint64_t>(more, std::numeric_limits<std::uint32_t>::max()));
  return near_business(map, rng, 5 * b.x + 2, 5 * b.y + 2, capped, cache);
}

}  // namespace

std::optional<world::Pos> start_pos_plain(const world::map::Map& map, GameRng& rng, const BitGrid& grid,
                                          std::uint32_t tries) {
  if (tries == 0 || grid.w == 0 || grid.h == 0) return std::nullopt;
  return start_from(map, rng, start_block_plain(rng, grid, tries), tries, nullptr);
}

std::optional<world::Pos> start_pos(const world::map::Map& map, GameRng& rng, const BitGrid& grid,
                                    std::uint32_t tries, BusinessCache* cache) {
  if (tries == 0 || grid.w == 0 || grid.h == 0) return std::nullopt;
  std::optional<std::pair<BlockHit, std::uint32_t>> reference;
  if (PICK_VERIFY.on()) {
    GameRng copy = rng;
    const BlockHit b = start_block_plain(copy, grid, tries);
    reference.emplace(b, copy.state);
  }
  const BlockHit hit = start_block(rng, grid, tries);
  if (reference && (reference->first != hit || reference->second != rng.state))
    base::fatal(base::cat("QZ_PICK_VERIFY: start grid ", grid.w, "x", grid.h, ", max ", tries, ": plain ",
                          show(reference->first, reference->second), ", fast ", show(hit, rng.state)));
  return start_from(map, rng, hit, tries, cache);
}

namespace {

constexpr std::uint8_t LEGAL_BUSINESS = 3;
// The tries made before the map is searched for a legal business.
constexpr std::uint32_t NEAR_PLAIN_TRIES = 48;

// Whether a try at the tile finds a legal business: the tile's own kind,
// or its anchor's.
bool business_at(const world::map::Map& map, std::int16_t tx, std::int16_t ty) {
  const world::map::Tile* t = map.tile(tx, ty);
  if (!t) return false;
  if (t->anchor && !(t->anchor->first == static_cast<std::uint16_t>(tx) &&
                     t->anchor->second == static_cast<std::uint16_t>(ty))) {
    t = map.tile(t->anchor->first, t->anchor->second);
    if (!t) return false;
  }
  return t->kind == LEGAL_BUSINESS;
}

// The radius of try k: 1, then one more at tries 2, 14, 26, ...
std::int32_t radius_at(std::uint32_t k) { return k < 2 ? 1 : 2 + static_cast<std::int32_t>((k - 2) / 12); }
bool widens(std::uint32_t k, std::uint32_t from) { return k > from && k >= 2 && (k - 2) % 12 == 0; }

// Tries `from` to `to` (1-based, inclusive) of the business search.
std::optional<world::Pos> near_tries(const world::map::Map& map, GameRng& rng, std::int32_t cx, std::int32_t cy,
                                     std::uint32_t from, std::uint32_t to) {
  std::int32_t r = radius_at(from);
  for (std::uint32_t k = from; k <= to && k != 0; ++k) {  // k wraps to 0 after the last value
    if (widens(k, from)) ++r;
    const auto offset = [&] {
      const bool even = rng.next() % 2 == 0;
      const auto v = static_cast<std::int32_t>(rng.next()) % r;
      return even ? -v : v;
    };
    const std::int32_t dx = offset();
    const std::int32_t dy = offset();
    const auto tx = static_cast<std::int16_t>(cx + dx), ty = static_cast<std::int16_t>(cy + dy);
    if (!business_at(map, tx, ty)) continue;
    world::Pos door = world::Pos::centre(tx, ty);
    if (map::path::street_door(map, rng, door)) return world::Pos::centre(tx, ty);
  }
  return std::nullopt;
}

// Tries k, k + 1, ... of one radius read from the generator's state `s`
// without drawing, until one finds a business tile or `n` are made; `rem`
// reduces a 15-bit value modulo the radius. Returns the tries made, the
// hit among them (the last) or none; `s` is left after them.
template <class Rem>
std::uint64_t radius_tries(const BusinessTiles& business, std::uint32_t& s, std::int32_t cx, std::int32_t cy,
                           std::uint64_t n, const Rem& rem, bool& hit, std::int16_t& tx, std::int16_t& ty) {
  const auto offset = [&](std::uint32_t sign, std::uint32_t value) {
    const auto v = static_cast<std::int32_t>(rem(value_of(value)));
    return (sign & 0x10000) == 0 ? -v : v;  // the sign draw's lowest bit
  };
  const auto column = [&](std::uint32_t at, std::size_t j) {
    return static_cast<std::int16_t>(cx + offset(after(at, 4 * j + 1), after(at, 4 * j + 2)));
  };
  const auto row = [&](std::uint32_t at, std::size_t j) {
    return static_cast<std::int16_t>(cy + offset(after(at, 4 * j + 3), after(at, 4 * j + 4)));
  };
  std::uint64_t made = 0;
  // Four tries from one state. Their columns are all looked at; almost all
  // hold no business, and only the others take their rows.
  for (; n - made >= 4; made += 4) {
    std::int16_t xs[4];
    unsigned cols = 0;
    for (std::size_t j = 0; j < 4; ++j) {
      xs[j] = column(s, j);
      cols |= static_cast<unsigned>(business.column(xs[j])) << j;
    }
    for (; cols != 0; cols &= cols - 1) {
      const auto j = static_cast<std::size_t>(std::countr_zero(cols));
      const std::int16_t y = row(s, j);
      if (!business.at(xs[j], y)) continue;
      s = after(s, 4 * j + 4);
      tx = xs[j];
      ty = y;
      hit = true;
      return made + j + 1;
    }
    s = after(s, 16);
  }
  for (; made < n; ++made) {
    tx = column(s, 0);
    ty = row(s, 0);
    const bool found = business.at(tx, ty);
    s = after(s, 4);
    if (found) {
      hit = true;
      return made + 1;
    }
  }
  hit = false;
  return made;
}

#if defined(__x86_64__)
// The lanes' draw steps of eight tries: try j's four draws are the
// state's (4j + 1)th to (4j + 4)th successors.
struct alignas(32) LaneSteps {
  std::array<std::array<std::uint32_t, 8>, 4> a, c;  // by draw of the try, then by lane
};
constexpr LaneSteps LANE_STEPS = [] {
  LaneSteps l{};
  for (std::size_t d = 0; d < 4; ++d)
    for (std::size_t j = 0; j < 8; ++j) {
      l.a[d][j] = STEPS[4 * j + d + 1].a;
      l.c[d][j] = STEPS[4 * j + d + 1].c;
    }
  return l;
}();

// Draw k (0 to 3) of each of eight tries from the state.
[[gnu::target("avx2")]] inline __m256i lane_draw(__m256i state, std::size_t k) {
  const auto* a = reinterpret_cast<const __m256i*>(LANE_STEPS.a[k].data());
  const auto* c = reinterpret_cast<const __m256i*>(LANE_STEPS.c[k].data());
  return _mm256_add_epi32(_mm256_mullo_epi32(_mm256_load_si256(a), state), _mm256_load_si256(c));
}

// The 16-bit coordinate of a sign draw's and a value draw's offset from the
// centre, the remainder by (m, d) as Rem15 takes it.
[[gnu::target("avx2")]] inline __m256i lane_coordinate(__m256i sign, __m256i value, std::int32_t centre, __m256i m,
                                                       __m256i d) {
  const __m256i v = _mm256_and_si256(_mm256_srli_epi32(value, 16), _mm256_set1_epi32(0x7FFF));
  // low = m * v mod 2^32, remainder = low * d >> 32, taken in 16-bit halves
  // of low.
  const __m256i low = _mm256_mullo_epi32(m, v);
  const __m256i hi = _mm256_mullo_epi32(_mm256_srli_epi32(low, 16), d);
  const __m256i lo = _mm256_srli_epi32(_mm256_mullo_epi32(_mm256_and_si256(low, _mm256_set1_epi32(0xFFFF)), d), 16);
  const __m256i rem = _mm256_srli_epi32(_mm256_add_epi32(hi, lo), 16);
  // An even sign draw (bit 16 of its state clear) makes the offset negative.
  const __m256i negative = _mm256_cmpeq_epi32(_mm256_and_si256(sign, _mm256_set1_epi32(0x10000)), _mm256_setzero_si256());
  const __m256i offset = _mm256_sub_epi32(_mm256_xor_si256(rem, negative), negative);
  return _mm256_srai_epi32(_mm256_slli_epi32(_mm256_add_epi32(_mm256_set1_epi32(centre), offset), 16), 16);
}

// Lanes whose value lies in 0 to n - 1.
[[gnu::target("avx2")]] inline __m256i lane_below(__m256i v, std::uint32_t n) {
  const __m256i bias = _mm256_set1_epi32(static_cast<int>(0x80000000u));
  return _mm256_cmpgt_epi32(_mm256_set1_epi32(static_cast<int>(n ^ 0x80000000u)), _mm256_xor_si256(v, bias));
}

// Eight tries from state s, try j's remainders by (multiplier[j],
// divisor[j]) as Rem15 takes them: a bit a try whose tile is a business
// tile (`tiles` as BusinessTiles keeps them, `clear` the index of its clear
// entry), and the tiles in `xs` and `ys`.
[[gnu::target("avx2")]] unsigned tile_hits_avx2(const std::uint8_t* tiles, std::uint32_t across, std::uint32_t down,
                                               std::uint32_t clear, std::uint32_t s, std::int32_t cx, std::int32_t cy,
                                               const std::uint32_t* multiplier, const std::uint32_t* divisor,
                                               std::int32_t* xs, std::int32_t* ys) {
  const __m256i state = _mm256_set1_epi32(static_cast<int>(s));
  const __m256i m = _mm256_load_si256(reinterpret_cast<const __m256i*>(multiplier));
  const __m256i d = _mm256_load_si256(reinterpret_cast<const __m256i*>(divisor));
  const __m256i x = lane_coordinate(lane_draw(state, 0), lane_draw(state, 1), cx, m, d);
  const __m256i y = lane_coordinate(lane_draw(state, 2), lane_draw(state, 3), cy, m, d);
  _mm256_store_si256(reinterpret_cast<__m256i*>(xs), x);
  _mm256_store_si256(reinterpret_cast<__m256i*>(ys), y);
  // Unsigned compares: a negative coordinate is off the grid too.
  const __m256i inside = _mm256_and_si256(lane_below(x, across), lane_below(y, down));
  const __m256i at = _mm256_add_epi32(x, _mm256_mullo_epi32(y, _mm256_set1_epi32(static_cast<int>(across))));
  const __m256i index = _mm256_blendv_epi8(_mm256_set1_epi32(static_cast<int>(clear)), at, inside);
  const __m256i held = _mm256_and_si256(_mm256_i32gather_epi32(reinterpret_cast<const int*>(tiles), index, 1),
                                        _mm256_set1_epi32(0xFF));
  const __m256i none = _mm256_cmpeq_epi32(held, _mm256_setzero_si256());
  return ~static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(none))) & 0xFFu;
}

// Tries k, k + 1, ... eight at a time, until one finds a business tile or
// fewer than eight are left or a radius leaves Rem15's range; as
// radius_tries, the tries made with the hit last.
std::uint64_t wide_tries(const BusinessTiles& business, std::uint32_t& s, std::int32_t cx, std::int32_t cy,
                         std::uint64_t k, std::uint64_t to, bool& hit, std::int16_t& tx, std::int16_t& ty) {
  alignas(32) std::uint32_t multiplier[8], divisor[8];
  alignas(32) std::int32_t xs[8], ys[8];
  std::uint64_t made = 0;
  std::int32_t held = 0;  // the radius the lanes' remainders are for
  std::uint32_t widen = 0;  // the first lane of the next radius
  Rem15 now{}, next{};
  hit = false;
  for (; k + 7 <= to; k += 8, made += 8) {
    // Eight tries span at most one widening of the radius (every 12 tries).
    const std::int32_t r = radius_at(static_cast<std::uint32_t>(k));
    if (r + 1 > 32767) break;
    const auto lanes = static_cast<std::uint32_t>(k < 2 ? 2 - k : 12 - (k - 2) % 12);
    if (r != held || lanes != widen) {
      if (r != held) {
        now = r == held + 1 ? next : Rem15::make(static_cast<std::uint32_t>(r));
        next = Rem15::make(static_cast<std::uint32_t>(r + 1));
        held = r;
      }
      widen = lanes;
      for (std::uint32_t j = 0; j < 8; ++j) {
        const Rem15& m = j < widen ? now : next;
        multiplier[j] = static_cast<std::uint32_t>(m.multiplier);
        divisor[j] = m.divisor;
      }
    }
    const unsigned hits = tile_hits_avx2(business.tile_bytes(), business.across(), business.down(),
                                         business.clear_entry(), s, cx, cy, multiplier, divisor, xs, ys);
    if (hits != 0) {
      const auto j = static_cast<std::uint32_t>(std::countr_zero(hits));
      s = after(s, 4 * j + 4);
      tx = static_cast<std::int16_t>(xs[j]);
      ty = static_cast<std::int16_t>(ys[j]);
      hit = true;
      return made + j + 1;
    }
    s = after(s, 32);
  }
  return made;
}
#endif

// The same tries read from the generator's state without drawing. The tries
// of a radius whose square around the centre holds no business tile are
// passed over at once; the state is written back only before a door is
// looked for and at the end.
std::optional<world::Pos> indexed_tries(const world::map::Map& map, const BusinessTiles& business, GameRng& rng,
                                        std::int32_t cx, std::int32_t cy, std::uint32_t from, std::uint32_t to) {
  constexpr std::int64_t LOW = std::numeric_limits<std::int16_t>::min(), HIGH = std::numeric_limits<std::int16_t>::max();
  std::uint32_t s = rng.state;
  std::uint64_t made = 0;  // tries not yet counted in rng.drawn
  bool near = false;
#if defined(__x86_64__)
  const bool wide = base::cpu::avx2() && !NEAR_NARROW.on();
#endif
  for (std::uint64_t k = from; k <= to;) {
    const std::int32_t r = radius_at(static_cast<std::uint32_t>(k));
    // The radius grows at tries 2, 14, 26, ...
    const std::uint64_t last = std::min<std::uint64_t>(k < 2 ? 1 : k + 11 - (k - 2) % 12, to);
    const std::uint64_t n = last - k + 1;
    const std::int64_t half = r - 1;
    // A square within 16-bit coordinates holds the tries' tiles unwrapped.
    const bool unwrapped = cx - half >= LOW && cx + half <= HIGH && cy - half >= LOW && cy + half <= HIGH;
    // The squares grow about one centre: once one holds a business tile,
    // so do the later ones.
    if (unwrapped && !near && business.none_near(cx, cy, half)) {
      const Jump j = jump(4 * n);
      s = j.a * s + j.c;
      made += n;
      k += n;
      continue;
    }
    near = true;
    bool hit = false;
    std::int16_t tx = 0, ty = 0;
    std::uint64_t m = 0;
#if defined(__x86_64__)
    if (wide) m = wide_tries(business, s, cx, cy, k, to, hit, tx, ty);
#endif
    if (m == 0 && !hit) {
      if (r <= 32767) {
        const Rem15 mod = Rem15::make(static_cast<std::uint32_t>(r));
        m = radius_tries(business, s, cx, cy, n, [&](std::uint32_t v) { return mod.rem(v); }, hit, tx, ty);
      } else {
        m = radius_tries(business, s, cx, cy, n, [](std::uint32_t v) { return v; }, hit, tx, ty);  // below the radius
      }
    }
    made += m;
    k += m;
    if (!hit) continue;
    rng.state = s;
    rng.drawn += 4 * made;
    made = 0;
    world::Pos door = world::Pos::centre(tx, ty);
    if (map::path::street_door(map, rng, door)) return world::Pos::centre(tx, ty);
    s = rng.state;
  }
  rng.state = s;
  rng.drawn += 4 * made;
  return std::nullopt;
}

}  // namespace

BusinessTiles::BusinessTiles(const world::map::Map& map) {
  if (map.width <= 0 || map.height <= 0 || map.tiles.empty()) return;
  // A try's tile has 16-bit coordinates: tiles past them are never reached,
  // nor rows past the map's tiles.
  const std::int64_t stride = world::tiles_across(std::int64_t{map.width});
  const auto count = std::ssize(map.tiles);
  across_ = static_cast<std::uint32_t>(std::min<std::int64_t>(stride, 32768));
  down_ = static_cast<std::uint32_t>(std::min<std::int64_t>(
      {world::tiles_across(std::int64_t{map.height}), 32768, (count + stride - 1) / stride}));
  const std::size_t cells = std::size_t{across_} * down_;
  tiles_.assign(cells + 4, 0);  // a word read at the clear entry stays inside
  columns_.assign(std::size_t{across_} + 1, 0);
  sums_.assign((std::size_t{across_} + 1) * (down_ + 1), 0);
  for (std::int64_t y = 0; y < down_; ++y) {
    std::uint32_t row = 0;  // this row's tiles left of x
    for (std::int64_t x = 0; x < across_; ++x) {
      const std::int64_t i = x + y * stride;
      bool legal = false;
      if (i < count) {
        const world::map::Tile& t = map.tiles[static_cast<std::size_t>(i)];
        // Most tiles are no business and have no anchor elsewhere.
        legal = (t.anchor || t.kind == LEGAL_BUSINESS) &&
                business_at(map, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
      }
      if (legal) {
        tiles_[static_cast<std::size_t>(x + y * across_)] = 1;
        columns_[static_cast<std::size_t>(x)] = 1;
        ++row;
      }
      const std::size_t at = static_cast<std::size_t>(x + 1 + (y + 1) * (across_ + 1));
      sums_[at] = sums_[at - (across_ + 1)] + row;
    }
  }
}

bool BusinessTiles::none_near(std::int64_t x, std::int64_t y, std::int64_t half) const {
  const std::int64_t x0 = std::max<std::int64_t>(x - half, 0), x1 = std::min<std::int64_t>(x + half, across_ - std::int64_t{1});
  const std::int64_t y0 = std::max<std::int64_t>(y - half, 0), y1 = std::min<std::int64_t>(y + half, down_ - std::int64_t{1});
  if (x0 > x1 || y0 > y1) return true;
  const auto sum = [&](std::int64_t cx, std::int64_t cy) {
    return sums_[static_cast<std::size_t>(cx + cy * (across_ + std::int64_t{1}))];
  };
  return sum(x1 + 1, y1 + 1) - sum(x0, y1 + 1) - sum(x1 + 1, y0) + sum(x0, y0) == 0;
}

std::optional<world::Pos> near_business_plain(const world::map::Map& map, GameRng& rng, std::int32_t cx,
                                              std::int32_t cy, std::uint32_t tries) {
  return near_tries(map, rng, cx, cy, 1, tries);
}

std::optional<world::Pos> near_business(const world::map::Map& map, GameRng& rng, std::int32_t cx, std::int32_t cy,
                                        std::uint32_t tries, BusinessCache* cache) {
  // The draw trace names every draw, so a traced run takes the plain loop.
  if (tries <= NEAR_PLAIN_TRIES || core::rng::draw_trace_active()) return near_business_plain(map, rng, cx, cy, tries);
  const GameRng before = rng;
  std::optional<world::Pos> found = near_tries(map, rng, cx, cy, 1, NEAR_PLAIN_TRIES);
  if (!found) {
    BusinessCache local;
    const BusinessTiles& business = (cache ? *cache : local).of(map);
    if (business.any())
      found = indexed_tries(map, business, rng, cx, cy, NEAR_PLAIN_TRIES + 1, tries);
    else
      advance(rng, 4 * std::uint64_t{tries - NEAR_PLAIN_TRIES});
  }
  if (NEAR_VERIFY.on()) check_near(map, before, cx, cy, tries, found, rng);
  return found;
}

void check_near(const world::map::Map& map, GameRng rng, std::int32_t cx, std::int32_t cy, std::uint32_t tries,
                const std::optional<world::Pos>& found, const GameRng& after) {
  const auto plain = near_business_plain(map, rng, cx, cy, tries);
  if (plain != found || rng.state != after.state)
    base::fatal(base::cat("QZ_NEAR_VERIFY: search around (", cx, ", ", cy, ") with ", tries, " tries: plain ",
                          plain ? "found" : "none", " state ", rng.state, ", fast ", found ? "found" : "none",
                          " state ", after.state));
}

bool drives(const world::map::Map& map, const world::Pos& from, const std::optional<world::Pos>& car,
            const world::Pos& target) {
  if (!car) return false;
  constexpr std::int32_t FAR = 1800;
  const auto far = [](const world::Pos& a, const world::Pos& b) {
    return std::abs(a.fine_x() - b.fine_x()) > FAR || std::abs(a.fine_y() - b.fine_y()) > FAR;
  };
  const auto kind = map.kind_at(target.x, target.y);
  const bool near_building = kind && *kind >= 1 && *kind <= 11 && !far(from, target);
  if (!near_building && far(*car, target)) return true;
  const std::int32_t a = map.side(from.x, from.y), b = map.side(target.x, target.y);
  return a != b && a != 0 && b != 0;
}

}  // namespace sim::law::patrol::point
