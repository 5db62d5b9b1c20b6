/*
 * Plans street paths from the end back to the start, because runs are pushed at the front.
 * plan_with ties both ends to the street and hands the stretch between them to walk, which splits
 * it at bridges. river_leg then gets clear of the river's band, leg traces the single runs, and
 * straight adds the short connecting pieces. Calls must therefore come in reverse order of travel,
 * and a failure leaves the runs pushed so far in the path.
 */
#include "sim/map/path/path.hpp"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "sim/map/path/doors.hpp"
#include "sim/map/path/grid.hpp"
#include "sim/map/path/network.hpp"
#include "sim/core/rng.hpp"
#include "sim/world/block_grid.hpp"

namespace sim::map::path {

using world::Pos;
using world::sign;

namespace {

// Compared with counted(), so goals the person already has use up part of the limit.
constexpr std::size_t MAX_RUNS = 300;
constexpr std::uint32_t MAX_STEPS = 100000;
constexpr std::int32_t EXIT_COLUMNS = 1001;
constexpr std::int32_t SHORTCUT = 479;  // fine units on each axis

void push(PathSteps& path, const Pos& end, std::uint8_t flags, std::int32_t gx, std::int32_t gy, std::uint8_t kind,
          std::uint8_t second) {
  path.runs.push_front(
      Goal{end, flags, static_cast<std::int8_t>(gx), static_cast<std::int8_t>(gy), kind, second});
}

// A column outside the city gives row 127 with bit 0 clear, so callers need no range test of their
// own.
world::map::Band band_at(const world::map::Map& m, std::int32_t column) {
  if (column < 0 || static_cast<std::size_t>(column) >= m.bands.size()) return world::map::Band{127u << 1, 0};
  return m.bands[static_cast<std::size_t>(column)];
}
std::int32_t band_row(const world::map::Band& b) { return static_cast<std::int32_t>((b.bits >> 1) & 0x7F); }

// Start or end of a plan: onto the street in front of a building's door,
// or onto the network when the point is not on pavement.
struct End {
  // door starts as true so that an end that is no building does not count as a missing door.
  Pos pos;
  bool building = false;
  bool snapped = false;
  bool door = true;
};
End street_end(const world::map::Map& m, core::rng::GameRng& rng, const Pos& p, const Pos& other) {
  End e{p};
  if (is_building(tile_at(m, p))) {
    e.building = true;
    e.door = door_step(m, rng, e.pos, 1);
    // The tile itself gave no door, so the second try starts from the building's anchor tile.
    if (!e.door) {
      auto [ax, ay] = tile_anchor(m, e.pos.x, e.pos.y);
      e.pos.x = static_cast<std::int16_t>(ax);
      e.pos.y = static_cast<std::int16_t>(ay);
      e.door = door_step(m, rng, e.pos, 1);
    }
  } else if (!on_pavement(m, p)) {
    snap_to_street(m, rng, e.pos, other);
    e.snapped = true;
  }
  return e;
}

// Tests the full rectangle between the two tiles, borders included, whichever corner comes first.
bool all_street(const world::map::Map& m, const Pos& a, const Pos& b) {
  for (std::int32_t y = std::min(a.y, b.y); y <= std::max(a.y, b.y); ++y)
    for (std::int32_t x = std::min(a.x, b.x); x <= std::max(a.x, b.x); ++x)
      if (!is_street(tile_at(m, x, y))) return false;
  return true;
}

}  // namespace

// Pushes the last part first. From (2, 3) to (4, 6) with equal offsets and x first, the run along
// y to (4, 6) goes in, then the run along x to (4, 3) lands in front of it. An axis without a
// difference gets no run, so equal points push nothing.
void straight(PathSteps& path, const world::map::Map& m, const Pos& p, const Pos& q, std::uint8_t kind, std::uint8_t flags) {
  const std::int32_t dx = world::fine_dx(p, q), dy = world::fine_dy(p, q);
  const std::int32_t ax = std::abs(dx), ay = std::abs(dy);
  bool x_first = ax < ay;
  // Into a building the longer axis is walked first, otherwise the shorter one. On a tie x goes
  // first into a building and y elsewhere.
  if (is_building(tile_at(m, q))) {
    x_first = ax >= ay;
  } else {
    const bool qp = on_pavement(m, q), pp = on_pavement(m, p);
    const std::uint32_t bt = block_type(m, p.x, p.y).value_or(0);
    const bool type_a = bt == 34 || bt == 41, type_b = bt == 35 || bt == 37;
    // When just one end is on pavement, the block type overrides the lengths. Reaching pavement
    // goes x first in types 35 and 37, leaving it goes x first in types 34 and 41, and the
    // opposite cases go y first.
    if (qp != pp && (type_a || type_b)) x_first = (qp ? type_b : type_a);
  }
  if (x_first) {
    if (dy != 0) push(path, q, flags, 0, sign(dy), kind, 0);
    if (dx != 0) push(path, Pos{q.x, p.y, q.sx, p.sy}, flags, sign(dx), 0, kind, 0);
  } else {
    if (dx != 0) push(path, q, flags, sign(dx), 0, kind, 0);
    if (dy != 0) push(path, Pos{p.x, q.y, p.sx, q.sy}, flags, 0, sign(dy), kind, 0);
  }
}

bool plan_with(PathSteps& path, const world::map::Map& m, core::rng::GameRng& rng, const Pos& s, const Pos& e, std::uint8_t kind,
               std::uint8_t second, bool gm2) {
  // Within one tile no door or street is looked for and nothing is drawn.
  if (s.same_tile(e)) {
    straight(path, m, s, e, kind, 0);
    return true;
  }
  // Both calls can draw, so the start has to be settled before the end to keep the sequence of
  // draws.
  const End a = street_end(m, rng, s, e);
  const End b = street_end(m, rng, e, s);
  // A missing door does not stop the planning, it only turns the result false. If the end is a
  // building, the start's door counts only with gm2 on.
  const bool result = b.building ? (a.door || !gm2) && b.door : a.door;
  // Snapping can lead away from a target close by. Over a short stretch of nothing but street
  // tiles the direct walk between the original points replaces it.
  if (!a.building && (a.snapped || b.snapped) && std::abs(world::fine_dx(s, e)) <= SHORTCUT &&
      std::abs(world::fine_dy(s, e)) <= SHORTCUT && all_street(m, s, e)) {
    straight(path, m, s, e, kind, 0);
    return result;
  }
  // The piece from the street to the real end comes last in travel, so it is pushed before the
  // street part.
  if (b.pos != e) straight(path, m, b.pos, e, kind, 1);
  const bool walked = walk(path, m, rng, a.pos, b.pos, kind, second, 1);
  // Added even when the walk failed.
  if (a.pos != s) straight(path, m, s, a.pos, kind, 1);
  return walked && result;
}

bool walk(PathSteps& path, const world::map::Map& m, core::rng::GameRng& rng, const Pos& a, const Pos& b, std::uint8_t kind,
          std::uint8_t second, std::uint8_t mode) {
  if (a.same_tile(b)) {
    straight(path, m, a, b, kind, 1);
    return true;
  }
  // t moves back from b toward a. With one crossing c between them, the recursion first lays c to
  // b, then t becomes c and the loop goes on with a to c.
  Pos t = b;
  bool ok = true;
  for (;;) {
    const std::int32_t sa = m.side(a.x, a.y), st = m.side(t.x, t.y);
    // Side 0 on either end also ends the splitting, and river_leg takes the rest.
    if (sa == st || sa == 0 || st == 0) return river_leg(path, m, rng, a, t, kind, second, mode) != 2 && ok;
    const auto c = bridge(m, rng, a, t);
    if (!c) return false;
    ok = walk(path, m, rng, *c, t, kind, second, mode) && ok;
    t = *c;
    // The crossing lies on a's own tile, so a connecting piece is enough.
    if (c->same_tile(a)) {
      straight(path, m, a, *c, kind, 1);
      return ok;
    }
  }
}

std::optional<Pos> bridge(const world::map::Map& m, core::rng::GameRng& rng, const Pos& a, const Pos& t) {
  if (a.x < 0 || world::block_of(a.x) >= m.width) return std::nullopt;
  const std::int32_t home = world::block_of(a.x);
  const std::int32_t c = t.x >= a.x ? 1 : -1;
  // The river's row in a column where it keeps its row and crosses a bridge block.
  auto bridge_row = [&](std::int32_t column) -> std::optional<std::int32_t> {
    const world::map::Band band = band_at(m, column);
    // Bit 0 marks a column where the band shifts to another row. river_leg adds the band's offset
    // for it, and it is not used for crossing.
    if ((band.bits & 1) != 0) return std::nullopt;
    const std::int32_t row = band_row(band);
    if (row >= m.height || block_type(m, column * 5, row * 5) != 37u) return std::nullopt;
    return row;
  };
  auto crossing = [&](std::int32_t column, std::int32_t row, bool near_side) {
    // For column 3 and row 4 this gives tile (15, 22), or (19, 22) when near_side is false. Both
    // lie in the middle row of the block.
    Pos p = Pos::centre(near_side ? column * 5 : column * 5 + 4, row * 5 + 2);
    pavement_sub(m, rng, p);
    return p;
  };
  // Looks from a's column toward t first, and only then in the columns behind a. Equal x counts as
  // toward larger x.
  for (std::int32_t col = home; col >= 0 && col < m.width; col += c)
    if (auto row = bridge_row(col)) return crossing(col, *row, true);
  for (std::int32_t col = home - c; col >= 0 && col < m.width; col -= c)
    if (auto row = bridge_row(col)) return crossing(col, *row, false);
  return std::nullopt;
}

std::uint8_t river_leg(PathSteps& path, const world::map::Map& m, core::rng::GameRng& rng, const Pos& a, const Pos& t,
                       std::uint8_t kind, std::uint8_t second, std::uint8_t mode) {
  // The band's lowest and highest block rows over the columns between a and t, counting both rows
  // where it shifts.
  std::int32_t lo = INT32_MAX, hi = INT32_MIN;
  for (std::int32_t col = std::min(a.x, t.x) / 5; col <= std::max(a.x, t.x) / 5; ++col) {
    const world::map::Band band = band_at(m, col);
    const std::int32_t row = band_row(band);
    lo = std::min(lo, row);
    hi = std::max(hi, row);
    if ((band.bits & 1) != 0) {
      lo = std::min(lo, row + band.offset);
      hi = std::max(hi, row + band.offset);
    }
  }
  // Outside the band a plain leg is enough. With block rows 4 to 5, tile rows 20 to 30 count as
  // inside, while 19 and 31 go straight to leg.
  if (a.y < lo * 5 || a.y > hi * 5 + 5) return leg(path, m, rng, a, t, kind, second, mode) ? 1 : 2;
  // If a has no side, the exit is on t's side. If t has none either, it is side 1.
  std::int32_t side = m.side(a.x, a.y);
  if (side == 0) side = m.side(t.x, t.y) < 0 ? -1 : 1;
  // One block clear of the band: for block rows 4 to 5 the search starts at tile row 15 and goes
  // up, or at 35 and goes down.
  const std::int32_t start = side < 0 ? lo * 5 - 5 : hi * 5 + 10;
  const std::int32_t dir = sign(t.x - a.x);
  for (std::int32_t k = 0; k < EXIT_COLUMNS; ++k) {
    const std::int32_t col = a.x + k * dir;
    for (std::int32_t row = start; m.on_map(col, row); row += side) {
      const world::map::Tile* tile = tile_at(m, col, row);
      if (!is_street(tile) || (tile->flags28 & 1) == 0) continue;
      // Offsets of -1 lie outside the tile, so pavement_sub is made to choose new ones.
      Pos p = Pos::at(col, row, -1, -1);
      pavement_sub(m, rng, p);
      // The far leg is pushed first to end up behind the near one. The near leg runs even if the
      // far one failed, so its runs and draws happen either way.
      const bool far = leg(path, m, rng, p, t, kind, second, mode);
      const bool near = leg(path, m, rng, a, p, kind, second, mode);
      return far && near ? 1 : 2;
    }
    if (dir == 0) break;  // every further column is the same one
  }
  return 2;
}

bool leg(PathSteps& path, const world::map::Map& m, core::rng::GameRng& rng, const Pos& a, const Pos& t, std::uint8_t kind,
         std::uint8_t second, std::uint8_t mode) {
  const bool strict = mode != 0;
  auto open = [&](std::int32_t x, std::int32_t y) {
    const world::map::Tile* c = tile_at(m, x, y);
    return is_street(c) && walk_bits(c, strict);
  };
  auto street_bit0 = [&](std::int32_t x, std::int32_t y) {
    const world::map::Tile* c = tile_at(m, x, y);
    return is_street(c) && (c->flags28 & 1) != 0;
  };
  // A run: its end, direction of travel (gx along x or gy along y) and
  // turn direction on the other axis (the side A lies away from).
  struct Run {
    Pos end;
    std::int32_t gx = 0, gy = 0, turn = 0;
  };
  const std::int32_t a_side = m.side(a.x, a.y), t_side = m.side(t.x, t.y);
  // On a path that touches the river, turns are also allowed on tiles of side 0.
  path.river = t_side == 0 || a_side == 0;
  const std::int32_t sx = sign(t.x - a.x), sy = sign(t.y - a.y);
  Run run{t};
  // The last run arrives along x if the tile before t on that axis is a street, otherwise along y.
  // For equal x the two axes swap roles.
  if (sx != 0) {
    if (street_bit0(t.x - sx, t.y)) run = {t, sx, 0, sy};
    else run = {t, 0, sy != 0 ? sy : 1, sx};
  } else {
    if (street_bit0(t.x, t.y - sy)) run = {t, 0, sy, 0};
    else run = {t, 1, 0, sy};
  }
  // A target on the river is entered along y, coming from a's bank.
  if (t_side == 0 && a_side != 0) run = {t, 0, a_side < 0 ? 1 : -1, sx};

  auto finish = [&](const Run& r) {
    push(path, r.end, 0, r.gx, r.gy, kind, second);
    straight(path, m, a, r.end, kind, 0);
    return true;
  };
  std::uint32_t steps = 0;
  for (;;) {
    if (path.counted() > MAX_RUNS) return false;
    // Charged for each run on top of its tiles, so trying axes without moving still reaches the
    // step limit.
    steps += 2;
    const bool along_x = run.gx != 0;
    const std::int32_t g = along_x ? run.gx : run.gy;
    const std::int32_t a_along = along_x ? a.x : a.y;
    // latest is the last turning place seen before passing a. turn_at is the one finally used.
    std::optional<Pos> latest, turn_at;
    // The trace goes against the direction of travel, starting one tile before the run's end.
    std::int32_t x = run.end.x - run.gx, y = run.end.y - run.gy;
    for (;;) {
      if (x == a.x && y == a.y) return finish(run);
      if (g == 0 || !open(x, y)) break;
      ++steps;
      // The neighbour on the side toward a must be open for a turn. With turn 0 it is the tile
      // itself, so an open tile already qualifies.
      const std::int32_t nx = along_x ? x : x - run.turn, ny = along_x ? y - run.turn : y;
      if ((path.river || m.side(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)) != 0) && open(nx, ny)) {
        // Drawn for each candidate, including those replaced later, so the draws depend on the
        // tiles passed.
        const auto d = static_cast<std::int32_t>(rng.next() % 12);
        const std::uint8_t street_kind = tile_at(m, x, y)->street_kind;
        // Keeps the run's offset across the direction of travel and picks a new one along it. On a
        // run along x with end offset sy = 70, quarter 1 is tested: with pavement there sx becomes
        // 18 to 29, otherwise 66 to 77.
        Pos c = Pos::at(x, y, run.end.sx, run.end.sy);
        if (along_x) {
          const auto q = static_cast<std::uint8_t>(static_cast<std::uint8_t>(run.end.sy) >= 48 ? 1 : 0);
          c.sx = static_cast<std::int8_t>((pavement_quarter(m, street_kind, q) ? 18 : 66) + d);
        } else {
          const auto q = static_cast<std::uint8_t>(static_cast<std::uint8_t>(run.end.sx) >= 48 ? 2 : 0);
          c.sy = static_cast<std::int8_t>((pavement_quarter(m, street_kind, q) ? 18 : 66) + d);
        }
        // True once the trace has gone past a. With a.x = 10 and g = 1, x = 10 gives 0 and is
        // still remembered, x = 9 gives -1 and stops, going back to the remembered turn if there
        // is one.
        if (((along_x ? x : y) - a_along) * g < 0) {
          turn_at = latest ? *latest : c;
          break;
        }
        latest = c;
      }
      x -= run.gx;
      y -= run.gy;
    }
    // The run was blocked before it passed a, so the last turn seen has to do.
    if (!turn_at) turn_at = latest;
    if (!turn_at) {
      // Blocked without a place to turn: try the other axis from the same end.
      std::int32_t p = run.turn != 0 ? run.turn : 1;
      if ((rng.next() & 1) != 0) p = -p;
      const std::int32_t back = sign(along_x ? run.end.x - a.x : run.end.y - a.y);
      run = along_x ? Run{run.end, 0, p, back} : Run{run.end, p, 0, back};
    } else {
      push(path, run.end, 0, run.gx, run.gy, kind, second);
      const Pos te = *turn_at;
      // The next run heads from a's side to the turn. If the turn already lies on a's line, a draw
      // picks the direction.
      std::int32_t dir = sign(along_x ? te.y - a.y : te.x - a.x);
      if (dir == 0) dir = (rng.next() & 1) != 0 ? 1 : -1;
      const std::int32_t back = sign(along_x ? te.x - a.x : te.y - a.y);
      run = along_x ? Run{te, 0, dir, back} : Run{te, dir, 0, back};
    }
    if (steps > MAX_STEPS || path.counted() > MAX_RUNS) return false;
  }
}

void add_stop(std::vector<world::Waypoint>& list, const Pos& s, std::uint8_t s1, std::uint8_t s2, const Pos& r) {
  // Holds when r shares exactly one coordinate with s. From r = (5, 7) to s = (9, 7) three
  // waypoints are added. From (5, 6), or from s's own tile, there are two.
  if ((r.x == s.x) != (r.y == s.y)) list.push_back(world::Waypoint{s, 1, 4, 0, 0, 0});
  list.push_back(world::Waypoint{s, 1, 2, 0, 0, 0});
  list.push_back(world::Waypoint{s, 2, s1, s2, 0, 0});
}

}  // namespace sim::map::path
