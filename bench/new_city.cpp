// A new city as the program makes it for --new-city 7: the synthetic
// installation's own base scene, 40 x 32 blocks and four gangs, the
// session's steps after the build included (goal under 0.4 s).
// A whole new city from the synthetic base scene with the lot bed's looks:
// 40 x 32 blocks with four gangs (goal under 1.5 s) and 80 x 64 blocks with
// eight (goal under 6 s), without a clock. The start of the synthetic
// scenarios (goal under 100 ms): the base scene the scenario list starts and
// the scenario in the scenario layout.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "formats/game_dir.hpp"
#include "formats/save/save.hpp"
#include "game/session/session.hpp"
#include "game/shell/setup.hpp"
#include "support/scoped.hpp"
#include "synth/install.hpp"
#include "formats/save/write.hpp"
#include "loaded_world.hpp"
#include "sim/city_gen/new_city/build_city.hpp"
#include "sim/city_gen/new_game.hpp"
#include "sim/city_gen/new_city/template_fx.hpp"
#include "sim/world/world.hpp"
#include "synth/save.hpp"
#include "synth/saved_games.hpp"

namespace {

namespace nb = sim::city_gen::new_city::build;

void BM_NewCityProgram40x32(benchmark::State& state) {
  test_support::TempDir home;
  test_support::ScopedEnv key{"TOLVANE_XTX_KEY", std::string(synth::XTX_KEY_TEXT)};
  test_support::ScopedEnv tail{"TOLVANE_XTX_TAIL", std::string(synth::XTX_TAIL_TEXT)};
  if (auto made = synth::build(home.path() / "game"); !made) return state.SkipWithError(made.error().c_str());
  const formats::GameDir dir = formats::GameDir::from_root(home.path() / "game");
  game::shell::setup::Leader leader = game::shell::setup::Leader::defaults();
  leader.first = "Earl";
  for (auto _ : state) {
    auto s = game::session::Session::new_city_with_clock(dir, game::shell::setup::Setup{}, leader, 7, {}, 40, 32, 4,
                                                         std::nullopt);
    if (!s) return state.SkipWithError(s.error().c_str());
    benchmark::DoNotOptimize(s->world.objects.size());
  }
  state.SetLabel("goal under 0.4 s");
}
BENCHMARK(BM_NewCityProgram40x32)->Unit(benchmark::kMillisecond);

// The base scene with the lot bed's looks and economics, people looks, face
// slots, nicknames, every zero constant set to 10 and two hood types.
sim::world::World city_template() {
  auto t = template_fx::lot_bed_scene(true);
  if (!t) std::abort();
  template_fx::add_people(*t, true);
  t->tables.constants.items[6] = 10;
  return std::move(*t);
}

void build_city(benchmark::State& state, std::uint32_t width, std::uint32_t height, std::size_t gangs) {
  const auto templ = city_template();
  auto settings = nb::NewGameSettings::single_player(2, 0);
  settings.width = width;
  settings.height = height;
  settings.gang_count = gangs;
  std::uint32_t seed = 7;
  for (auto _ : state) {
    auto city = nb::build_with_clock(templ, seed++, settings, std::nullopt);
    if (!city) std::abort();
    benchmark::DoNotOptimize(city->draw_marks.data());
  }
}

void BM_NewCity40x32FourGangs(benchmark::State& state) { build_city(state, 40, 32, 4); }
BENCHMARK(BM_NewCity40x32FourGangs)->Unit(benchmark::kMillisecond);

void BM_NewCity80x64EightGangs(benchmark::State& state) { build_city(state, 80, 64, 8); }
BENCHMARK(BM_NewCity80x64EightGangs)->Unit(benchmark::kMillisecond);

// The world of a synthetic file, loaded from its bytes as the session loads it.
sim::world::World loaded_file(formats::Result<std::vector<std::uint8_t>> bytes) {
  if (!bytes) {
    std::fprintf(stderr, "%s\n", bytes.error().display().c_str());
    std::abort();
  }
  return bench::loaded_world(formats::save::parse(*bytes));
}

void start_scenario(benchmark::State& state, const sim::world::World& loaded) {
  namespace ng = sim::city_gen::new_game;
  const std::vector<std::optional<ng::LeaderDetails>> leaders{ng::LeaderDetails{"Vito", "Bruno", "Ace", 0x1234, 0, 1}};
  std::uint32_t main_state = 1;
  for (auto _ : state) {
    state.PauseTiming();
    sim::world::World w = loaded;
    state.ResumeTiming();
    auto levels = ng::start_scenario(w, leaders, main_state);
    benchmark::DoNotOptimize(levels.data());
    state.PauseTiming();
    w = sim::world::World{};
    state.ResumeTiming();
  }
}

void BM_StartScenarioBaseScene(benchmark::State& state) {
  static const auto loaded = [] {
    auto scene = synth::base_scene();
    if (!scene) return loaded_file(std::unexpected(scene.error()));
    return loaded_file(formats::save::write::save_file(*scene, std::nullopt));
  }();
  start_scenario(state, loaded);
}
BENCHMARK(BM_StartScenarioBaseScene)->Unit(benchmark::kMillisecond);

void BM_StartScenarioScenarioLayout(benchmark::State& state) {
  static const auto loaded = loaded_file(synth::save_bytes(synth::SaveSpec{4, 8, 6, false, 3}));
  start_scenario(state, loaded);
}
BENCHMARK(BM_StartScenarioScenarioLayout)->Unit(benchmark::kMillisecond);

}  // namespace
