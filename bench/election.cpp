// The city's vote count of a race of the mayor, a judge and two gangs on the
// full synthetic cities (goals: under 1 ms at 40 x 32, under 4 ms at 80 x 64),
// and the FBI's investigations phase on the full 40 x 32 city (goal: under
// 2 ms).
#include <benchmark/benchmark.h>

#include "sim/law/election/election.hpp"
#include "sim/law/election_shares.hpp"
#include "sim/law/police_week/fbi_investigations.hpp"
#include "sim/lifecycle/load.hpp"
#include "sim/world/world.hpp"
#include "sim/support/police_fx.hpp"
#include "synth/cities.hpp"

namespace {

sim::world::World city(synth::CitySize size) {
  auto save = synth::make_city({synth::CityLevel::Full, size});
  auto w = sim::lifecycle::from_save(std::move(*save), {});
  return std::move(*w);
}

void count(benchmark::State& state, synth::CitySize size) {
  sim::world::World w = city(size);
  const auto mayor = w.lists.mayor.value_or(0);
  const auto judge = w.lists.rows[9].empty() ? mayor : w.lists.rows[9].front();
  w.game_links.push({"g_2554", {0, 0, 0}, sim::world::object::To{mayor}});
  w.game_links.push({"g_2554", {1, 0, 0}, sim::world::object::To{judge}});
  sim::law::election::Election e;
  e.entries[0] = {1, 0};
  e.entries[1] = {1, 1};
  e.count = 4;
  for (auto _ : state) benchmark::DoNotOptimize(sim::law::election_shares::shares_world(w, e));
}

void BM_SharesWorld40x32(benchmark::State& state) { count(state, synth::CitySize::S40x32); }
void BM_SharesWorld80x64(benchmark::State& state) { count(state, synth::CitySize::S80x64); }
BENCHMARK(BM_SharesWorld40x32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SharesWorld80x64)->Unit(benchmark::kMicrosecond);

void BM_FbiInvestigations40x32(benchmark::State& state) {
  sim::world::World base = city(synth::CitySize::S40x32);
  police_fx::equip(base);
  for (auto _ : state) {
    state.PauseTiming();
    sim::world::World w = base;
    state.ResumeTiming();
    benchmark::DoNotOptimize(sim::law::police_week::fbi_investigations(w));
  }
}
BENCHMARK(BM_FbiInvestigations40x32)->Unit(benchmark::kMicrosecond);

}  // namespace
