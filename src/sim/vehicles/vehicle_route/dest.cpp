/*
 * Gives a vehicle a route to a new destination and keeps the marks in the tiles' flags2c.
 * set_destination takes a heading from the old route while it is whole, cuts that route to its
 * leading markers, searches from there and lets close_route split the last leg. The mark writers
 * stand apart from this path.
 */
#include "sim/vehicles/vehicle_route/dest.hpp"

#include "sim/world/map.hpp"
#include "sim/core/rng.hpp"
#include "sim/vehicles/vehicle_route/route.hpp"

namespace sim::vehicles::vehicle_route {

namespace {

// Picks the lane by the half of the tile: 0..47 gives 24 and the rest 72, so 50 becomes 72.
std::int8_t snap(std::int8_t offset) { return offset < 48 ? 24 : 72; }

}  // namespace

Heading start_heading(const DriveRecord& rec, Pos& v) {
  const auto& route = rec.route;
  if (!route.empty() && route[0].kind == 0) return {route[0].dx, route[0].dy};
  for (const auto& w : route) {
    if (w.kind == 2) break;
    if (w.kind != 0) continue;
    // A vehicle moving along x has its lane in the y offset, and the other way round.
    if (w.dx != 0) v.sy = w.pos.sy;
    else v.sx = w.pos.sx;
    return {w.dx, w.dy};
  }
  switch (rec.tile_kind) {
    case 0: case 8: v.sx = 72; return {0, 1};
    case 1: case 9: v.sx = 24; return {0, -1};
    case 2: case 10: v.sy = 72; return {-1, 0};
    case 3: case 11: v.sy = 24; return {1, 0};
    default: break;
  }
  // Quarters use integer division: with 16 steps 4 is east, 8 south and 12 west, while a step such
  // as 5 matches none and ends in the zero heading.
  const std::uint32_t s = rec.heading, l = rec.dirs;
  if (s == 0) {
    v.sx = snap(v.sx);
    return {0, -1};
  }
  if (s == l / 4) {
    v.sy = snap(v.sy);
    return {1, 0};
  }
  if (s == l / 2) {
    v.sx = snap(v.sx);
    return {0, 1};
  }
  if (s == 3 * l / 4) {
    v.sy = snap(v.sy);
    return {-1, 0};
  }
  v.sx = snap(v.sx);
  v.sy = snap(v.sy);
  return {0, 0};
}

// Over a lane of kind 3, drive points (4,5) and (10,5) with heading (1,0) become (4,5), (9,5) and
// (10,5), the last with b9 set to 1. Had the earlier point been at (9,5), the route would stay as
// it is.
void close_route(const world::map::Map& m, std::vector<Waypoint>& route) {
  if (route.size() < 2 || route.back().kind != 0) return;
  const Waypoint last = route.back();
  const Waypoint* k = nullptr;
  for (std::size_t i = route.size() - 1; i-- > 0;)
    if (route[i].kind == 0) {
      k = &route[i];
      break;
    }
  if (!k) return;
  const std::int32_t u = last.pos.x - last.dx, t = last.pos.y - last.dy;
  const auto kind = m.street_kind_of(u, t);
  if (!kind) return;
  bool close;
  switch (*kind) {
    case 0: case 1: case 8: case 9: close = last.dy != 0 && k->pos.y != t; break;
    case 2: case 3: case 10: case 11: close = last.dx != 0 && k->pos.x != u; break;
    default: close = last.dy != 0 ? k->pos.y != t : k->pos.x != u;
  }
  if (!close) return;
  route.back().pos.x = static_cast<std::int16_t>(u);
  route.back().pos.y = static_cast<std::int16_t>(t);
  Waypoint tail = last;
  tail.b9 = 1;
  route.push_back(tail);
}

bool set_destination(const RoadMap& rm, core::rng::GameRng& rng, DriveRecord& rec, Pos v, Pos& t) {
  if (t.same_tile(v)) return true;
  const Heading h = start_heading(rec, v);
  auto& route = rec.route;
  std::size_t markers = 0;
  while (markers < route.size() && route[markers].kind == 1) ++markers;
  if (markers == 0) {
    route.clear();
  } else if (markers < route.size()) {
    const Waypoint& w = route[markers];
    // The search starts behind the kept markers, so a nonzero x shift takes x from the waypoint
    // after them, and otherwise y is taken.
    if (rec.flags158 & 0x18) {
      v.x = w.pos.x;
      v.sx = w.pos.sx;
    } else {
      v.y = w.pos.y;
      v.sy = w.pos.sy;
    }
    route.resize(markers);
  }
  const RouteResult res = route_shaped(rm, rng, route, v, t, 0, h.first, h.second);
  // The route is already trimmed here, so a caller that needs the old one must copy it beforehand.
  if (res.method == -1) return false;
  rec.method = res.method;
  rec.aux = res.aux;
  close_route(rm.map, route);
  rec.dest = t;
  return true;
}

void write_flags2c(world::map::Map& map, std::int32_t x, std::int32_t y, std::uint32_t clear, std::uint32_t set) {
  world::map::TileMut t = map.tile_mut(x, y);
  if (!t) return;
  t.tile->flags2c = (t.tile->flags2c & ~clear) | set;
  if (t.kind) *t.kind = world::map::KindEntry{t.tile->kind, t.tile->street_kind};
}

// Clearing comes before setting, so a mark whose old and new tile are the same survives.
void dest_marks(world::map::Map& map, std::int16_t ox, std::int16_t oy, std::int16_t nx, std::int16_t ny, bool plan) {
  const std::uint32_t mark = 0x40u | (plan ? 0x20u : 0u);
  if (map.kind_at(ox, oy) == std::uint8_t{0}) write_flags2c(map, ox, oy, mark, 0);
  if (map.kind_at(nx, ny) == std::uint8_t{0}) write_flags2c(map, nx, ny, 0, mark);
}

}  // namespace sim::vehicles::vehicle_route
