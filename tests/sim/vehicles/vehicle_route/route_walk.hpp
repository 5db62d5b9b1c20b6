#pragma once
// An independent check of found routes: the tiles a vehicle can use, a walk
// over a route's straight runs, and a breadth-first search between tiles.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <utility>
#include <vector>

#include "sim/world/pos.hpp"
#include "sim/world/map.hpp"
#include "sim/map/path/path.hpp"

namespace route_walk {

inline bool usable(const sim::world::map::Map& m, std::int32_t x, std::int32_t y) {
  const sim::world::map::Tile* t = m.tile(x, y);
  return t && t->kind == 0 && (t->flags28 & 2) && t->street_kind != 20 && t->street_kind != 41 &&
         t->street_kind <= 55;
}

// An independent walk over the route: each drive waypoint is reached from
// the previous one along its own axis over usable tiles; the corner pass may
// have moved the previous one back by a tile across that axis.
inline ::testing::AssertionResult straight_runs(const sim::world::map::Map& m, const sim::world::Pos& start,
                                                const std::vector<sim::world::Waypoint>& r) {
  sim::world::Pos c = start;
  for (std::size_t i = 0; i < r.size(); ++i) {
    const sim::world::Waypoint& w = r[i];
    if (w.kind == 1 && w.pos.x == -1) continue;
    if (w.kind != 0) return ::testing::AssertionFailure() << "kind " << int{w.kind} << " at " << i;
    const bool along_x = w.dx != 0;
    if ((w.dx != 0) == (w.dy != 0)) return ::testing::AssertionFailure() << "no axis at " << i;
    const std::int32_t perp = along_x ? c.y - w.pos.y : c.x - w.pos.x;
    if (std::abs(perp) > 1) return ::testing::AssertionFailure() << "off the line at " << i << ": " << w.debug();
    const std::int32_t from = along_x ? c.x : c.y, to = along_x ? w.pos.x : w.pos.y;
    const std::int32_t step = along_x ? w.dx : w.dy;
    if (from != to && (to - from > 0) != (step > 0))
      return ::testing::AssertionFailure() << "backwards at " << i << ": " << w.debug();
    for (std::int32_t v = from;; v += step) {
      const std::int32_t x = along_x ? v : w.pos.x, y = along_x ? w.pos.y : v;
      if (!usable(m, x, y)) return ::testing::AssertionFailure() << "unusable tile " << x << "," << y << " at " << i;
      if (v == to) break;
    }
    c = w.pos;
  }
  return ::testing::AssertionSuccess();
}

// Breadth-first search over usable tiles, four neighbours, ignoring lanes.
inline bool connected(const sim::world::map::Map& m, const sim::world::Pos& a, const sim::world::Pos& b) {
  const std::int32_t w5 = m.width * 5, h5 = m.height * 5;
  std::vector<char> seen(static_cast<std::size_t>(w5 * h5), 0);
  std::deque<std::pair<std::int32_t, std::int32_t>> q{{a.x, a.y}};
  seen[static_cast<std::size_t>(a.x + a.y * w5)] = 1;
  while (!q.empty()) {
    auto [x, y] = q.front();
    q.pop_front();
    if (x == b.x && y == b.y) return true;
    for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
      const std::int32_t nx = x + dx, ny = y + dy;
      if (!usable(m, nx, ny) || seen[static_cast<std::size_t>(nx + ny * w5)]) continue;
      seen[static_cast<std::size_t>(nx + ny * w5)] = 1;
      q.emplace_back(nx, ny);
    }
  }
  return false;
}

}  // namespace route_walk
