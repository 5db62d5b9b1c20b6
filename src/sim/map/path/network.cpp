/*
 * Moves positions onto the walkable street network. snap_to_street reads the street kind under the
 * position and the direction of the target, then stays on the tile, steps along an axis with
 * scan_to_street, or falls back on spiral_to_street. Whichever way finds a tile ends in
 * pavement_sub, which settles the offsets inside it. The rng is shared with the caller, so the
 * number and order of draws are part of the result.
 */
#include "sim/map/path/network.hpp"

#include "formats/save/city.hpp"
#include "sim/map/path/grid.hpp"
#include "sim/core/rng.hpp"
#include "sim/map/territory.hpp"

namespace sim::map::path {

using world::Pos;

// An empty or non-street answer from kind_at returns before the tile is dereferenced. The tile's
// own kind is then tested as well, next to the pavement conditions.
bool on_network(const world::map::Map& m, std::int32_t x, std::int32_t y) {
  auto kind = m.kind_at(x, y);
  if (!kind || *kind != formats::save::city::tile_kind::STREET) return false;
  const world::map::Tile* t = tile_at(m, x, y);
  return t->kind == formats::save::city::tile_kind::STREET && (t->flags28 & 1) != 0 && t->street_kind != 54 && m.kind_has_pavement(t->street_kind);
}

bool walkable(const world::map::Map& m, std::int32_t x, std::int32_t y, bool strict) {
  const world::map::Tile* t = tile_at(m, x, y);
  return is_street(t) && walk_bits(t, strict);
}

void pavement_sub(const world::map::Map& m, core::rng::GameRng& rng, Pos& pos) {
  const world::map::Tile* t = tile_at(m, pos);
  if (!t || t->kind != formats::save::city::tile_kind::STREET || (t->flags28 & 1) == 0) return;
  // The offsets are signed bytes. Read as unsigned, a negative one fails the range test (-1
  // becomes 255), so it gets fresh offsets.
  const bool in_tile = static_cast<std::uint8_t>(pos.sx) <= 95 && static_cast<std::uint8_t>(pos.sy) <= 95;
  if (in_tile && pavement_quarter(m, t->street_kind, pos.quarter())) return;
  // Quarter bit 1 is the x half and bit 0 the y half. Quarter 1 starts at (18, 66), and with a
  // draw of 0 to 11 its offsets run from 18 to 29 and from 66 to 77.
  static constexpr std::uint8_t BASE[4][2] = {{18, 18}, {18, 66}, {66, 18}, {66, 66}};
  // Used when no quarter has pavement: offsets 42 to 53, around the middle of the tile.
  std::int32_t bx = 42, by = 42;
  for (std::uint8_t q = 0; q < 4; ++q)
    if (pavement_quarter(m, t->street_kind, q)) {
      bx = BASE[q][0];
      by = BASE[q][1];
      break;
    }
  const std::uint32_t d1 = rng.next();
  pos.sx = static_cast<std::int8_t>(bx + static_cast<std::int32_t>(d1 % 12));
  const std::uint32_t d2 = rng.next();
  pos.sy = static_cast<std::int8_t>(by + static_cast<std::int32_t>(d2 % 12));
}

void spiral_to_street(const world::map::Map& m, core::rng::GameRng& rng, Pos& pos) {
  auto [w, h] = search_area(m);
  std::optional<Xy> found;
  // ring_walk goes on while the callback returns true, so the first network tile ends it.
  territory::ring_walk(pos.x, pos.y, w, h, [&](std::int32_t x, std::int32_t y) {
    if (!on_network(m, x, y)) return true;
    found = Xy{x, y};
    return false;
  });
  if (!found) return;
  pos = Pos::centre(found->first, found->second);
  pavement_sub(m, rng, pos);
}

void scan_to_street(const world::map::Map& m, core::rng::GameRng& rng, Pos& pos, std::int32_t dx, std::int32_t dy) {
  auto [w, h] = search_area(m);
  std::int64_t x = std::int64_t{pos.x} + dx, y = std::int64_t{pos.y} + dy;
  while (x >= 0 && y >= 0 && x < w && y < h) {
    if (on_network(m, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y))) {
      // The offsets stay as they were, so pavement_sub draws only if they miss the pavement of the
      // new tile.
      pos.x = static_cast<std::int16_t>(x);
      pos.y = static_cast<std::int16_t>(y);
      pavement_sub(m, rng, pos);
      return;
    }
    // A zero step would test the same tile forever.
    if (dx == 0 && dy == 0) break;
    x += dx;
    y += dy;
  }
  spiral_to_street(m, rng, pos);
}

void snap_to_street(const world::map::Map& m, core::rng::GameRng& rng, Pos& pos, const Pos& target) {
  const world::map::Tile* t = tile_at(m, pos);
  if (!t || t->kind != formats::save::city::tile_kind::STREET) return spiral_to_street(m, rng, pos);
  const std::int32_t ex = world::fine_dx(pos, target), ey = world::fine_dy(pos, target);
  auto stay = [&] { pavement_sub(m, rng, pos); };
  auto scan = [&](std::int32_t dx, std::int32_t dy) { scan_to_street(m, rng, pos, dx, dy); };
  // Stays when the target lies on the near side along one axis, else scans.
  auto y_rule = [&](bool stay_north) {
    if (stay_north ? ey <= 0 : ey >= 0) return stay();
    scan(0, stay_north ? 1 : -1);
  };
  switch (t->street_kind) {
    case 0: case 8: case 36:
      return ex <= 0 ? stay() : scan(1, 0);
    case 1: case 9: case 33:
      return ex >= 0 ? stay() : scan(-1, 0);
    case 2: case 10: case 34:
      return y_rule(true);
    case 3: case 11: case 35:
      return y_rule(false);
    case 4: case 12:
      // With ex = 30 this scans toward larger x. With ex = -10 the y rule decides: ey = 5 stays,
      // ey = -5 scans toward smaller y.
      return ex > 0 ? scan(1, 0) : y_rule(false);
    case 5: case 13:
      return ex < 0 ? scan(-1, 0) : y_rule(false);
    case 6: case 14:
      return ex < 0 ? scan(-1, 0) : y_rule(true);
    case 7: case 15:
      return ex > 0 ? scan(1, 0) : y_rule(true);
    case 16: case 17: case 18: case 19: case 20:
      return stay();
    default: break;
  }
  const std::uint8_t k = t->street_kind;
  if ((k >= 37 && k <= 39) || (k >= 42 && k <= 54)) {
    // A difference of 0 counts as +1, so the scans below get a non-zero step.
    const std::int32_t sx = ex < 0 ? -1 : 1, sy = ey < 0 ? -1 : 1;
    switch (block_type(m, pos.x, pos.y).value_or(0)) {
      case 34: case 41: return scan(0, sy);
      case 35: case 37: return scan(sx, 0);
      case 36: return scan(sx, sy);
      default: break;
    }
  }
  spiral_to_street(m, rng, pos);
}

}  // namespace sim::map::path
