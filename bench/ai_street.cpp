// The computer gangs' street work on their synthetic cities: the extortion
// pick with its ring list built (cold) and reused (warm) on 40 x 32 and
// 80 x 64 (goals: warm under 0.5 ms, cold on 80 x 64 under 15 ms), the
// recruiting places on 40 x 32 (under 2 ms), the robbery candidates on
// 80 x 64 (under 3 ms), the cutting of 300 tiles into order areas (under
// 5 ms), and the order budget from its cache (under 1 us) and walked.
#include <benchmark/benchmark.h>

#include <vector>

#include "computer_city.hpp"
#include "sim/ai/block_orders.hpp"
#include "sim/ai/extort.hpp"
#include "sim/ai/recruit.hpp"
#include "sim/ai/rob.hpp"
#include "sim/lifecycle/load.hpp"
#include "sim/plans/areas.hpp"
#include "sim/world/grid.hpp"
#include "sim/world/map.hpp"
#include "sim/world/world.hpp"
#include "synth/cities.hpp"

namespace {

using formats::save::objects::BitGrid;

sim::world::World city(synth::CitySize size) { return bench::computer_city(size); }

BitGrid claimed_of(const sim::world::World& w) {
  const auto [bw, bh] = sim::ai::block_orders::rule_blocks(w);
  return sim::plans::galloc(5 * bw, 5 * bh);
}

void extort(benchmark::State& state, synth::CitySize size, bool cold) {
  const sim::world::World base = city(size);
  sim::ai::extort::RingsReset rings;
  // One world throughout: a copy would be a new city to the ring cache.
  sim::world::World w = base;
  w.order_budgets = std::make_shared<sim::world::OrderBudgets>();
  for (auto _ : state) {
    state.PauseTiming();
    BitGrid claimed = claimed_of(w);
    if (cold) sim::ai::extort::rings().reset();
    state.ResumeTiming();
    benchmark::DoNotOptimize(sim::ai::extort::extort_tiles(w, 2, claimed));
  }
}
void BM_ExtortCold40x32(benchmark::State& s) { extort(s, synth::CitySize::S40x32, true); }
void BM_ExtortWarm40x32(benchmark::State& s) { extort(s, synth::CitySize::S40x32, false); }
void BM_ExtortCold80x64(benchmark::State& s) { extort(s, synth::CitySize::S80x64, true); }
void BM_ExtortWarm80x64(benchmark::State& s) { extort(s, synth::CitySize::S80x64, false); }
BENCHMARK(BM_ExtortCold40x32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExtortWarm40x32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExtortCold80x64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExtortWarm80x64)->Unit(benchmark::kMillisecond);

void BM_RecruitTiles40x32(benchmark::State& state) {
  const sim::world::World base = city(synth::CitySize::S40x32);
  sim::world::World w = base;
  w.order_budgets = std::make_shared<sim::world::OrderBudgets>();
  for (auto _ : state) benchmark::DoNotOptimize(sim::ai::recruit::recruit_tiles(w, 2));
}
BENCHMARK(BM_RecruitTiles40x32)->Unit(benchmark::kMillisecond);

void BM_RobCandidates80x64(benchmark::State& state) {
  sim::world::World w = city(synth::CitySize::S80x64);
  for (auto _ : state) benchmark::DoNotOptimize(sim::ai::rob::rob_candidates_world_with(w, 2, false, false));
}
BENCHMARK(BM_RobCandidates80x64)->Unit(benchmark::kMillisecond);

void BM_BlockOrders300Tiles(benchmark::State& state) {
  const sim::world::World w = city(synth::CitySize::S40x32);
  const auto map = w.place_map_shared();
  const auto crime = sim::ai::block_orders::crime_values(w);
  BitGrid tiles = sim::plans::galloc(200, 160);
  for (std::int32_t i = 0; i < 300; ++i) sim::world::gset(tiles, 20 + (i * 7) % 150, 20 + (i * 13) % 120);
  const auto start = sim::world::Pos::at(100, 80, 48, 48);
  for (auto _ : state) {
    BitGrid g = tiles;
    benchmark::DoNotOptimize(sim::ai::block_orders::block_orders_counted(
        40, 32, g, 100, 80, [](std::int32_t x, std::int32_t y) { return std::pair{x, y}; },
        [&](const BitGrid& a) { return sim::ai::block_orders::area_time(*map, crime, 18, a, start); }));
  }
}
BENCHMARK(BM_BlockOrders300Tiles)->Unit(benchmark::kMillisecond);

void BM_OrderBudgetCached(benchmark::State& state) {
  const sim::world::World w = city(synth::CitySize::S40x32);
  const auto map = w.place_map_shared();
  const auto crime = sim::ai::block_orders::crime_values(w);
  sim::world::OrderBudgets kept;
  (void)sim::ai::recruit::order_budget(kept, *map, crime, 18);
  for (auto _ : state) benchmark::DoNotOptimize(sim::ai::recruit::order_budget(kept, *map, crime, 18));
}
BENCHMARK(BM_OrderBudgetCached)->Unit(benchmark::kNanosecond);

void BM_OrderBudgetWalk(benchmark::State& state) {
  const sim::world::World w = city(synth::CitySize::S40x32);
  const auto map = w.place_map_shared();
  const auto crime = sim::ai::block_orders::crime_values(w);
  for (auto _ : state) benchmark::DoNotOptimize(sim::ai::recruit::order_budget_walk(*map, crime, 18, 200, 160));
}
BENCHMARK(BM_OrderBudgetWalk)->Unit(benchmark::kMillisecond);

}  // namespace
