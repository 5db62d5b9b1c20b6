// Vehicle routes on the largest city the program takes (120 x 90 blocks of
// the road city of the route tests, a river in block row 40 crossed by four
// avenues): route_shaped for random street pairs beside a textbook
// breadth-first search over the same street tiles (the peer; the ratio is
// the counter "vs_bfs"), the ray search near the river, and the week map's
// cache hit and miss, and one refill of a vehicle's lane slots.
#include <benchmark/benchmark.h>

#include <chrono>
#include <deque>
#include <random>
#include <vector>

#include "sim/support/city_fx.hpp"
#include "sim/world/map.hpp"
#include "sim/core/rng.hpp"
#include "sim/vehicles/vehicle/slots.hpp"
#include "sim/vehicles/vehicle_leave/week_map.hpp"
#include "sim/vehicles/vehicle_route/road_city.hpp"
#include "sim/vehicles/vehicle_route/route.hpp"

namespace {

namespace vr = sim::vehicles::vehicle_route;
using sim::world::Pos;

const road_fx::Options& options() {
  static const road_fx::Options o{.width = 120, .height = 90, .river_row = 40, .avenues = {10, 40, 70, 100}};
  return o;
}
const sim::world::map::Map& city() {
  static const sim::world::map::Map m = road_fx::road_city(options());
  return m;
}
const vr::RoadMap& road() {
  static const vr::RoadMap rm = road_fx::road_map(city(), options());
  return rm;
}

bool street(const sim::world::map::Map& m, std::int32_t x, std::int32_t y) {
  const auto* t = m.tile(x, y);
  return t && t->kind == 0;
}

// Random pairs of lane tiles (not junctions); `near_river`: both in the
// block rows beside the river.
std::vector<std::pair<Pos, Pos>> pairs(bool near_river) {
  const auto& m = city();
  std::vector<Pos> lanes;
  for (std::int32_t y = 0; y < m.height * 5; ++y) {
    if (near_river && (y < 39 * 5 || y >= 42 * 5)) continue;
    for (std::int32_t x = 0; x < m.width * 5; ++x)
      if (street(m, x, y) && m.tile(x, y)->street_kind != road_fx::JUNCTION) lanes.push_back(Pos::centre(x, y));
  }
  std::mt19937 pick(5);
  std::vector<std::pair<Pos, Pos>> out;
  for (int i = 0; i < 512; ++i) out.emplace_back(lanes[pick() % lanes.size()], lanes[pick() % lanes.size()]);
  return out;
}

// The peer: breadth-first search over 4-connected street tiles.
std::size_t bfs(const sim::world::map::Map& m, const Pos& a, const Pos& b, std::vector<std::int32_t>& seen,
                std::deque<std::int32_t>& queue) {
  const std::int32_t w = m.width * 5, h = m.height * 5;
  std::fill(seen.begin(), seen.end(), -1);
  queue.clear();
  const std::int32_t start = a.x + a.y * w, goal = b.x + b.y * w;
  seen[static_cast<std::size_t>(start)] = 0;
  queue.push_back(start);
  while (!queue.empty()) {
    const std::int32_t c = queue.front();
    queue.pop_front();
    if (c == goal) return static_cast<std::size_t>(seen[static_cast<std::size_t>(c)]);
    const std::int32_t x = c % w, y = c / w;
    const std::int32_t nx[4] = {x + 1, x - 1, x, x}, ny[4] = {y, y, y + 1, y - 1};
    for (int k = 0; k < 4; ++k) {
      if (nx[k] < 0 || ny[k] < 0 || nx[k] >= w || ny[k] >= h || !street(m, nx[k], ny[k])) continue;
      const std::int32_t n = nx[k] + ny[k] * w;
      if (seen[static_cast<std::size_t>(n)] != -1) continue;
      seen[static_cast<std::size_t>(n)] = seen[static_cast<std::size_t>(c)] + 1;
      queue.push_back(n);
    }
  }
  return 0;
}

double bfs_seconds_per_route() {
  static const double s = [] {
    const auto& m = city();
    const auto ps = pairs(false);
    std::vector<std::int32_t> seen(static_cast<std::size_t>(m.width * 5 * m.height * 5));
    std::deque<std::int32_t> queue;
    const auto t0 = std::chrono::steady_clock::now();
    std::size_t sum = 0;
    for (const auto& [a, b] : ps) sum += bfs(m, a, b, seen, queue);
    benchmark::DoNotOptimize(sum);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / ps.size();
  }();
  return s;
}

void BM_RouteShaped(benchmark::State& state) {
  const auto ps = pairs(false);
  sim::core::rng::GameRng rng{7};
  std::vector<sim::world::Waypoint> route;
  std::size_t i = 0, ok = 0;
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    const auto& [a, b] = ps[i++ % ps.size()];
    Pos dest = b;
    route.clear();
    ok += vr::route_shaped(road(), rng, route, a, dest, 0, 0, 0).ok;
    benchmark::DoNotOptimize(route.data());
  }
  state.counters["routes_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["ok_share"] = static_cast<double>(ok) / static_cast<double>(state.iterations());
  const double own = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() /
                     static_cast<double>(state.iterations());
  state.counters["bfs_routes_per_s"] = 1.0 / bfs_seconds_per_route();
  state.counters["vs_bfs"] = bfs_seconds_per_route() / own;  // above 1: faster than the peer
}
BENCHMARK(BM_RouteShaped);

void BM_StreetBfs(benchmark::State& state) {
  const auto& m = city();
  const auto ps = pairs(false);
  std::vector<std::int32_t> seen(static_cast<std::size_t>(m.width * 5 * m.height * 5));
  std::deque<std::int32_t> queue;
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& [a, b] = ps[i++ % ps.size()];
    benchmark::DoNotOptimize(bfs(m, a, b, seen, queue));
  }
  state.counters["routes_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StreetBfs);

void BM_RouteSlowNearTheRiver(benchmark::State& state) {
  const auto ps = pairs(true);
  std::vector<sim::world::Waypoint> route;
  std::size_t i = 0, ok = 0;
  for (auto _ : state) {
    const auto& [a, b] = ps[i++ % ps.size()];
    vr::Heading h{a.x < b.x ? std::int8_t{1} : std::int8_t{-1}, 0};
    route.clear();
    ok += vr::route_slow(road(), route, a, b, h, false);
  }
  state.counters["ok_share"] = static_cast<double>(ok) / static_cast<double>(state.iterations());
  state.counters["routes_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RouteSlowNearTheRiver);

// The week map of a 120 x 90 block street city: kept (a hit) and rebuilt
// after a block changed (a miss).
void BM_WeekMapCache(benchmark::State& state) {
  auto w = city_fx::city_of(120, 90);
  sim::vehicles::vehicle_leave::WeekMapCache cache;
  cache.get(w);
  const bool miss = state.range(0) != 0;
  std::size_t b = 0;
  for (auto _ : state) {
    if (miss) w.game.city.blocks.get_mut(b++ % w.game.city.blocks.size());
    benchmark::DoNotOptimize(&cache.get(w));
  }
}
BENCHMARK(BM_WeekMapCache)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One vehicle's refill of its twelve lane slots along a route east, with
// lookups that find no junction kind and no objects.
void BM_FillSlots(benchmark::State& state) {
  auto m = road_fx::road_city({.width = 20, .height = 10});
  struct None : sim::vehicles::vehicle::slots::Lookups {
    std::optional<std::uint8_t> junction_kind(std::uint32_t) override { return std::nullopt; }
    std::span<const sim::vehicles::vehicle::slots::TileObj> tile_objects(std::int16_t, std::int16_t) override {
      return {};
    }
  } look;
  const std::vector<sim::world::Waypoint> route{{Pos::at(60, 4, 48, 72), 0, 0, 0, 1, 0},
                                               {Pos::at(60, 40, 24, 72), 0, 0, 0, 0, 1}};
  sim::vehicles::vehicle::slots::SlotSet set;
  sim::core::rng::GameRng rng{3};
  for (auto _ : state) benchmark::DoNotOptimize(sim::vehicles::vehicle::slots::fill_slots(set, Pos::at(1, 4, 10, 72), route, m, look, rng));
}
BENCHMARK(BM_FillSlots);

}  // namespace
