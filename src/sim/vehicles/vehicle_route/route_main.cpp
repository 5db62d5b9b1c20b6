/*
 * Drives a route forward one straight run at a time, turning toward the destination where a look
 * down the side street shows a way on. search chooses a first heading, then repeats runs: each
 * walks tile by tile, remembers the best place to turn, and ends in a waypoint or in another
 * choice of side. probe judges the side streets and blocked ends a run. A step cap bounds the
 * whole, and route_main and route_main_stepwise differ just in whether repeated rounds are
 * skipped.
 */
#include "sim/vehicles/vehicle_route/route_main.hpp"

#include <optional>

#include "sim/world/block_grid.hpp"
#include "sim/world/map.hpp"

namespace sim::vehicles::vehicle_route {

using world::sign;

namespace {

constexpr std::uint64_t bits(std::initializer_list<std::uint8_t> ks) {
  std::uint64_t m = 0;
  for (auto k : ks) m |= std::uint64_t{1} << k;
  return m;
}
constexpr bool in(std::uint64_t set, std::uint8_t k) { return k < 64 && ((set >> k) & 1) != 0; }

// Sides: 0 north, 1 south, 2 west, 3 east.
std::size_t side_index(std::int8_t px, std::int8_t py) { return py < 0 ? 0 : py > 0 ? 1 : px < 0 ? 2 : 3; }

// Indexed by side_index: TURN holds the kinds from which probe may set out to that side, ARRIVE
// those at which its walk succeeds.
constexpr std::uint64_t TURN[4] = {bits({1, 3, 5, 6, 9, 11, 13, 14, 17}), bits({0, 2, 4, 7, 8, 10, 12, 15, 19}),
                                   bits({1, 2, 6, 7, 9, 10, 14, 15, 18}), bits({0, 3, 4, 5, 8, 11, 12, 13, 16})};
constexpr std::uint64_t ARRIVE[4] = {bits({1, 5, 6, 9, 13, 14}), bits({0, 4, 7, 8, 12, 15}),
                                     bits({2, 6, 7, 10, 14, 15}), bits({3, 4, 5, 11, 12, 13})};

bool crossing(std::uint8_t k, bool ns) { return ns ? (k == 37 || k == 54) : (k == 38 || k == 54 || k == 55); }

// Whether q lies on the proper half of its block for that direction: south needs columns 0 to 2,
// north 2 to 4. The middle tile serves both ways.
bool lane_test(const Pos& q, std::int8_t px, std::int8_t py) {
  if (py != 0) return py > 0 ? world::in_block(q.x) < 3 : world::in_block(q.x) >= 2;
  return px > 0 ? world::in_block(q.y) >= 2 : world::in_block(q.y) < 3;
}

const world::map::Tile* street_tile(const world::map::Map& m, std::int32_t x, std::int32_t y) {
  const world::map::Tile* t = m.tile(x, y);
  return t && t->kind == 0 ? t : nullptr;
}

}  // namespace

// A zero turn direction counts as north or west: heading east with py = 0 gives 18, the same as
// turning north.
std::uint8_t bend_kind(std::int8_t dx, std::int8_t dy, std::int8_t px, std::int8_t py) {
  if (dx == -1) return py <= 0 ? 19 : 16;
  if (dx == 1) return py <= 0 ? 18 : 17;
  if (dy <= 0) return px <= 0 ? 19 : 18;
  return px <= 0 ? 16 : 17;
}

// A run also ends at the bend that matches its heading and wanted turn; other bends do not stop
// it.
bool blocked(const world::map::Map& m, const Pos& p, std::int8_t dx, std::int8_t dy, std::int8_t px, std::int8_t py) {
  const world::map::Tile* t = street_tile(m, p.x, p.y);
  return !t || (t->flags28 & 2) == 0 || t->street_kind == bend_kind(dx, dy, px, py);
}

// Looks from q along one axis until a tile decides. Both or neither of px and py set is refused.
// Crossings are walked through, while a gap in the street or a tile without the flag ends the look
// with false.
bool probe(const RoadMap& rm, const Pos& q, const Pos& z, std::int8_t px, std::int8_t py, bool river_ok) {
  if ((px != 0) == (py != 0)) return false;
  const world::map::Tile* t = street_tile(rm.map, q.x, q.y);
  if (!t) return false;
  if (!river_ok && rm.map.side(q.x, q.y) == 0) return false;
  if ((t->flags28 & 2) == 0) return false;
  const bool ns = py != 0;
  const std::size_t s = side_index(px, py);
  if (!in(TURN[s], t->street_kind)) {
    if (!crossing(t->street_kind, ns)) return false;
    if (q.same_tile(z)) return lane_test(q, px, py);
  }
  const auto [rw, rh] = rm.map.rule_size();
  for (std::int32_t x = q.x + px, y = q.y + py; x >= 0 && y >= 0 && x < world::tiles_across(rw) && y < world::tiles_across(rh); x += px, y += py) {
    const world::map::Tile* c = street_tile(rm.map, x, y);
    if (!c) return false;
    if (!river_ok && rm.map.side(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)) == 0) return false;
    if ((c->flags28 & 2) == 0) return false;
    const std::uint8_t k = c->street_kind;
    if (in(ARRIVE[s], k)) return true;
    if (crossing(k, ns)) {
      // The walk does not change the coordinate across it, so testing q's lane also answers for
      // the destination tile.
      if (x == z.x && y == z.y) return lane_test(q, px, py);
      continue;
    }
    // These bends count just when they lead round to the destination: going north from (10, 20)
    // into kind 18 is accepted for (15, 20) but not for (5, 20).
    if ((k == 18 && s == 0) || (k == 16 && s == 1)) return q.x < z.x && q.y == z.y;
    if (k == 17 && s == 3) return q.x == z.x && z.y < q.y;
    if (k == 19 && s == 2) return q.x == z.x && q.y < z.y;
    return false;
  }
  return false;
}

namespace {

// (dx, dy) is the heading of the run and (px, py) the side it wants to turn to. False means the
// step cap was reached or is certain to be; waypoints added so far stay in the route.
bool search(const RoadMap& rm, std::vector<world::Waypoint>& route, const Pos& a, Pos& z, std::uint8_t kind,
            std::int8_t dx0, std::int8_t dy0, bool skip_rounds) {
  const std::int8_t sx = static_cast<std::int8_t>(sign(static_cast<std::int16_t>(z.x - a.x)));
  const std::int8_t sy = static_cast<std::int8_t>(sign(static_cast<std::int16_t>(z.y - a.y)));
  const bool river_end = rm.side(a) == 0 || rm.side(z) == 0;
  const bool fresh = route.empty() || route.back().kind != 0;
  const bool avenue_river = near_river(rm, a) && rm.in_avenue_col(a.x);
  const std::int8_t avenue_dir = world::in_block(a.x) >= 2 ? -1 : 1;
  const std::int8_t side_a = static_cast<std::int8_t>(rm.side(a));
  auto pr = [&](std::int8_t px, std::int8_t py) { return probe(rm, a, z, px, py, true); };

  std::int8_t dx = 0, dy = 0, px = 0, py = 0;
  auto set = [&](std::int8_t a1, std::int8_t a2, std::int8_t b1, std::int8_t b2) {
    dx = a1, dy = a2, px = b1, py = b2;
  };
  // A given heading wins, then the heading of the route being extended. Just a fresh start probes
  // the streets, trying the way toward the destination before the way back.
  if (dx0 != 0) {
    set(dx0, 0, 0, sy);
  } else if (dy0 != 0) {
    set(0, dy0, sx, 0);
  } else if (!fresh) {
    const auto& last = route.back();
    if (avenue_river && z.x != a.x) set(0, avenue_dir, sx, 0);
    else if (z.x == a.x) set(0, sy, 0, 0);
    else if (last.dx != 0) set(last.dx, 0, 0, sy);
    else set(0, last.dy, sx, 0);
  } else if (avenue_river && z.x != a.x) {
    set(0, avenue_dir, 0, sy);
  } else if (z.x == a.x && z.y == a.y) {
    return true;
  } else if (z.x == a.x) {
    if (pr(0, sy)) set(0, sy, 0, 0);
    else if (pr(0, static_cast<std::int8_t>(-sy))) set(0, static_cast<std::int8_t>(-sy), 0, 0);
    else set(pr(1, 0) ? 1 : -1, 0, 0, side_a);
  } else if (pr(sx, 0)) {
    set(sx, 0, 0, sy);
  } else if (z.y == a.y) {
    if (pr(static_cast<std::int8_t>(-sx), 0)) set(static_cast<std::int8_t>(-sx), 0, 0, side_a);
    else set(0, pr(0, 1) ? 1 : -1, sx, 0);
  } else if (pr(0, sy)) {
    set(0, sy, sx, 0);
  } else if (pr(static_cast<std::int8_t>(-sx), 0)) {
    set(static_cast<std::int8_t>(-sx), 0, 0, side_a);
  } else {
    set(0, static_cast<std::int8_t>(-sy), sx, 0);
  }

  auto same_last = [&](const Pos& p) {
    return !route.empty() && route.back().pos.x == p.x && route.back().pos.y == p.y && route.back().dx == dx &&
           route.back().dy == dy;
  };

  Pos seg = a;
  std::int32_t attempt = 0, credit = 0;
  std::uint32_t steps = 0;
  bool new_segment = true;
  // The search is a pure function of its state at the top of the loop and
  // the last waypoint (which decides whether an equal one is added). Once a
  // state comes back, the run between the two sightings repeats until the
  // step cap: whole rounds are skipped, appending their waypoints, and the
  // last, cut-off round runs as usual. Brent's check keeps one state.
  struct Top {
    Pos seg;
    std::int8_t dx, dy, px, py;
    std::int32_t attempt, credit;
    bool new_segment;
    std::optional<world::Waypoint> last;
    bool operator==(const Top&) const = default;
  };
  struct Seen {
    Top top;
    std::uint32_t steps;
    std::size_t waypoints;
  };
  std::optional<Seen> seen;
  std::uint32_t power = 1, since = 0;
  bool skipped = !skip_rounds;
  for (;;) {
    if (!skipped) {
      Top top{seg, dx, dy, px, py, attempt, credit, new_segment, std::nullopt};
      if (!route.empty()) top.last = route.back();
      if (seen && seen->top == top) {
        const std::uint32_t period = steps - seen->steps;
        const std::size_t from = seen->waypoints, to = route.size();
        // Rounds that end before the step that reaches the cap.
        const std::uint32_t rounds = (ROUTE_MAIN_STEPS - 1 - steps) / period;
        // A round without waypoints adds none until the cap either, so the answer is already
        // known.
        if (to == from) return false;
        route.reserve(route.size() + rounds * (to - from));
        for (std::uint32_t r = 0; r < rounds; ++r)
          for (std::size_t i = from; i < to; ++i) route.push_back(route[i]);
        steps += rounds * period;
        skipped = true;
      } else if (++since == power) {
        seen = Seen{std::move(top), steps, route.size()};
        power *= 2;
        since = 0;
      }
    }
    // One run of the current segment.
    bool pending = false;
    std::optional<Pos> cand;
    std::int32_t n = 0;
    if (new_segment) credit = 0;
    // A turn needs credit + n >= 2. After a bend that is two tiles further on; from the start
    // tile, one, or two on an avenue by the river. This must follow the reset above, which would
    // clear it.
    if (seg.same_tile(a)) credit = avenue_river ? 0 : 1;
    Pos u = seg;
    std::optional<Pos> emit;
    auto step = [&] {
      u.x = static_cast<std::int16_t>(u.x + dx);
      u.y = static_cast<std::int16_t>(u.y + dy);
      return ++steps >= ROUTE_MAIN_STEPS;
    };
    for (;;) {
      if (at_dest(rm, u, z)) {
        z = u;
        if (!same_last(u)) route.push_back(world::Waypoint{u, kind, 0, 0, dx, dy});
        return true;
      }
      if (!rm.map.on_map(u.x, u.y)) {
        if (step()) return false;
        break;
      }
      // The river closes a run unless one end of the route lies on it.
      if (!river_end && rm.side(u) == 0) {
        if (step()) return false;
        break;
      }
      if ((px || py) && probe(rm, u, z, px, py, true) && credit + n >= 2) {
        // The turn wanted is the last one before the destination is passed. Heading east to x = 20
        // with turns at 10, 15 and 25, cand moves from 10 to 15, and at 25 the rest is -5, so 15
        // is emitted.
        const std::int16_t rem = static_cast<std::int16_t>(dx != 0 ? z.x - u.x : z.y - u.y);
        const bool ahead = rem == 0 || sign(rem) == (dx != 0 ? dx : dy);
        const Pos before = u;
        if (cand) {
          const bool beyond = u.x == cand->x + dx && u.y == cand->y + dy;
          const bool on_line = dx != 0 ? u.x == z.x : u.y == z.y;
          if (step()) return false;
          credit += n + 1;
          n = 0;
          // The tile right after the candidate does not replace it unless it is in line with the
          // destination.
          if (beyond && !on_line) continue;
          if (ahead) {
            cand = before;
            continue;
          }
          emit = cand;
          break;
        }
        if (step()) return false;
        credit += n + 1;
        n = 0;
        pending = true;
        if (ahead) {
          cand = before;
          continue;
        }
        emit = before;
        break;
      }
      const bool end = blocked(rm.map, u, dx, dy, px, py);
      if (step()) return false;
      if (end) break;
      ++n;
    }
    // The run ended before passing the destination, so the candidate held so far is used.
    if (!emit && pending) emit = cand;
    if (emit) {
      const Pos e = *emit;
      if (!same_last(e)) route.push_back(world::Waypoint{e, 0, 0, 0, dx, dy});
      seg = e;
      const bool was_ew = dx != 0;
      dx = px, dy = py;
      // The old turn side is now the heading, and the next turn is sought along the old axis,
      // toward the destination. In line with it already, no side is wanted.
      if (was_ew) px = static_cast<std::int8_t>(sign(static_cast<std::int16_t>(z.x - e.x))), py = 0;
      else px = 0, py = static_cast<std::int8_t>(sign(static_cast<std::int16_t>(z.y - e.y)));
      attempt = (px || py) ? 1 : 0;
      new_segment = true;
      continue;
    }
    if (px || py) {
      // No turn was found, so the same segment is run again to the other side. Once attempt is 2
      // the side stays and credit 1 lets a turn come one tile earlier; if that fails too, the
      // state repeats.
      if (attempt > 1) {
        credit = 1;
        attempt = 2;
      } else {
        px = static_cast<std::int8_t>(-px), py = static_cast<std::int8_t>(-py);
        ++attempt;
        credit = 0;
      }
    } else {
      // With no side wanted, a north or south run tries its right, and an east or west run turns
      // away from the river.
      if (dx == 0) px = dy <= 0 ? 1 : -1, py = 0;
      else px = 0, py = static_cast<std::int8_t>(rm.side(seg));
      credit = 0;
    }
    new_segment = false;
  }
}

}  // namespace

bool route_main(const RoadMap& rm, std::vector<world::Waypoint>& route, const Pos& a, Pos& z, std::uint8_t kind,
                std::int8_t dx0, std::int8_t dy0) {
  return search(rm, route, a, z, kind, dx0, dy0, true);
}

// The same search taken step by step, with the same route and answer as route_main.
bool route_main_stepwise(const RoadMap& rm, std::vector<world::Waypoint>& route, const Pos& a, Pos& z,
                         std::uint8_t kind, std::int8_t dx0, std::int8_t dy0) {
  return search(rm, route, a, z, kind, dx0, dy0, false);
}

}  // namespace sim::vehicles::vehicle_route
