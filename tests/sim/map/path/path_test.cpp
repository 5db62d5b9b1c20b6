#include "sim/map/path/path.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <queue>
#include <random>
#include <set>

#include "sim/map/path/grid.hpp"
#include "sim/core/faults.hpp"
#include "sim/core/rng.hpp"
#include "street_city.hpp"
#include "street_fx.hpp"

namespace sim::map::path {
inline void PrintTo(const Goal& g, std::ostream* os) {
  *os << g.pos.debug() << " flags " << int{g.flags} << " step (" << int{g.step_x} << ", " << int{g.step_y} << ") "
      << int{g.kind} << "/" << int{g.second};
}
inline void PrintTo(const world::Waypoint& w, std::ostream* os) { *os << w.debug(); }
}  // namespace sim::map::path

namespace {

using sim::world::Pos;
using sim::map::path::Goal;
using sim::map::path::PathSteps;
using sim::world::Waypoint;

std::vector<Goal> runs_of(const PathSteps& p) { return {p.runs.begin(), p.runs.end()}; }

TEST(Straight, TheLWalk) {
  auto m = street_fx::draw({"XXXXX", "XXXXX"});
  PathSteps p;
  sim::map::path::straight(p, m, Pos{0, 0, 48, 48}, Pos{2, 1, 48, 48}, 9, 1);
  // |dx| = 192 is not below |dy| = 96: y first.
  EXPECT_EQ(runs_of(p), (std::vector<Goal>{{{0, 1, 48, 48}, 1, 0, 1, 9, 0}, {{2, 1, 48, 48}, 1, 1, 0, 9, 0}}));
  PathSteps q;  // x first when |dx| < |dy|
  sim::map::path::straight(q, m, Pos{0, 0, 48, 48}, Pos{1, 1, 10, 48}, 9, 0);
  EXPECT_EQ(runs_of(q), (std::vector<Goal>{{{1, 0, 10, 48}, 0, 1, 0, 9, 0}, {{1, 1, 10, 48}, 0, 0, 1, 9, 0}}));
  PathSteps r;
  sim::map::path::straight(r, m, Pos{0, 0, 48, 48}, Pos{1, 0, 0, 20}, 3, 0);
  EXPECT_EQ(runs_of(r), (std::vector<Goal>{{{0, 0, 48, 20}, 0, 0, -1, 3, 0}, {{1, 0, 0, 20}, 0, 1, 0, 3, 0}}));
  PathSteps t;  // a zero difference leaves its run out
  sim::map::path::straight(t, m, Pos{0, 0, 48, 48}, Pos{0, 1, 48, 48}, 3, 0);
  EXPECT_EQ(runs_of(t), (std::vector<Goal>{{{0, 1, 48, 48}, 0, 0, 1, 3, 0}}));
  PathSteps none;
  sim::map::path::straight(none, m, Pos{0, 0, 48, 48}, Pos{0, 0, 48, 48}, 3, 0);
  EXPECT_TRUE(none.runs.empty());
}

TEST(Straight, BuildingTargetsAndPavementBlocks) {
  // Towards a building: x first when |dx| >= |dy|.
  auto m = street_fx::draw({"XXXXX", "XX.XX"}, "btype 0 0 22\n");
  PathSteps p;
  sim::map::path::straight(p, m, Pos{0, 0, 48, 48}, Pos{2, 1, 48, 48}, 0, 0);
  EXPECT_EQ(p.runs.front().pos, (Pos{2, 0, 48, 48}));
  // From a point off pavement to one on it: block type 34 gives y first
  // whatever the distances.
  auto q = street_fx::draw({"XXSXX", "XXXXX"}, "btype 0 0 22\n");
  PathSteps s;
  sim::map::path::straight(s, q, Pos{0, 1, 48, 48}, Pos{2, 0, 48, 48}, 0, 0);
  EXPECT_EQ(s.runs.front().step_y, -1);
  auto r = street_fx::draw({"XXSXX", "XXXXX"}, "btype 0 0 23\n");  // 35: x first
  PathSteps t;
  sim::map::path::straight(t, r, Pos{0, 1, 48, 48}, Pos{2, 0, 48, 48}, 0, 0);
  EXPECT_EQ(t.runs.front().step_x, 1);
}

// The stop sequence: two waypoints after a point on the stop's tile (or off
// both its row and column), three after a point in its row or column.
TEST(AddStop, Sequences) {
  const Pos s{10, 4, 72, 24};
  const std::vector<Waypoint> tail{{s, 1, 2, 0, 0, 0}, {s, 2, 5, 6, 0, 0}};
  struct Case {
    Pos previous;
    std::size_t added;
  };
  for (const Case& c : {Case{{10, 4, 0, 0}, 2}, Case{{3, 9, 0, 0}, 2}, Case{{3, 4, 48, 48}, 3}, Case{{10, 0, 0, 0}, 3}}) {
    std::vector<Waypoint> list{{Pos{1, 1, 0, 0}, 0, 0, 0, 1, 0}};
    sim::map::path::add_stop(list, s, 5, 6, c.previous);
    ASSERT_EQ(list.size(), 1 + c.added) << c.previous.debug();
    if (c.added == 3) { EXPECT_EQ(list[1], (Waypoint{s, 1, 4, 0, 0, 0})); }
    EXPECT_EQ(std::vector<Waypoint>(list.end() - 2, list.end()), tail);
  }
  EXPECT_EQ(tail[0].debug(), "Waypoint { kind: 1, pos: Pos { x: 10, y: 4, sx: 72, sy: 24 }, b8: 2, b9: 0, dx: 0, dy: 0 }");
  EXPECT_EQ(sim::world::debug(std::vector<Waypoint>{}), "[]");
}

// ---- plans --------------------------------------------------------------------

bool walkable_street(const sim::world::map::Map& m, std::int32_t x, std::int32_t y) {
  if (x < 0 || y < 0 || x >= m.width * 5 || y >= m.height * 5) return false;
  const sim::world::map::Tile& t = m.tiles[static_cast<std::size_t>(x + y * m.width * 5)];
  return t.kind == 0 && t.street_kind <= 54 && (t.flags28 & 1) != 0;
}
bool building(const sim::world::map::Map& m, std::int32_t x, std::int32_t y) {
  if (x < 0 || y < 0 || x >= m.width * 5 || y >= m.height * 5) return false;
  const std::uint8_t k = m.tiles[static_cast<std::size_t>(x + y * m.width * 5)].kind;
  return k >= 1 && k <= 11;
}

// Walks the runs from s as a walker would and checks that every street
// run stays on walkable street tiles (or the plan's own end tiles) and
// moves along its own axis; connecting pieces may also cross building
// tiles. Empty when all is well.
std::string walk_runs(const sim::world::map::Map& m, const Pos& s, const PathSteps& p) {
  const Pos e = p.runs.empty() ? s : p.runs.back().pos;
  Pos at = s;
  for (std::size_t i = 0; i < p.runs.size(); ++i) {
    const Goal& g = p.runs[i];
    const std::string where = "run " + std::to_string(i) + " to " + g.pos.debug();
    if ((g.step_x != 0) == (g.step_y != 0)) return where + ": not along one axis";
    const bool along_x = g.step_x != 0;
    if (along_x ? at.y != g.pos.y : at.x != g.pos.x) return where + ": leaves its line";
    const std::int32_t from = along_x ? at.x : at.y, to = along_x ? g.pos.x : g.pos.y;
    const std::int32_t step = along_x ? g.step_x : g.step_y;
    const std::int32_t moved = along_x ? g.pos.fine_x() - at.fine_x() : g.pos.fine_y() - at.fine_y();
    if (moved != 0 && (moved > 0) != (step > 0)) return where + ": walks against its step";
    for (std::int32_t c = from;; c += (to > from ? 1 : -1)) {
      const std::int32_t x = along_x ? c : at.x, y = along_x ? at.y : c;
      const bool end_tile = (x == s.x && y == s.y) || (x == e.x && y == e.y);
      if (!walkable_street(m, x, y) && !end_tile && !(g.flags == 1 && building(m, x, y)))
        return where + ": crosses tile (" + std::to_string(x) + ", " + std::to_string(y) + ")";
      if (c == to) break;
    }
    at = g.pos;
  }
  return "";
}

// Components of the walkable street tiles over four-neighbour steps
// (-1 for other tiles).
std::vector<int> components(const sim::world::map::Map& m) {
  const int w = m.width * 5, h = m.height * 5;
  std::vector<int> part(static_cast<std::size_t>(w * h), -1);
  int next = 0;
  for (int start = 0; start < w * h; ++start) {
    if (part[start] != -1 || !walkable_street(m, start % w, start / w)) continue;
    std::queue<int> todo;
    todo.push(start);
    part[start] = next;
    while (!todo.empty()) {
      const int at = todo.front();
      todo.pop();
      for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        const int x = at % w + dx, y = at / w + dy;
        if (walkable_street(m, x, y) && part[x + y * w] == -1) {
          part[x + y * w] = next;
          todo.push(x + y * w);
        }
      }
    }
    ++next;
  }
  return part;
}

// Whether a street component comes within two tiles of both places.
bool joined(const sim::world::map::Map& m, const std::vector<int>& part, const Pos& a, const Pos& b) {
  auto touching = [&](const Pos& p) {
    std::set<int> out;
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx)
        if (walkable_street(m, p.x + dx, p.y + dy)) out.insert(part[(p.x + dx) + (p.y + dy) * m.width * 5]);
    return out;
  };
  for (int c : touching(a))
    if (touching(b).count(c)) return true;
  return false;
}

TEST(Plan, SameTileTakesNoDraw) {
  auto m = street_fx::street_city();
  sim::core::rng::GameRng rng{9};
  PathSteps p;
  EXPECT_TRUE(sim::map::path::plan_with(p, m, rng, Pos{2, 2, 10, 10}, Pos{2, 2, 80, 90}, 4, 5, false));
  EXPECT_EQ(rng.state, 9u);
  ASSERT_EQ(p.runs.size(), 2u);
  for (const Goal& g : p.runs) EXPECT_EQ(g.flags, 0);
  EXPECT_EQ(p.runs.back().pos, (Pos{2, 2, 80, 90}));
}

TEST(Plan, StreetPointsOnPavementGoThroughTheStreetWalk) {
  auto m = street_fx::street_city();
  // Two points on the pavement of the row street y = 4 (street kind 2).
  const Pos s{6, 4, 30, 20}, e{8, 4, 60, 20};
  sim::core::rng::GameRng rng{3};
  PathSteps p;
  EXPECT_TRUE(sim::map::path::plan_with(p, m, rng, s, e, 4, 7, false));
  // The street walk's runs carry the second byte; a shortcut's would not.
  EXPECT_TRUE(std::any_of(p.runs.begin(), p.runs.end(), [](const Goal& g) { return g.second == 7; }));
  EXPECT_EQ(walk_runs(m, s, p), "");
  EXPECT_EQ(p.runs.back().pos, e);
}

TEST(Plan, SnappedNearbyPointsTakeTheShortcut) {
  auto m = street_fx::street_city();
  // Both ends in the road's lane half: snapped, within 479 fine units, all street.
  const Pos s{6, 4, 30, 80}, e{8, 4, 60, 80};
  sim::core::rng::GameRng rng{3};
  PathSteps p;
  EXPECT_TRUE(sim::map::path::plan_with(p, m, rng, s, e, 4, 7, false));
  EXPECT_EQ(runs_of(p), (std::vector<Goal>{{e, 0, 1, 0, 4, 0}}));
}

TEST(Plan, StartDoorMissingAndTheGm2Switch) {
  auto m = street_fx::street_city();
  // A house without doors (type 0) standing in the street row y = 4, so
  // that the street walk reaches it; the end is a house with doors.
  auto t = m.tile_mut(7, 4);
  t.tile->kind = 10;
  t.kind->kind = 10;
  t.tile->building_type = 0;
  const Pos s{7, 4, 48, 48}, e{13, 3, 48, 48};
  for (bool gm2 : {false, true}) {
    sim::core::rng::GameRng rng{11};
    PathSteps p;
    EXPECT_EQ(sim::map::path::plan_with(p, m, rng, s, e, 1, 0, gm2), !gm2);
  }
  // A street end: the missing start door fails the plan either way.
  sim::core::rng::GameRng rng{11};
  PathSteps p;
  EXPECT_FALSE(sim::map::path::plan_with(p, m, rng, s, Pos{12, 4, 20, 20}, 1, 0, false));
  EXPECT_FALSE(p.runs.empty());  // the runs stay for the caller
  sim::core::Faults faults;
  faults.set("GM2", true);
  PathSteps q;
  EXPECT_FALSE(sim::map::path::plan_with(q, m, rng, s, e, 1, 0, faults.gm2));
}

TEST(Plan, AcrossTheRiverByABridge) {
  auto m = street_fx::street_city();
  const Pos s{12, 6, 48, 48}, e{13, 26, 48, 48};  // houses north and south of the river (block row 3)
  sim::core::rng::GameRng rng{21};
  PathSteps p;
  ASSERT_TRUE(sim::map::path::plan_with(p, m, rng, s, e, 1, 0, false));
  EXPECT_EQ(walk_runs(m, s, p), "");
  // A run passes the crossing point: column 5 or 9 (block 1) or 25 or 29 (block 5), row 17.
  EXPECT_TRUE(std::any_of(p.runs.begin(), p.runs.end(), [](const Goal& g) {
    return g.pos.y == 17 && (g.pos.x == 5 || g.pos.x == 9 || g.pos.x == 25 || g.pos.x == 29);
  }));
  street_fx::CityOptions no_bridge;
  no_bridge.bridges.clear();
  auto cut = street_fx::street_city(no_bridge);
  PathSteps q;
  EXPECT_FALSE(sim::map::path::plan_with(q, cut, rng, s, e, 1, 0, false));
  EXPECT_FALSE(sim::map::path::bridge(cut, rng, Pos{12, 9, 48, 48}, Pos{12, 26, 48, 48}));
}

TEST(Plan, BridgeCrossingPoints) {
  auto m = street_fx::street_city();
  sim::core::rng::GameRng rng{1};
  // From column block 2 toward +x: the first bridge at or beyond is block 5, entered at its west column.
  auto c = sim::map::path::bridge(m, rng, Pos{12, 9, 48, 48}, Pos{30, 26, 48, 48});
  ASSERT_TRUE(c);
  EXPECT_EQ(c->x, 25);
  EXPECT_EQ(c->y, 17);
  // Toward -x from block 6: block 5 lies in the first direction.
  c = sim::map::path::bridge(m, rng, Pos{32, 9, 48, 48}, Pos{2, 26, 48, 48});
  ASSERT_TRUE(c);
  EXPECT_EQ(c->x, 25);
  // From block 7 toward +x there is none ahead: block 5 lies on the other side.
  c = sim::map::path::bridge(m, rng, Pos{37, 9, 48, 48}, Pos{39, 26, 48, 48});
  ASSERT_TRUE(c);
  EXPECT_EQ(c->x, 29);
  EXPECT_FALSE(sim::map::path::bridge(m, rng, Pos{-1, 9, 48, 48}, Pos{39, 26, 48, 48}));
}

TEST(Plan, UnreachableEndsFailWithinTheBounds) {
  auto m = street_fx::street_city();
  // Cut the roads around block (6, 1), whose own ring of lanes stays.
  for (std::int32_t y = 4; y <= 10; ++y)
    for (std::int32_t x = 29; x <= 35; ++x) {
      if (x != 29 && x != 35 && y != 4 && y != 10) continue;
      auto t = m.tile_mut(x, y);
      t.tile->kind = 12;
      t.kind->kind = 12;
    }
  const Pos inside{32, 7, 60, 20}, outside{12, 4, 20, 20};  // a house in the block
  ASSERT_FALSE(joined(m, components(m), outside, inside));
  for (std::uint32_t seed : {1u, 2u, 3u}) {
    sim::core::rng::GameRng rng{seed};
    PathSteps p;
    EXPECT_FALSE(sim::map::path::plan_with(p, m, rng, outside, inside, 1, 0, false)) << seed;
    EXPECT_LE(p.runs.size(), 310u);
  }
  // One leg alone stops at its run bound with a base count near it.
  sim::core::rng::GameRng rng{5};
  PathSteps near_full;
  near_full.base = 299;
  EXPECT_FALSE(sim::map::path::leg(near_full, m, rng, outside, inside, 1, 0, 1));
}

// Random plans over the street city, across the bridges too: every good
// plan lies on walkable tiles and ends at its end; pairs that no street
// joins fail.
TEST(Plan, RandomPairsOnTheStreetCity) {
  for (bool bridges : {true, false}) {
    street_fx::CityOptions o;
    if (!bridges) o.bridges.clear();
    auto m = street_fx::street_city(o);
    const auto part = components(m);
    std::mt19937 pick(bridges ? 5 : 6);
    std::vector<Pos> houses, streets;
    for (std::int32_t y = 0; y < m.height * 5; ++y)
      for (std::int32_t x = 0; x < m.width * 5; ++x) {
        if (building(m, x, y)) houses.push_back(Pos::centre(x, y));
        if (walkable_street(m, x, y)) streets.push_back(Pos::centre(x, y));
      }
    int good = 0, apart = 0, crossing = 0;
    sim::core::rng::GameRng rng{77};
    for (int i = 0; i < 240; ++i) {
      auto any = [&](const std::vector<Pos>& from) {
        Pos p = from[pick() % from.size()];
        p.sx = static_cast<std::int8_t>(pick() % 96);
        p.sy = static_cast<std::int8_t>(pick() % 96);
        return p;
      };
      const Pos s = any(i % 3 == 2 ? streets : houses), e = any(i % 3 == 0 ? streets : houses);
      PathSteps p;
      const bool ok = sim::map::path::plan_with(p, m, rng, s, e, 1, 0, false);
      if (m.side(s.x, s.y) * m.side(e.x, e.y) < 0) ++crossing;
      if (!joined(m, part, s, e)) {
        ++apart;
        EXPECT_FALSE(ok) << s.debug() << " -> " << e.debug();
      }
      if (!ok) continue;
      ++good;
      ASSERT_EQ(walk_runs(m, s, p), "") << s.debug() << " -> " << e.debug() << "\n" << testing::PrintToString(runs_of(p));
      ASSERT_EQ(p.runs.back().pos, e) << s.debug() << " -> " << e.debug();
    }
    EXPECT_GT(crossing, 60);
    if (bridges) {
      EXPECT_EQ(apart, 0);
      EXPECT_GT(good, 230);
    } else {
      EXPECT_GT(apart, 60);
      EXPECT_GT(good, 120);
    }
  }
}

}  // namespace
