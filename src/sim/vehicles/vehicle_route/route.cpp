/*
 * Finds a drivable route between two positions and turns it into lane positions with turn markers.
 * route_shaped picks a router by where the two ends lie against the river, lets it append bare
 * waypoints (tile and heading), then runs route_lanes and route_corners over the result and
 * settles the last stop. That order matters: the corners step shifts each bend back from the lane
 * offset the lanes step gave it, and its markers would break up the waypoint pairs the lanes step
 * compares. The ray search works on scratch lists of its own and touches the route just when it
 * arrives.
 */
#include "sim/vehicles/vehicle_route/route.hpp"

#include <algorithm>
#include <cstdlib>

#include "sim/world/block_grid.hpp"
#include "sim/world/map.hpp"
#include "sim/core/rng.hpp"
#include "sim/vehicles/vehicle_route/route_main.hpp"
#include "sim/vehicles/vehicle_route/visit_grid.hpp"

namespace sim::vehicles::vehicle_route {

namespace {

// A set of street kinds as one 64-bit mask; the kinds given must be below 64, as a longer shift is
// undefined.
constexpr std::uint64_t bits(std::initializer_list<std::uint8_t> ks) {
  std::uint64_t m = 0;
  for (auto k : ks) m |= std::uint64_t{1} << k;
  return m;
}
constexpr bool in(std::uint64_t set, std::uint8_t k) { return k < 64 && ((set >> k) & 1) != 0; }

// A straight run leaving tile (x, y) along (dx, dy); its own start tile is not tested again. The
// parent is an index into the ray list, which stays good when the list grows, and leads back to
// the start.
struct Ray {
  bool has_parent = false;
  std::uint32_t parent = 0;
  std::int32_t x = 0, y = 0;
  std::int8_t dx = 0, dy = 0;
};

struct Window {
  std::int32_t x0, x1, y0, y1;  // x0 <= x < x1, y0 <= y < y1
};

// Exhausted means that no ray was left to follow, and it is the one result route_slow answers with
// a second try. Failed means a ray without direction or a used-up ray budget.
enum class Run { Found, Exhausted, Failed };

// Whether each column (or row) from `lo` to `hi` lies in an avenue, as the
// road map answers it, read once for a search.
class AvenueBands {
 public:
  template <class In>
  AvenueBands(std::int32_t lo, std::int32_t hi, In in) : lo_(lo) {
    on_.reserve(hi > lo ? static_cast<std::size_t>(hi - lo) : 0);
    for (std::int32_t v = lo; v < hi; ++v) on_.push_back(in(v) ? 1 : 0);
  }
  // v lies in [lo, hi).
  bool operator()(std::int32_t v) const { return on_[static_cast<std::size_t>(v - lo_)] != 0; }

 private:
  std::int32_t lo_;
  std::vector<std::uint8_t> on_;
};

// The avenue columns and rows of the cells a search may visit: inside the
// grid and the window.
struct SearchAvenues {
  AvenueBands cols, rows;
};

// Pass bytes 0 and 1 belong to north-south rays, 2 and 3 to east-west ones.
void mark(VisitGrid& g, std::uint32_t cell, bool ns) {
  auto& c = g.index_mut(cell);
  const std::size_t b = ns ? 0 : 2;
  // The first pass along an axis sets the first byte, the second pass the other. ray_run stops a
  // ray at a tile with both set, which bounds the search even where streets form loops.
  if (!c[b])
    c[b] = 1;
  else
    c[b + 1] = 1;
}

// Breadth-first search over whole rays: the list is also the queue, and a branch found on ray k is
// appended and followed after the rays before it. Route and heading change just on Found, so a
// caller can run it again with the same arguments after Exhausted.
Run ray_run(const RoadMap& rm, std::vector<Waypoint>& route, const Pos& a, const Pos& z, Heading& heading,
            bool first_free, VisitGrid& grid, const Window& w, std::int32_t gw, std::int32_t gh, std::size_t budget,
            std::vector<Ray>& rays, const SearchAvenues& avenues) {
  rays.clear();
  auto inside = [&](std::int32_t x, std::int32_t y) { return x >= 0 && y >= 0 && x < gw && y < gh; };
  auto cell = [&](std::int32_t x, std::int32_t y) { return static_cast<std::uint32_t>(y * gw + x); };
  rays.push_back(Ray{false, 0, a.x, a.y, heading.first, heading.second});
  const bool a_inside = inside(a.x, a.y);
  if (a_inside) mark(grid, cell(a.x, a.y), heading.second != 0);
  // These offsets are where route_corners lets a right turn begin, so a vehicle standing there may
  // still turn on its own tile. Going west into a north turn, for example, the lane is sx 24 and
  // the turn starts at 24 + 48 = 72.
  std::int8_t tx = 0, ty = 0;
  if (heading == Heading{-1, 0} && a.sx == 72) ty = -1;
  if (heading == Heading{1, 0} && a.sx == 24) ty = 1;
  if (heading == Heading{0, -1} && a.sy == 72) tx = 1;
  if (heading == Heading{0, 1} && a.sy == 24) tx = -1;
  if (tx || ty) {
    rays.push_back(Ray{true, 0, a.x, a.y, tx, ty});
    if (a_inside) mark(grid, cell(a.x, a.y), ty != 0);
  }
  for (std::size_t k = 0; k < rays.size(); ++k) {
    // A copy, because the push_back further down may move the list's storage.
    const Ray r = rays[k];
    // A start heading of (0, 0) ends here at once; without this the loop below would stay on one
    // tile.
    if (r.dx == 0 && r.dy == 0) return Run::Failed;
    const bool ns = r.dy != 0;
    bool first = !(k == 0 && first_free);
    for (std::int32_t x = r.x + r.dx, y = r.y + r.dy;; x += r.dx, y += r.dy, first = false) {
      if (!inside(x, y) || x < w.x0 || x >= w.x1 || y < w.y0 || y >= w.y1) break;
      // Arrival is tested before the passes and the street kind, so a destination on a tile that
      // would stop a ray is still reached.
      Pos p = Pos::at(x, y, 48, 48);
      // Only the destination's tile and the four beside it can be at it.
      if (std::abs(x - z.x) + std::abs(y - z.y) <= 1 && at_dest(rm, p, z)) {
        heading = {r.dx, r.dy};
        const std::size_t at = route.size();
        route.push_back(Waypoint{p, 0, 0, 0, r.dx, r.dy});
        Heading last{r.dx, r.dy};
        // Walks back from the arriving ray, putting each bend in front of the ones already added,
        // so the route reads from the start. A bend carries the heading that led to it: east to
        // (12, 7), then north to (12, 3) gives (12, 7) with (1, 0) and (12, 3) with (0, -1).
        for (std::uint32_t cur = static_cast<std::uint32_t>(k); rays[cur].has_parent; cur = rays[cur].parent) {
          const Ray& anc = rays[rays[cur].parent];
          if (Heading{anc.dx, anc.dy} == last) continue;
          route.insert(route.begin() + static_cast<std::ptrdiff_t>(at),
                       Waypoint{Pos::at(rays[cur].x, rays[cur].y, p.sx, p.sy), 0, 0, 0, anc.dx, anc.dy});
          last = {anc.dx, anc.dy};
        }
        return Run::Found;
      }
      const std::uint32_t c = cell(x, y);
      const auto& pass = grid.get(c);
      const std::size_t b = ns ? 0 : 2;
      if (pass[b] && pass[b + 1]) break;
      mark(grid, c, ns);
      const auto kind = rm.map.street_kind_of(x, y);
      if (!kind || *kind == 20 || *kind == 41 || *kind > 55) break;
      std::int8_t bx = 0, by = 0;
      if (ns) {
        // Which way a ray may branch depends on the tile's place in its block, and the sides swap
        // inside an avenue. On the first tile of a ray just right turns are open, such as north to
        // east at 0; left turns need one tile more. With first_free the starting ray is let off
        // this.
        const std::int32_t m = world::in_block(y);
        if (!avenues.rows(y)) {
          if (m == 0 && (r.dy == -1 || !first)) bx = 1;
          else if (m == 4 && (r.dy == 1 || !first)) bx = -1;
        } else {
          if ((m == 0 || m == 1) && (r.dy == 1 || !first)) bx = -1;
          else if ((m == 3 || m == 4) && (r.dy == -1 || !first)) bx = 1;
        }
      } else {
        const std::int32_t m = world::in_block(x);
        if (!avenues.cols(x)) {
          if (m == 0 && (r.dx == -1 || !first)) by = -1;
          else if (m == 4 && (r.dx == 1 || !first)) by = 1;
        } else {
          if ((m == 0 || m == 1) && (r.dx == 1 || !first)) by = 1;
          else if ((m == 3 || m == 4) && (r.dx == -1 || !first)) by = -1;
        }
      }
      if (bx || by) {
        // A full list gives up the whole search, and route_slow does not repeat it.
        if (rays.size() >= budget) return Run::Failed;
        rays.push_back(Ray{true, static_cast<std::uint32_t>(k), x, y, bx, by});
        mark(grid, c, by != 0);
      }
    }
  }
  return Run::Exhausted;
}

}  // namespace

// The casts to unsigned keep a negative field inside its own bits: x = -1 becomes 0xFFFF and does
// not spill into y.
std::uint64_t pack_pos(const Pos& p) {
  return std::uint64_t{static_cast<std::uint16_t>(p.x)} | std::uint64_t{static_cast<std::uint16_t>(p.y)} << 16 |
         std::uint64_t{static_cast<std::uint8_t>(p.sx)} << 32 | std::uint64_t{static_cast<std::uint8_t>(p.sy)} << 40;
}

// Searches a window around both ends, first with the turn limit on the start tile's neighbour as
// the caller asked, then once more without it if the rays ran out. The heading must not be (0, 0).
bool route_slow(const RoadMap& rm, std::vector<Waypoint>& route, const Pos& a, const Pos& z, Heading& heading,
                bool first_cell_free) {
  // The upper bounds are exclusive: ends at x 100 and 120 allow columns 75 to 144.
  Window w{std::min(a.x, z.x) - 25, std::max(a.x, z.x) + 25, std::min(a.y, z.y) - 25, std::max(a.y, z.y) + 25};
  const std::int32_t sa = rm.side(a), sz = rm.side(z);
  // An end off the river stretches the window to five rows beyond the river on that bank, so that
  // streets along it can be used for a detour.
  if (sa == 1 || sz == 1) w.y1 = std::max(w.y1, rm.river_last + 5);
  if (sa == -1 || sz == -1) w.y0 = std::min(w.y0, rm.river_first - 5);
  const auto [rw, rh] = rm.map.rule_size();
  const std::int32_t gw = world::tiles_across(rw), gh = world::tiles_across(rh);
  const std::size_t cells = static_cast<std::size_t>(gw) * static_cast<std::size_t>(gh);
  // At least 20000 rays, and 20000 for each full 32000 tiles: 70000 tiles give 40000.
  const std::size_t budget = std::max<std::size_t>(1, cells / 32000) * 20000;
  std::vector<Ray> rays;
  rays.reserve(4096);
  const SearchAvenues avenues{
      AvenueBands(std::max(w.x0, 0), std::min(w.x1, gw), [&](std::int32_t x) { return rm.in_avenue_col(x); }),
      AvenueBands(std::max(w.y0, 0), std::min(w.y1, gh), [&](std::int32_t y) { return rm.in_avenue_row(y); })};
  Run r;
  {
    auto grid = VisitGrid::take(cells);
    r = ray_run(rm, route, a, z, heading, first_cell_free, grid, w, gw, gh, budget, rays, avenues);
  }
  if (r == Run::Exhausted) {
    // The second run takes a grid of its own, as the marks of the first would close tiles to it.
    auto grid = VisitGrid::take(cells);
    r = ray_run(rm, route, a, z, heading, true, grid, w, gw, gh, budget, rays, avenues);
  }
  return r == Run::Found;
}

// Picks the avenue to cross by: the start's own block column if that is one, else the nearest
// avenue to the west or east with the smaller detour. Without any avenue there is no crossing.
std::optional<Pos> route_bridge(const RoadMap& rm, const Pos& s, const Pos& t) {
  const std::int32_t f = world::block_of(s.x), g = world::block_of(t.x);
  auto avenue = [&](std::int32_t c) {
    return std::find(rm.avenue_cols.begin(), rm.avenue_cols.end(), c) != rm.avenue_cols.end();
  };
  std::int32_t a = f;
  if (!avenue(f)) {
    std::optional<std::int32_t> west, east;
    for (std::int32_t c = f - 1; c >= 0 && !west; --c)
      if (avenue(c)) west = c;
    for (std::int32_t c = f + 1; c <= rm.map.width - 1 && !east; ++c)
      if (avenue(c)) east = c;
    if (!west && !east) return std::nullopt;
    if (west && east) {
      auto cost = [&](std::int64_t c) { return std::abs(c - g) + std::abs(c - f); };
      // The cost is the way from the start plus the way to the destination, in blocks. From column
      // 10 to 14, avenues at 8 and 15 cost 8 and 6, so 15 is taken; a tie goes west.
      a = cost(*east) < cost(*west) ? *east : *west;
    } else {
      a = west ? *west : *east;
    }
  }
  std::int32_t r = 127;
  if (a >= 0 && static_cast<std::size_t>(a) < rm.map.bands.size())
    r = static_cast<std::int32_t>((rm.map.bands[static_cast<std::size_t>(a)].bits >> 1) & 0x7F);
  const std::int32_t ss = rm.side(s), ts = rm.side(t);
  const std::int32_t sm = world::in_block(s.x), tm = world::in_block(t.x);
  std::int32_t x;
  // Southbound traffic uses tiles 0 and 1 of an avenue, northbound 3 and 4. An end already on the
  // fitting side keeps its column; otherwise a start south of the river takes tile 3 and one north
  // of it tile 1.
  if (f == a && ((sm <= 1 && ss == -1) || (sm >= 3 && ss == 1))) {
    x = s.x;
  } else if (g == a && ((tm >= 3 && ts == -1) || (tm <= 1 && ts == 1))) {
    x = t.x;
  } else {
    std::int32_t wv;
    if (ss == 1) wv = 3;
    else if (ss == -1 || ts == 1) wv = 1;
    else wv = (sm <= 1 || ts == -1 || (sm == 2 && s.sx < 48)) ? 3 : 1;
    x = 5 * a + wv;
  }
  return Pos::at(x, 5 * r + 2, 48, 48);
}

// Carries the current lane along the route: q is the offset for driving north or south, r the one
// for east or west. A bend keeps the lane it came in on and chooses the one it leaves by.
bool route_lanes(const RoadMap& rm, core::rng::GameRng& rng, std::vector<Waypoint>& route, const Pos& start) {
  static constexpr std::uint64_t WEST_SOUTH = bits({0, 2, 7, 8, 10, 15, 19}), WEST_NORTH = bits({6, 14}),
                                 EAST_SOUTH = bits({4, 12}), EAST_NORTH = bits({1, 3, 5, 9, 11, 13, 17});
  static constexpr std::uint64_t SOUTH_WEST = bits({7, 15}), SOUTH_EAST = bits({0, 3, 4, 8, 11, 12, 16}),
                                 NORTH_WEST = bits({1, 2, 6, 9, 10, 14, 18}), NORTH_EAST = bits({5, 13});
  std::int8_t q = start.sx, r = start.sy;
  std::size_t i = 0;
  while (i < route.size() && route[i].kind != 0) ++i;
  for (; i < route.size(); ++i) {
    Waypoint& p = route[i];
    // The last waypoint has no next heading to choose a lane for, so it stops at the near part of
    // its tile: 24 going east or south, 72 going west or north.
    if (i + 1 == route.size()) {
      if (p.dx != 0) {
        p.pos.sy = r;
        q = p.pos.sx = p.dx > 0 ? 24 : 72;
      } else {
        p.pos.sx = q;
        r = p.pos.sy = p.dy > 0 ? 24 : 72;
      }
      break;
    }
    const Waypoint& n = route[i + 1];
    const auto z = rm.map.street_kind_of(p.pos.x, p.pos.y);
    if (!z) return false;
    if (p.dx != 0 && n.dy != 0) {
      p.pos.sy = r;
      const bool south = n.dy > 0;
      const std::uint64_t set = p.dx < 0 ? (south ? WEST_SOUTH : WEST_NORTH) : (south ? EAST_SOUTH : EAST_NORTH);
      if (in(set, *z)) {
        p.pos.sx = south ? 72 : 24;
      } else if (*z == 54) {
        if (!rm.in_avenue_col(p.pos.x)) {
          p.pos.sx = south ? 72 : 24;
        } else {
          // On the outer tiles of an avenue one direction has a fixed lane and the other keeps its
          // offset; between them the lane is drawn at random. The draws depend on the route, so
          // changing their number or order shifts the later values of the generator.
          const std::int32_t m = world::in_block(p.pos.x);
          if (m == 0) p.pos.sx = south ? 72 : p.pos.sx;
          else if (m == 4) p.pos.sx = south ? p.pos.sx : 24;
          else p.pos.sx = (rng.next() & 1) ? 24 : 72;
        }
      } else {
        return false;
      }
      q = p.pos.sx;
    } else if (p.dy != 0 && n.dx != 0) {
      p.pos.sx = q;
      const bool west = n.dx < 0;
      const std::uint64_t set = p.dy > 0 ? (west ? SOUTH_WEST : SOUTH_EAST) : (west ? NORTH_WEST : NORTH_EAST);
      if (in(set, *z)) {
        r = west ? 72 : 24;
      } else if (*z == 54) {
        if (!rm.in_avenue_row(p.pos.y)) {
          r = west ? 72 : 24;
        } else {
          const std::int32_t m = world::in_block(p.pos.y);
          if (m == 0) r = west ? 72 : p.pos.sy;
          else if (m == 4) r = west ? p.pos.sy : 24;
          else r = (rng.next() & 1) ? 24 : 72;
        }
      } else {
        return false;
      }
      p.pos.sy = r;
    } else {
      p.pos.sx = q;
      p.pos.sy = r;
    }
  }
  return true;
}

// Puts a marker behind each bend and moves the bend back to where the turn begins. A bend that
// already has its marker is passed over, since the marker has no heading.
bool route_corners(std::vector<Waypoint>& route) {
  if (route.size() < 2) return false;
  std::size_t i = 0;
  while (i < route.size() && route[i].kind != 0) ++i;
  if (i == route.size()) return false;
  for (; i + 1 < route.size(); ++i) {
    Waypoint& p = route[i];
    const Waypoint& n = route[i + 1];
    std::uint8_t left;
    if (p.dx != 0 && n.dy != 0) {
      left = (p.dx < 0 && n.dy > 0) || (p.dx > 0 && n.dy < 0);
      // Half a tile back against the heading: east then south goes from 72 to 24 on the same tile,
      // east then north from 24 to -24, which is why the tile coordinate is handed to carry too.
      Pos::carry(p.pos.x, p.pos.sx - 48 * p.dx, p.pos.sx);
    } else if (p.dy != 0 && n.dx != 0) {
      left = (p.dy > 0 && n.dx > 0) || (p.dy < 0 && n.dx < 0);
      Pos::carry(p.pos.y, p.pos.sy - 48 * p.dy, p.pos.sy);
    } else {
      continue;
    }
    route.insert(route.begin() + static_cast<std::ptrdiff_t>(i + 1), turn_marker(left));
    // Steps over the new marker, so that the next pair starts at the waypoint after the bend.
    ++i;
  }
  return true;
}

RouteResult route_shaped(const RoadMap& rm, core::rng::GameRng& rng, std::vector<Waypoint>& route, const Pos& start,
                         Pos& dest, std::uint8_t kind, std::int8_t dx0, std::int8_t dy0) {
  RouteResult res;
  // Packed now, because dest may be moved at the end.
  res.aux = pack_pos(dest);
  if (start == dest) {
    res.ok = true;
    return res;
  }
  const RouteResult failed{false, -1, res.aux};
  const std::int32_t s = rm.side(start), t = rm.side(dest);
  bool ran = false;
  if (s != t && s != 0 && t != 0) {
    if (auto b = route_bridge(rm, start, dest)) {
      Heading h{dx0, dy0};
      const std::size_t before = route.size();
      if (!route_slow(rm, route, start, *b, h, false)) return failed;
      // The second leg starts with the heading the first arrived with, as h is shared. If it
      // fails, the waypoints of the first leg stay in the route.
      const std::size_t first_leg = route.size() - before;
      if (!route_slow(rm, route, *b, dest, h, false)) return failed;
      res.method = 3;
      res.aux = first_leg;
      ran = true;
    }
  } else if ((rm.river_first - 5 < dest.y && dest.y < rm.river_last + 5) ||
             (rm.river_first - 5 < start.y && start.y < rm.river_last + 5)) {
    // Both comparisons are strict: with river rows 50 to 64, an end in rows 46 to 68 brings the
    // ray search.
    Heading h{dx0, dy0};
    if (!route_slow(rm, route, start, dest, h, false)) return failed;
    res.method = 2;
    ran = true;
  } else {
    route_main(rm, route, start, dest, kind, dx0, dy0);
    res.method = 1;
    ran = true;
  }
  const bool lanes = route_lanes(rm, rng, route, start);
  const bool corners = route_corners(route);
  if (!route.empty()) {
    Waypoint& w = route.back();
    if (auto k = rm.map.street_kind_of(w.pos.x, w.pos.y)) {
      // Kinds 0 to 3 and 8 to 11 fix both offsets whatever the heading; kind 54 keeps what
      // route_lanes set. Elsewhere just the offset along the heading is set.
      switch (*k) {
        case 0: case 8: w.pos.sx = 72, w.pos.sy = 24; break;
        case 1: case 9: w.pos.sx = 24, w.pos.sy = 72; break;
        case 2: case 10: w.pos.sx = 72, w.pos.sy = 72; break;
        case 3: case 11: w.pos.sx = 24, w.pos.sy = 24; break;
        case 54: break;
        default:
          if (w.dx != 0) w.pos.sx = w.dx > 0 ? 24 : 72;
          else w.pos.sy = w.dy > 0 ? 24 : 72;
      }
    }
    dest = w.pos;
  }
  res.ok = ran && lanes && corners;
  return res;
}

// A crossing without a bridge gives (true, false), since its method is 0 and not -1.
std::pair<bool, bool> route(const RoadMap& rm, core::rng::GameRng& rng, std::vector<Waypoint>& r, const Pos& start,
                            Pos& dest, std::uint8_t kind, std::int8_t dx0, std::int8_t dy0) {
  const RouteResult res = route_shaped(rm, rng, r, start, dest, kind, dx0, dy0);
  return {res.method != -1, res.ok};
}

}  // namespace sim::vehicles::vehicle_route
