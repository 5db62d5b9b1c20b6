// The week's city passes on full-40x32: the block week of every block with
// the business tally after it (goal under 3 ms); the population top-up on
// full-40x32 (goal under 5 ms) and full-80x64 (under 20 ms) with the
// synthetic installation's tables and assets. Each run takes a fresh copy
// of the loaded city.
#include <benchmark/benchmark.h>

#include <optional>

#include "formats/game_dir.hpp"
#include "game/session/session_assets.hpp"
#include "loaded_world.hpp"
#include "sim/lifecycle/load.hpp"
#include "sim/week/block_week.hpp"
#include "sim/week/population_week.hpp"
#include "sim/week/tallies.hpp"
#include "sim/world/world.hpp"
#include "support/scoped.hpp"
#include "synth/cities.hpp"
#include "synth/install.hpp"

namespace {

sim::world::World full_city() {
  return bench::loaded_world(synth::make_city({synth::CityLevel::Full, synth::CitySize::S40x32}));
}

void BM_BlockWeekAndTallyFull40x32(benchmark::State& state) {
  const sim::world::World city = full_city();
  for (auto _ : state) {
    state.PauseTiming();
    sim::world::World w = city;
    state.ResumeTiming();
    sim::week::Figures figures{};
    const auto blocks = static_cast<std::uint32_t>(w.game.city.blocks.size());
    for (std::uint32_t b = 0; b < blocks; ++b) benchmark::DoNotOptimize(sim::week::block_week_one(w, b, figures));
    benchmark::DoNotOptimize(sim::week::business_tally(w));
  }
}
BENCHMARK(BM_BlockWeekAndTallyFull40x32)->Unit(benchmark::kMillisecond);

// The full city with the tables and assets of a fresh installation.
std::optional<sim::world::World> installed_city(synth::CitySize size) {
  test_support::TempDir home;
  test_support::ScopedEnv key{"TOLVANE_XTX_KEY", std::string(synth::XTX_KEY_TEXT)};
  test_support::ScopedEnv tail{"TOLVANE_XTX_TAIL", std::string(synth::XTX_TAIL_TEXT)};
  if (!synth::build(home.path())) return std::nullopt;
  const auto game = formats::GameDir::from_root(home.path());
  auto tables = formats::tables::Tables::load(game);
  auto assets = game::session::load_assets(game);
  auto save = synth::make_city({synth::CityLevel::Full, size});
  if (!tables || !assets || !save) return std::nullopt;
  auto w = sim::lifecycle::from_save(std::move(*save), std::move(*tables));
  if (!w) return std::nullopt;
  return sim::lifecycle::with_assets(std::move(*w), std::move(assets->assets));
}

void BM_PopulationWeek(benchmark::State& state, synth::CitySize size) {
  const auto city = installed_city(size);
  if (!city) return state.SkipWithError("no installed city");
  for (auto _ : state) {
    state.PauseTiming();
    sim::world::World w = *city;
    state.ResumeTiming();
    benchmark::DoNotOptimize(sim::week::population_week::population_week_with(w, false));
  }
}
BENCHMARK_CAPTURE(BM_PopulationWeek, Full40x32, synth::CitySize::S40x32)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PopulationWeek, Full80x64, synth::CitySize::S80x64)->Unit(benchmark::kMillisecond);

}  // namespace
