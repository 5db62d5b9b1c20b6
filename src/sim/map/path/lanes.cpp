/*
 * Chooses places for vehicles: a lane offset on a street tile, a stopping tile near a start, and a
 * random building to drive to. Lane directions and offsets come from lane_of, and a destination
 * counts only if door_step in mode 2 finds a road at its door. The functions share the caller's
 * generator, and how often they draw depends on the branch taken, so adding, dropping or
 * reordering a draw shifts the results that follow. lane_spot writes into the caller's pos; the
 * two searches return a position, or none.
 */
#include "sim/map/path/lanes.hpp"

#include <algorithm>
#include <cstdlib>

#include "formats/save/city.hpp"
#include "sim/map/path/doors.hpp"
#include "sim/core/rng.hpp"
#include "sim/world/block_grid.hpp"

namespace sim::map::path {

using world::Pos;

namespace {
// Enough for all legs up to length 99 (9900 steps), which reach about 50 tiles from the start.
constexpr std::uint32_t SPIRAL_STEPS = 10000;
// Ends the redraws on a small map where every tile may lie close to near; the last pair is then
// used although it is close.
constexpr std::uint32_t NEAR_PAIRS = 100000;
constexpr std::int32_t MARGIN = 5;  // tiles kept clear of every map edge

// On a map 40 blocks (200 tiles) wide x may run from 5 to 194.
bool inside_margin(const world::map::Map& m, std::int32_t x, std::int32_t y) {
  return x >= MARGIN && y >= MARGIN && x < world::tiles_across(m.width) - MARGIN && y < world::tiles_across(m.height) - MARGIN;
}
}  // namespace

void lane_spot(const world::map::Map& m, core::rng::GameRng& rng, Pos& pos) {
  // Both offsets are drawn even if a lane replaces them below; they remain where no lane applies.
  pos.sx = (rng.next() & 1) != 0 ? 72 : 24;
  pos.sy = (rng.next() & 1) != 0 ? 72 : 24;
  const world::map::Tile* t = tile_at(m, pos);
  if (!t || t->kind != formats::save::city::tile_kind::STREET) return;
  std::uint8_t street_kind = t->street_kind;
  if (street_kind == 20) {
    static constexpr std::int32_t DIRS[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    std::uint32_t dir = rng.next() & 3;
    // Adding 3 modulo 4 is a step back, so the neighbours are tried in either rotation: from 2
    // with turn 3 the order is 2, 1, 0, 3.
    const std::uint32_t turn = (rng.next() & 1) != 0 ? 1 : 3;
    for (int i = 0; i < 4; ++i, dir = (dir + turn) & 3) {
      const std::int32_t nx = pos.x + DIRS[dir][0], ny = pos.y + DIRS[dir][1];
      const world::map::Tile* n = tile_at(m, nx, ny);
      if (!n) continue;
      street_kind = n->street_kind;
      if (inside_margin(m, nx, ny) && n->kind == formats::save::city::tile_kind::STREET && lane_of(n->street_kind) && (n->flags28 & 2) != 0) {
        pos.x = static_cast<std::int16_t>(nx);
        pos.y = static_cast<std::int16_t>(ny);
        break;
      }
    }
  }
  if (auto lane = lane_of(street_kind)) {
    pos.sx = static_cast<std::int8_t>(lane->sx);
    pos.sy = static_cast<std::int8_t>(lane->sy);
  }
}

std::optional<Pos> find_stop_spiral(const world::map::Map& m, core::rng::GameRng& rng, std::uint8_t direction, std::uint8_t count,
                                    const world::map::Tile* tile, const Pos& start) {
  // direction is a part of a full turn in count steps: with count 8, 0 is up, 2 right, 4 down and
  // 6 left. Other values follow the tile's own lane, and without a lane two draws pick the axis
  // and the sign.
  std::int32_t dx = 0, dy = 0;
  if (direction == 0) dy = -1;
  else if (direction == static_cast<std::uint8_t>(count / 4)) dx = 1;
  else if (direction == static_cast<std::uint8_t>(count / 2)) dy = 1;
  else if (direction == static_cast<std::uint8_t>(static_cast<std::uint8_t>(count * 3) / 4)) dx = -1;
  else if (auto lane = tile && tile->kind == formats::save::city::tile_kind::STREET ? lane_of(tile->street_kind) : std::nullopt) {
    dx = lane->dx;
    dy = lane->dy;
  } else {
    const std::uint32_t d1 = rng.next(), d2 = rng.next();
    const std::int32_t s = (d2 & 1) != 0 ? 1 : -1;
    if ((d1 & 1) == 0) dy = s;
    else dx = s;
  }
  auto stops = [&](std::int32_t x, std::int32_t y) -> std::optional<Lane> {
    if (!inside_margin(m, x, y) || (x == start.x && y == start.y)) return std::nullopt;
    const world::map::Tile* t = tile_at(m, x, y);
    // Not tested for null, since inside_margin has already ruled out positions off the map.
    if (t->kind != formats::save::city::tile_kind::STREET || (t->flags2c & 0xF0) != 0) return std::nullopt;
    auto lane = lane_of(t->street_kind);
    if (!lane) return std::nullopt;
    const world::map::Tile* p = tile_at(m, x + lane->px, y + lane->py);
    // The mask is looser than for the stop itself: bit 0x10 is allowed on the partner tile.
    if (!p || p->kind != formats::save::city::tile_kind::STREET || (p->flags2c & 0xE0) != 0) return std::nullopt;
    return lane;
  };
  std::int32_t x = start.x, y = start.y;
  std::uint32_t steps = 0;
  // Legs of length 1, 1, 2, 2, 3, 3 and so on visit each tile once. Starting up, the offsets are
  // (0, -1), (1, -1), (1, 0), (1, 1), (0, 1), (-1, 1).
  for (std::int32_t leg = 1;; ++leg) {
    for (int twice = 0; twice < 2; ++twice) {
      for (std::int32_t i = 0; i < leg; ++i) {
        if (steps++ >= SPIRAL_STEPS) return std::nullopt;
        x += dx;
        y += dy;
        if (auto lane = stops(x, y)) return Pos::at(x, y, lane->sx, lane->sy);
      }
      // Turn clockwise: up, right, down, left.
      const std::int32_t t = dx;
      dx = -dy;
      dy = t;
    }
  }
}

std::optional<Pos> random_vehicle_destination(const world::map::Map& m, core::rng::GameRng& rng, std::optional<Xy> near,
                                              std::uint32_t tries) {
  // Without a door table every door_step would fail, so it gives up before the first draw.
  if (m.doors.empty()) return std::nullopt;
  static constexpr std::uint8_t THRESHOLD[10] = {10, 30, 140, 140, 110, 90, 70, 50, 30, 20};
  const std::uint32_t pick = rng.next() % 10;
  const std::uint32_t threshold = THRESHOLD[pick];
  const bool river_check = pick != 1 && near.has_value();
  // Leaves out 5 tiles at each edge: 40 blocks give 190. The minimum of 1 keeps the modulo below
  // from dividing by zero.
  auto span = [](std::int32_t blocks) { return blocks * 5 - 10 < 2 ? 1 : blocks * 5 - 10; };
  std::int32_t width = span(m.width), height = span(m.height);
  std::int32_t left = 5, top = 5;
  if (near && (m.width > 40 || m.height > 32)) {
    const std::int32_t sx = width, sy = height;
    width = std::min(sx, 190);
    height = std::min(sy, 150);
    // Centres the window on near, then pushes it back inside the margin. With 60 blocks and near x
    // 280, 280 - 95 = 185 is cut to 105, so columns 105 to 294 are drawn.
    left = std::clamp(near->first - width / 2, 5, sx - width + 5);
    top = std::clamp(near->second - height / 2, 5, sy - height + 5);
  }
  std::optional<Pos> remembered;
  for (std::uint32_t t = 0; t < tries; ++t) {
    // The first 100 tries hold out for a building that passes the land value test; after that a
    // remembered one will do.
    if ((t & 0xFF) >= 100 && remembered) return remembered;
    std::int32_t col = 0, row = 0;
    for (std::uint32_t pairs = 0;;) {
      col = left + static_cast<std::int32_t>(rng.next() % static_cast<std::uint32_t>(width));
      row = top + static_cast<std::int32_t>(rng.next() % static_cast<std::uint32_t>(height));
      if (!near || ++pairs >= NEAR_PAIRS) break;
      if (std::abs(col - near->first) > 9 || std::abs(row - near->second) > 9) break;
    }
    const world::map::Tile* tile = tile_at(m, col, row);
    if (!tile) continue;
    if (tile->anchor && m.on_map(tile->anchor->first, tile->anchor->second))
      tile = tile_at(m, tile->anchor->first, tile->anchor->second);
    if (!is_building(tile) || (tile->bits38 & 0x2607) != 0) continue;
    // A scratch position: only whether a road door exists matters, and the result is the centre of
    // the drawn tile.
    Pos door = Pos::centre(col, row);
    if (!door_step(m, rng, door, 2)) continue;
    if (river_check) {
      const std::int32_t a = m.side(static_cast<std::int16_t>(col), static_cast<std::int16_t>(row));
      const std::int32_t b = m.side(static_cast<std::int16_t>(near->first), static_cast<std::int16_t>(near->second));
      // Rejects a building on the other side only when both sides are known, that is, not 0.
      if (a != 0 && b != 0 && a != b) continue;
    }
    const Pos candidate = Pos::centre(col, row);
    const std::uint32_t value = m.land_value(col, row).value_or(0);
    // Above the threshold the chance is value / 256, so 64 passes one time in four. The draw
    // happens only when the threshold is beaten.
    if (threshold < value && (rng.next() & 0xFF) < value) return candidate;
    remembered = candidate;
  }
  return remembered;
}

}  // namespace sim::map::path
