/*
 * Resolves a building tile to the tile that stands for it, and moves a position from a building to
 * the street in front of one of its doors. The anchor queries search the 5 by 5 block around a
 * tile and prefer a cell whose door opens on a paved street. A door step first settles which tile
 * to use (door_tile), then tries its four sides from a random start (door_scan). door_step_draws
 * repeats these decisions without the generator, so a change to one path must be made in the
 * other. The map is only read; results go into the caller's pos and the generator.
 */
#include "sim/map/path/doors.hpp"

#include <array>

#include "formats/save/city.hpp"
#include "sim/map/path/network.hpp"
#include "sim/core/rng.hpp"
#include "sim/map/territory.hpp"
#include "sim/world/block_grid.hpp"

namespace sim::map::path {

using world::Pos;

namespace {

// Side s of a tile: 0 x - 1, 1 y + 1, 2 y - 1, 3 x + 1.
constexpr std::array<Xy, 4> SIDES{Xy{-1, 0}, Xy{0, 1}, Xy{0, -1}, Xy{1, 0}};

// The anchor-override target of a tile; a target off the map is no override.
std::optional<Xy> override_of(const world::map::Map& m, std::int32_t x, std::int32_t y) {
  auto i = m.index(x, y);
  if (!i) return std::nullopt;
  auto it = m.own_xy.find(*i);
  if (it == m.own_xy.end() || !m.on_map(it->second.first, it->second.second)) return std::nullopt;
  return Xy{it->second.first, it->second.second};
}

// A type beyond the table counts as a building without doors.
std::array<std::uint8_t, 4> door_sides(const world::map::Map& m, std::uint16_t type) {
  if (type < m.doors.size()) return m.doors[type];
  return {255, 255, 255, 255};
}

// Mask 1 asks for a walkable street, mask 2 for a vehicle road; flags28 of 3 serves both. A null
// tile, as tile_at gives off the map, fails.
bool street_with_pavement(const world::map::Map& m, const world::map::Tile* t, std::uint8_t mask) {
  return t && t->kind == formats::save::city::tile_kind::STREET && (t->flags28 & mask) != 0 && m.kind_has_pavement(t->street_kind);
}

// Reads t unchecked, so callers test is_house first. The mask is fixed at 1: only walkable streets
// count here, even when the result serves a vehicle query.
bool doors_onto_street(const world::map::Map& m, std::int32_t x, std::int32_t y, const world::map::Tile* t) {
  if (t->building_type >= m.doors.size()) return false;
  const auto sides = m.doors[t->building_type];
  for (std::size_t s = 0; s < 4; ++s)
    if (sides[s] != 255 && street_with_pavement(m, tile_at(m, x + SIDES[s].first, y + SIDES[s].second), 1))
      return true;
  return false;
}

// The middle of a 5 by 5 block, for example tile (7, 12).
bool centre_cell(std::int32_t x, std::int32_t y) { return world::in_block(x) == 2 && world::in_block(y) == 2; }

// A block centre stands for its building's main tile (kind 2) or its west
// neighbour.
Xy centre_substitute(const world::map::Tile* t, std::int32_t x, std::int32_t y) {
  if (t->kind == formats::save::city::tile_kind::ILLEGAL) return {t->main.first, t->main.second};
  return {x - 1, y};
}

// The first inner cell (smallest x, then y) of the block that passes.
template <class Pass>
std::optional<Xy> first_inner(std::int32_t bx, std::int32_t by, Pass&& pass) {
  for (std::int32_t x = world::block_start(bx) + 1; x <= world::block_start(bx) + 3; ++x)
    for (std::int32_t y = world::block_start(by) + 1; y <= world::block_start(by) + 3; ++y)
      if (pass(x, y)) return Xy{x, y};
  return std::nullopt;
}

// False for negative v as well, since the remainder is then zero or negative: -3 % 5 is -3.
bool inner(std::int32_t v) {
  const std::int32_t c = v % 5;
  return c >= 1 && c <= 3;
}

}  // namespace

// ---- anchors -------------------------------------------------------------------

Xy kind8_anchor(const world::map::Map& m, std::int32_t x, std::int32_t y, std::uint8_t n) {
  // An override replaces the position before the block is worked out, so the block searched is the
  // target's, not the asking tile's.
  if (auto o = override_of(m, x, y)) std::tie(x, y) = *o;
  const std::int32_t bx = world::block_of(x), by = world::block_of(y);
  auto part = [&](std::int32_t px, std::int32_t py) {
    const world::map::Tile* t = tile_at(m, px, py);
    return t && t->kind == formats::save::city::tile_kind::GROUP && t->sub44 == n;
  };
  // Only a query from an inner cell looks for a part with a door. One from the block's rim, or one
  // that finds no such part, falls to the scan below, which takes the first part of building n,
  // door or not.
  if (inner(x) && inner(y))
    if (auto c = first_inner(bx, by, [&](std::int32_t px, std::int32_t py) {
          return part(px, py) && pos_has_door(m, px, py);
        }))
      return *c;
  for (std::int32_t px = world::block_start(bx); px <= world::block_start(bx) + 4; ++px)
    for (std::int32_t py = world::block_start(by); py <= world::block_start(by) + 4; ++py)
      if (part(px, py)) return {px, py};
  // No part found: the tile just past the block's far corner, (10, 10) for block (1, 1). It lies
  // outside the block and may be off the map, so callers must check it.
  return {world::block_start(bx) + 5, world::block_start(by) + 5};
}

Xy kind67_anchor(const world::map::Map& m, std::int32_t x, std::int32_t y, std::uint8_t kind, std::uint8_t n) {
  if (auto o = override_of(m, x, y)) std::tie(x, y) = *o;
  const std::int32_t bx = world::block_of(x), by = world::block_of(y);
  if (inner(x) && inner(y))
    if (auto c = first_inner(bx, by, [&](std::int32_t px, std::int32_t py) {
          const world::map::Tile* t = tile_at(m, px, py);
          // The number n separates buildings of the FAMILY kind only; for the other kind it is
          // ignored.
          if (!t || t->kind != kind || (kind == formats::save::city::tile_kind::FAMILY && t->sub44 != n)) return false;
          return pos_has_door(m, px, py);
        }))
      return *c;
  // Unlike kind8_anchor there is no second scan over the block, so a query from the rim ends here
  // at once.
  return {world::block_start(bx) + 5, world::block_start(by) + 5};
}

// The kinds excluded in the shortcut must match the cases of the switch. A kind given its own case
// below but not excluded above would be returned as its own anchor whenever the shared map knows
// it.
Xy tile_anchor(const world::map::Map& m, std::int32_t x, std::int32_t y) {
  // The shared map's kind bytes answer the kinds that are their own anchor
  // without reading the tile.
  if (const auto i = m.index(x, y))
    if (const auto k = m.shared_kind(*i); k && *k != 3 && *k != 6 && *k != 7 && *k != 8 && *k != 9) return {x, y};
  const world::map::Tile* t = tile_at(m, x, y);
  if (!t) return {x, y};
  switch (t->kind) {
    case 3: case 9:
      if (auto a = m.linked_anchor_bytes(x, y)) return {a->first, a->second};
      return {x, y};
    case 6: case 7:
      // With no door table pos_has_door fails everywhere, and kind67_anchor could only return the
      // tile past the block. Kind 8 needs no such test, as its second scan works without doors.
      if (m.doors.empty()) return {x, y};
      return kind67_anchor(m, x, y, t->kind, t->sub44);
    case 8:
      return kind8_anchor(m, x, y, t->sub44);
    default:
      return {x, y};
  }
}

// ---- doors ---------------------------------------------------------------------

bool has_door_street(const world::map::Map& m, std::int32_t x, std::int32_t y) {
  const world::map::Tile* t = tile_at(m, x, y);
  return is_house(t) && doors_onto_street(m, x, y, t);
}

bool pos_has_door(const world::map::Map& m, std::int32_t x, std::int32_t y) {
  const world::map::Tile* t = tile_at(m, x, y);
  if (!is_house(t)) return false;
  if (centre_cell(x, y)) {
    // The doors are looked for around the substitute, so both the position and the tile are
    // replaced. For (7, 12) of a kind other than ILLEGAL this is (6, 12).
    std::tie(x, y) = centre_substitute(t, x, y);
    t = tile_at(m, x, y);
    if (!is_house(t)) return false;
  }
  return doors_onto_street(m, x, y, t);
}

namespace {

// Whether side s of the tile at pos is a door onto a street tile with
// pavement that shares a bit with mask.
bool side_open(const world::map::Map& m, const Pos& pos, const std::array<std::uint8_t, 4>& sides, std::uint32_t s,
               std::uint8_t mask) {
  return sides[s] != 255 &&
         street_with_pavement(m, tile_at(m, pos.x + SIDES[s].first, pos.y + SIDES[s].second), mask);
}

// The building tile whose doors door_step scans, with pos moved onto it;
// none when the step fails before its first draw.
const world::map::Tile* door_tile(const world::map::Map& m, Pos& pos, std::uint8_t mode) {
  const world::map::Tile* t = tile_at(m, pos);
  if (mode == 1 && t && t->kind == formats::save::city::tile_kind::EMPTY_LOT) {
    auto [w, h] = search_area(m);
    // Records each visited tile before it is tested, so after the walk it holds the hit or,
    // without one, the last tile visited. It starts as pos in case nothing is visited.
    Xy last{pos.x, pos.y};
    territory::ring_walk(pos.x, pos.y, w, h, [&](std::int32_t x, std::int32_t y) {
      last = {x, y};
      return !has_door_street(m, x, y);
    });
    pos.x = static_cast<std::int16_t>(last.first);
    pos.y = static_cast<std::int16_t>(last.second);
    t = tile_at(m, pos);
  }
  if (!is_house(t)) return nullptr;
  if (centre_cell(pos.x, pos.y)) {
    Xy at = centre_substitute(t, pos.x, pos.y);
    // Walkers go on from the substitute to its anchor; vehicles use the substitute itself. The
    // anchor may be the tile past the block, hence the null test below.
    if (mode == 1) at = tile_anchor(m, at.first, at.second);
    t = tile_at(m, at.first, at.second);
    if (!t) return nullptr;
    // pos has to move along with the tile, because door_scan looks for streets around pos.
    pos.x = static_cast<std::int16_t>(at.first);
    pos.y = static_cast<std::int16_t>(at.second);
  }
  return t;
}

}  // namespace

bool door_scan(const world::map::Map& m, core::rng::GameRng& rng, Pos& pos, std::uint16_t type, std::uint8_t mask) {
  // Drawn before the doors are known, so a building without any open door still costs one draw.
  const std::uint32_t start = rng.next() & 3;
  const auto sides = door_sides(m, type);
  for (std::uint32_t i = 0; i < 4; ++i) {
    // Wraps around: a start of 3 tries sides 3, 0, 1, 2.
    const std::uint32_t s = (start + i) & 3;
    const std::uint8_t b = sides[s];
    if (!side_open(m, pos, sides, s, mask)) continue;
    const std::int32_t nx = pos.x + SIDES[s].first, ny = pos.y + SIDES[s].second;
    // Sets the spot 4 to 15 units in from the edge that faces the building, while the door's byte
    // gives the place along it. From (6, 12), side 0 with byte 40 and a draw of 5 gives tile (5,
    // 12), sx 87, sy 40.
    const auto d2 = static_cast<std::int32_t>(rng.next() % 12);
    std::int32_t sx = b, sy = b;
    switch (s) {
      case 0: sx = 92 - d2; break;
      case 1: sy = 4 + d2; break;
      case 2: sy = 92 - d2; break;
      default: sx = 4 + d2; break;
    }
    pos = Pos::at(nx, ny, sx, sy);
    return true;
  }
  return false;
}

// pos may have moved even when this returns false, as door_tile writes to it. Callers that need
// the old position pass a copy.
bool door_step(const world::map::Map& m, core::rng::GameRng& rng, Pos& pos, std::uint8_t mode) {
  const world::map::Tile* t = door_tile(m, pos, mode);
  return t && door_scan(m, rng, pos, t->building_type, mode);
}

// Takes pos by value, so the caller's stays put. One open side is enough for 2, because door_scan
// tries all four wherever it starts.
std::uint8_t door_step_draws(const world::map::Map& m, Pos pos, std::uint8_t mode) {
  const world::map::Tile* t = door_tile(m, pos, mode);
  if (!t) return 0;
  const auto sides = door_sides(m, t->building_type);
  for (std::uint32_t s = 0; s < 4; ++s)
    if (side_open(m, pos, sides, s, mode)) return 2;
  return 1;
}

bool street_spot_far(const world::map::Map& m, core::rng::GameRng& rng, Pos& pos) {
  // Worked on as a copy, so a failure leaves pos as it was.
  Pos found = pos;
  if (!street_door(m, rng, found)) return false;
  // The spot mirrored across the road at (nx, ny), else the far tile with
  // the found offsets, else the found spot.
  auto across = [&](std::int32_t nx, std::int32_t ny, bool along_x) {
    // Mirrors only the offset along the crossing: sx 87 becomes 96 - 87 = 9 on the far tile.
    Pos mirrored = Pos::at(nx, ny, along_x ? 96 - found.sx : found.sx, along_x ? found.sy : 96 - found.sy);
    if (on_pavement(m, mirrored)) return mirrored;
    Pos plain = Pos::at(nx, ny, found.sx, found.sy);
    if (on_pavement(m, plain)) return plain;
    return found;
  };
  // A street tile on a block's rim has the other half of the road in the next block: in-block x 4
  // crosses to x + 1, x 0 to x - 1. At a corner x wins over y. Away from the rim the last branch
  // repeats the door step from the original pos with fresh draws.
  const std::int32_t cx = world::in_block(found.x), cy = world::in_block(found.y);
  if (cx == 4) pos = across(found.x + 1, found.y, true);
  else if (cx == 0) pos = across(found.x - 1, found.y, true);
  else if (cy == 0) pos = across(found.x, found.y - 1, false);
  else if (cy == 4) pos = across(found.x, found.y + 1, false);
  else street_door(m, rng, pos);
  return true;
}

}  // namespace sim::map::path
