/*
 * Walks a vehicle's route tile by tile to find a place to stop, and parks the vehicle there. Both
 * parkings first run their entry check, then search with park_stop; a stop off the route makes
 * park_route build a new route to it, and the search runs once more on that route. ParkRecord
 * carries the vehicle's state through these steps, while Parked collects the mark changes and the
 * pool log. The log must follow each change of the route, because its ids stand for the waypoints
 * by position.
 */
#include "sim/vehicles/vehicle_route/park.hpp"

#include <iostream>

#include "base/text.hpp"
#include "sim/core/traces.hpp"
#include "sim/world/map.hpp"
#include "sim/map/path/grid.hpp"
#include "sim/map/path/lanes.hpp"
#include "sim/core/rng.hpp"
#include "sim/world/block_grid.hpp"

namespace sim::vehicles::vehicle_route {

namespace {

bool trace_on() { return core::traces::PARKING.on(); }

std::string tile_debug(const world::map::Tile& t) {
  return base::cat("Tile { kind: ", t.kind, ", b6: ", t.overlay, ", b8: ", t.hot_spots, ", building_type: ", t.building_type,
                   ", flags28: ", t.flags28, ", street_kind: ", t.street_kind, ", flags2c: ", t.flags2c,
                   ", bits30: ", t.bits30, ", bits38: ", t.bits38, ", sub44: ", t.sub44, " }");
}

std::string hex(std::uint32_t v) {
  static constexpr char D[] = "0123456789ABCDEF";
  std::string s;
  // The body runs at least once, so zero prints as 0x0.
  do {
    s.insert(s.begin(), D[v & 15]);
    v >>= 4;
  } while (v);
  return "0x" + s;
}

// The two signed 2-bit shifts of flags158.
std::int32_t shift2(std::uint32_t f, std::uint32_t at) {
  // Reads two bits as a signed number: 0, 1, 2 and 3 give 0, 1, -2 and -1.
  const std::int32_t v = static_cast<std::int32_t>((f >> at) & 3);
  return v >= 2 ? v - 4 : v;
}

bool street(const world::map::Tile* t) { return t && t->kind == 0; }

}  // namespace

std::string StopVehicle::debug() const {
  return base::cat("StopVehicle { pos: ", pos.debug(), ", heading: ", heading, ", dirs: ", dirs,
                   ", tile: ", tile ? "Some(" + tile_debug(*tile) + ")" : std::string("None"),
                   ", flags158: ", flags158, " }");
}

// The route changes only when a stop is found on it; each way out through the spiral leaves it as
// it was. A vehicle at (20,10) heading for (23,10) has tiles 21 and 22 tested on this leg, and 23
// only as the start of the next one, so the last waypoint's own tile is not tested.
StopFound find_stop(const world::map::Map& m, core::rng::GameRng& rng, std::vector<world::Waypoint>& route, const StopVehicle& v,
                    const Pos& dest, bool avenue) {
  const bool trace = trace_on();
  if (trace) {
    std::cerr << "FIND_STOP pre v=" << v.debug() << " dest=" << dest.debug() << " avenue=" << (avenue ? "true" : "false")
              << " q=" << world::debug(route) << "\n";
    for (std::int32_t y = dest.y - 2; y <= dest.y + 2; ++y)
      for (std::int32_t x = dest.x - 2; x <= dest.x + 2; ++x)
        if (const world::map::Tile* t = m.tile(x, y))
          std::cerr << "FIND_STOP tile " << x << "," << y << " kind=" << unsigned{t->kind}
                    << " street=" << unsigned{t->street_kind} << " flags=" << hex(t->flags2c) << "\n";
  }
  auto spiral = [&] {
    auto p = map::path::find_stop_spiral(m, rng, v.heading, v.dirs, v.tile, dest);
    if (trace_on())
      std::cerr << "FIND_STOP post stop=" << (p ? p->debug() : std::string("None")) << " route=false q="
                << world::debug(route) << "\n";
    return StopFound{p.has_value(), p.value_or(Pos::none()), false};
  };
  std::size_t first = 0;
  while (first < route.size() && route[first].kind != 0) ++first;
  if (first == route.size()) return spiral();

  const std::int32_t w5 = world::tiles_across(m.width), h5 = world::tiles_across(m.height);
  std::int32_t wx = v.pos.x, wy = v.pos.y;
  // A leading marker with these codes and b9 at 0 moves the start of the walk from the vehicle's
  // tile to the marker's. Reading route[0] is fine, since a drive point was found above.
  if (route[0].kind == 1 && (route[0].b8 == 10 || route[0].b8 == 11) && route[0].b9 == 0)
    wx = route[0].pos.x, wy = route[0].pos.y;
  // Steps move along one axis, so a start that shares neither column nor row with the first drive
  // point must be shifted before the walk can reach it.
  if (first != 0 && wx != route[first].pos.x && wy != route[first].pos.y) {
    wx += shift2(v.flags158, 3);
    wy += shift2(v.flags158, 5);
  }
  // A walker off a waypoint's line never reaches it: each leg ends after
  // this many steps or when the walker leaves the map.
  const std::int64_t leg_bound = std::int64_t{w5} + h5;
  // Counts tiles walked over all legs; the tile the walk starts on has count 0 and is refused as a
  // stop.
  std::uint64_t steps = 0;
  for (std::size_t i = first; i < route.size(); ++i) {
    if (route[i].kind != 0) continue;
    const world::Waypoint& wp = route[i];
    if (wx == wp.pos.x && wy == wp.pos.y) continue;
    for (std::int64_t leg = 0; !(wx == wp.pos.x && wy == wp.pos.y); ++leg) {
      if (leg > leg_bound || !m.on_map(wx, wy)) return spiral();
      const world::map::Tile* t = m.tile(wx, wy);
      if (street(t) && t->street_kind == 54 && avenue) return spiral();
      const auto lane = street(t) ? map::path::lane_of(t->street_kind) : std::nullopt;
      // A stop needs a lane tile with the three bits of 0xE0 clear, at least five tiles away from
      // each map edge.
      bool stop = lane && (t->flags2c & 0xE0) == 0 && steps >= 1 && wx >= 5 && wy >= 5 && wy < h5 - 5 &&
                  wx < w5 - 5;
      if (stop) {
        // The neighbour given by the lane counts too: if it is a street, it must meet the same
        // mark and edge conditions, and if it is not, it does not matter.
        const std::int32_t nx = wx + lane->px, ny = wy + lane->py;
        const world::map::Tile* n = m.tile(nx, ny);
        stop = !street(n) ||
               ((n->flags2c & 0xE0) == 0 && nx >= 5 && nx < w5 - 5 && ny >= 5 && ny < h5 - 5);
      }
      if (stop) {
        // A waypoint on the vehicle's own tile is not turned into the stop.
        if (wp.pos.x == v.pos.x && wp.pos.y == v.pos.y) return spiral();
        const Pos s = Pos::at(wx, wy, lane->sx, lane->sy);
        // The waypoint being driven to becomes the stop and what follows it is dropped. The stop's
        // position was worked out before the cut.
        route.resize(i + 1);
        route[i].pos = s;
        route[i].b9 = 0;
        if (trace_on())
          std::cerr << "FIND_STOP post stop=" << s.debug() << " route=true q=" << world::debug(route) << "\n";
        return StopFound{true, s, true};
      }
      wx += wp.dx;
      wy += wp.dy;
      ++steps;
    }
    std::size_t j = i + 1;
    while (j < route.size() && route[j].kind != 0) ++j;
    // When the next drive point lies on neither the walker's column nor its row, one more tile in
    // the old direction is taken before the next leg.
    if (j < route.size() && route[j].pos.x != wx && route[j].pos.y != wy) {
      wx += wp.dx;
      wy += wp.dy;
      ++steps;
    }
  }
  return spiral();
}

namespace {

// The stop finder of both parkings: the cut-off waypoints' ids go back.
StopFound park_stop(const world::map::Map& m, core::rng::GameRng& rng, ParkRecord& r, bool avenue, PoolLog& log) {
  StopVehicle v{r.pos, r.heading, r.dirs, m.tile(r.pos.x, r.pos.y), r.flags158};
  // The copy is made before the search, as the log needs the contents of waypoints that may be cut
  // off.
  const std::vector<world::Waypoint> old = r.route;
  StopFound s = find_stop(m, rng, r.route, v, r.pos, avenue);
  if (r.route.size() < log.ids.size()) log.free_from(old, r.route.size());
  return s;
}

bool lane_or(std::uint8_t k, std::initializer_list<std::uint8_t> more) {
  if (k <= 3 || (k >= 8 && k <= 11)) return true;
  for (auto m : more)
    if (k == m) return true;
  return false;
}

// Appends the stop waypoints when the route is empty, numbered in the log.
void finish(ParkRecord& r, Parked& p, const Pos& found, std::uint8_t s1, std::uint8_t s2) {
  // An existing route already ends at the stop and gets nothing appended; the stop code changes
  // only in the empty case.
  if (r.route.empty()) {
    map::path::add_stop(r.route, r.stop, s1, s2, found);
    for (std::size_t i = 0; i < r.route.size(); ++i) {
      const std::uint32_t id = p.log.next_id++;
      p.log.ops.push_back(PoolLog::Entry{PoolLog::Op::Take, id});
      p.log.ids.push_back(id);
    }
    r.stop_code = 6;
  }
  r.flags158 |= 2;
  // Ids still in use get the final waypoints, since a cut may have changed the last one.
  for (std::size_t i = 0; i < r.route.size() && i < p.log.ids.size(); ++i) p.log.contents[p.log.ids[i]] = r.route[i];
}

}  // namespace

// The go-to-plan bit is dropped even when parking is refused. An empty route or one led by a kind
// 2 waypoint leaves the deferred bit alone; a street kind outside the accepted ones sets it.
bool park_early(const world::map::Map& m, ParkRecord& r) {
  r.state_bits &= ~0x40u;
  if (r.route.empty() || r.route[0].kind == 2) return false;
  if (const world::map::Tile* t = m.tile(r.pos.x, r.pos.y)) {
    if (!lane_or(t->street_kind, {54})) {
      r.flags158 |= 1;
      return false;
    }
    r.flags158 &= ~1u;
  }
  if ((r.flags158 & 3) == 0 && r.route[0].kind == 0 && (r.vehicle_bits & 2) == 0) return true;
  // A vehicle held back here is deferred for later unless it is already parked.
  if ((r.flags158 & 2) == 0) r.flags158 |= 1;
  return false;
}

// Unlike park_early this accepts kinds 37 and 38 as well, refuses vehicles with the plan flag, and
// does not defer when only the last test fails.
bool park_ownerless_early(const world::map::Map& m, ParkRecord& r, std::uint8_t type) {
  if (type == 8 || r.route.empty() || r.route[0].kind == 2 || (r.vehicle_bits & 4) != 0) return false;
  if (const world::map::Tile* t = m.tile(r.pos.x, r.pos.y)) {
    if (!lane_or(t->street_kind, {37, 38, 54})) {
      r.flags158 |= 1;
      return false;
    }
    r.flags158 &= ~1u;
  }
  return (r.flags158 & 3) == 0 && r.route[0].kind == 0 && (r.vehicle_bits & 2) == 0;
}

// A bit in both masks ends up set. Off the map nothing is written or recorded.
void park_mark(world::map::Map& m, Parked& parked, const Pos& p, std::uint32_t clear, std::uint32_t set) {
  if (!m.on_map(p.x, p.y)) return;
  write_flags2c(m, p.x, p.y, clear, set);
  parked.changes.push_back(MarkChange{clear, p.x, p.y, set});
}

bool park_route(world::map::Map& m, const formats::save::game::GameState& game, core::rng::GameRng& rng, ParkRecord& r, Pos s,
                Parked& parked, SetDestSlots& slots) {
  const world::map::Tile* under = m.tile(r.pos.x, r.pos.y);
  const std::uint8_t kind = under ? under->street_kind : 0;
  const bool on_stop = r.pos.same_tile(s);
  // The slots belong to the old route, so they are released while it is still in the record.
  if (!on_stop) slots.release(m, r.pos, r.route);
  DriveRecord rec;
  rec.flags158 = r.flags158;
  rec.dest = r.stop;
  rec.heading = r.heading;
  rec.dirs = r.dirs;
  rec.tile_kind = kind;
  rec.route = std::move(r.route);
  r.route.clear();
  const std::vector<world::Waypoint> old = rec.route;
  bool ok;
  {
    const RoadMap rm = RoadMap::make(m, game);
    ok = set_destination(rm, rng, rec, r.pos, s);
  }
  r.route = std::move(rec.route);
  // The log is brought in step even after a failed search, because the route may have been trimmed
  // by then.
  parked.log.set_destination(old, r.route, rec.method, rec.aux);
  ++parked.routes;
  if (!ok) {
    parked.failed = true;
    return false;
  }
  if (!on_stop) {
    // The plan flag adds 0x20 to the mark. The old tile is cleared before the new one is set, so
    // the order matters when both are the same.
    const std::uint32_t mark = (r.vehicle_bits & 4) ? 0x60 : 0x40;
    if (street(m.tile(r.stop.x, r.stop.y))) park_mark(m, parked, r.stop, mark, 0);
    if (street(m.tile(rec.dest.x, rec.dest.y))) park_mark(m, parked, rec.dest, 0, mark);
    r.stop = rec.dest;
    slots.fill(m, rng, r.pos, r.route, r.stop_code);
  }
  return true;
}

Parked park_with(world::map::Map& m, const formats::save::game::GameState& game, core::rng::GameRng& rng, ParkRecord& r,
                 SetDestSlots& slots) {
  Parked p;
  p.log = PoolLog::make(r.route.size());
  if (!park_early(m, r)) return p;
  StopFound s = park_stop(m, rng, r, true, p.log);
  if (!s.found) return p;
  bool move_marks = s.on_route;
  if (!s.on_route) {
    if (!park_route(m, game, rng, r, s.pos, p, slots)) return p;
    // This search passes over junction tiles, which the first one treated as a reason to leave the
    // route.
    s = park_stop(m, rng, r, false, p.log);
    // A second search that finds nothing leaves the first route standing.
    if (!s.found) return p;
    move_marks = s.on_route;
    if (!s.on_route && !park_route(m, game, rng, r, s.pos, p, slots)) return p;
  }
  // park_route moves the marks itself, so this is only for a stop found on the route.
  if (move_marks) {
    park_mark(m, p, r.stop, 0xE0, 0);
    r.stop = s.pos;
    park_mark(m, p, s.pos, 0x80, (r.vehicle_bits & 4) ? 0x60 : 0x40);
  }
  finish(r, p, s.pos, 0, 0);
  return p;
}

Parked park_ownerless_with(world::map::Map& m, const formats::save::game::GameState& game, core::rng::GameRng& rng,
                           ParkRecord& r, SetDestSlots& slots, std::uint8_t type) {
  Parked p;
  p.log = PoolLog::make(r.route.size());
  if (!park_ownerless_early(m, r, type)) return p;
  StopFound s = park_stop(m, rng, r, true, p.log);
  if (!s.found) return p;
  if (!s.on_route) {
    if (!park_route(m, game, rng, r, s.pos, p, slots)) return p;
    // If this finds nothing, s keeps the first stop and finish still runs, whereas park_with
    // returns at that point.
    const StopFound second = park_stop(m, rng, r, false, p.log);
    if (second.found) {
      s = second;
      if (!s.on_route) {
        park_mark(m, p, r.stop, 0xE0, 0);
        r.stop = s.pos;
        park_mark(m, p, s.pos, 0x80, 0x40);
      }
    }
  }
  finish(r, p, s.pos, 1, 30);
  return p;
}

}  // namespace sim::vehicles::vehicle_route
