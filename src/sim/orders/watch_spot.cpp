/*
 * Moves a position from club to club, with one bit per tile recording where it has been. far_spot
 * drives the rest: it sizes the grid with ensure, walks outward from the position, passes over
 * tiles that are already marked or that club_at refuses, and marks the one it takes. The marks
 * live in the caller's BitGrid, so successive calls go on to clubs not yet taken and start afresh
 * when none is left.
 */
#include "sim/orders/watch_spot.hpp"

#include <algorithm>
#include <bit>

#include "formats/save/city.hpp"
#include "sim/map/territory.hpp"
#include "sim/world/world.hpp"

namespace sim::orders::watch_spot {

namespace city = formats::save::city;
using formats::save::objects::BitGrid;

namespace {

constexpr std::uint32_t WIDTH = 200, HEIGHT = 160;
constexpr std::uint8_t CLUB_A = 57, CLUB_B = 91;

bool inside(const BitGrid& g, std::int32_t x, std::int32_t y) {
  return x >= 0 && y >= 0 && static_cast<std::uint32_t>(x) < g.w && static_cast<std::uint32_t>(y) < g.h;
}

// Rows follow one another, g.w bits each, counted in 64 bits so that a large grid does not
// overflow. In a grid 200 wide, tile (3, 1) is bit 203: byte 25 with mask 0x80 >> 3 = 0x10, as the
// highest bit of a byte comes first.
std::uint64_t bit_of(const BitGrid& g, std::int32_t x, std::int32_t y) {
  return std::uint64_t{static_cast<std::uint32_t>(x)} + std::uint64_t{g.w} * static_cast<std::uint32_t>(y);
}

std::uint64_t needed(const BitGrid& g) { return std::uint64_t{g.w} * g.h / 8; }

}  // namespace

std::pair<std::uint32_t, std::uint32_t> grid_size(std::int32_t map_w, std::int32_t map_h) {
  const auto w = static_cast<std::uint32_t>(std::max(0, map_w)), h = static_cast<std::uint32_t>(std::max(0, map_h));
  if (w <= WIDTH && h <= HEIGHT) return {WIDTH, HEIGHT};
  return {w, h};
}

void ensure(BitGrid& g, std::int32_t map_w, std::int32_t map_h) {
  const auto [w, h] = grid_size(map_w, map_h);
  if (g.w == w && g.data.size() >= needed(g)) return;
  g.w = w;
  g.h = h;
  g.data = formats::save::objects::GridBytes(std::vector<std::uint8_t>((std::uint64_t{w} * h + 7) / 8, 0));
}

bool test(const BitGrid& g, std::int32_t x, std::int32_t y) {
  if (!inside(g, x, y)) return false;
  const std::uint64_t b = bit_of(g, x, y);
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

bool club_at(const world::World& w, std::int32_t x, std::int32_t y) {
  if (!w.on_map(x, y)) return false;
  // Blocks are 5 x 5 tiles: tile (12, 7) lies in block column 2, row 1, at cell 2 + 5 * 2 = 12.
  const auto* b = w.game.city.blocks.get(static_cast<std::size_t>(w.city_width() * (y / 5) + x / 5));
  if (!b) return false;
  const auto cell = static_cast<std::size_t>(x % 5 + 5 * (y % 5));
  if (cell >= b->tiles.size()) return false;
  const auto* k3 = std::get_if<city::body::Kind3>(&b->tiles[cell].body);
  return k3 && (k3->k3.b_44 == CLUB_A || k3->k3.b_44 == CLUB_B);
}

void far_spot(std::int32_t map_w, std::int32_t map_h, const world::World& w, BitGrid& g,
              formats::save::objects::Pos& pos) {
  for (int round = 0; round < 2; ++round) {
    // Read before ensure and the walk can change the marks. If there were none, a fruitless walk
    // means there is no club to find and a second round would be pointless; otherwise the marks
    // are cleared and the walk is made once more.
    const bool empty = count(g) == 0;
    ensure(g, map_w, map_h);
    bool found = false;
    map::territory::ring_walk(pos.x, pos.y, map_w, map_h, [&](std::int32_t x, std::int32_t y) {
      if (test(g, x, y) || !club_at(w, x, y)) return true;
      set(g, x, y);
      pos.x = static_cast<std::int16_t>(x);
      pos.y = static_cast<std::int16_t>(y);
      found = true;
      return false;
    });
    if (found || empty) return;
    const std::uint64_t n = needed(g);
    if (n >= 1) {
      auto& bytes = g.data.make_mut();
      std::fill(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min<std::uint64_t>(n, bytes.size())), 0);
    }
  }
}

}  // namespace sim::orders::watch_spot
