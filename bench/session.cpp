// Loading the 8-gang 100 x 100-block synthetic save into a session: the
// file read, the world built with the installed game's tables and assets,
// and the tick state made for it; then the same with the session written
// back as a saved game's bytes.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "game/session/save_out.hpp"
#include "game/session/session.hpp"
#include "support/scoped.hpp"
#include "synth/install.hpp"
#include "synth/save.hpp"

namespace {

struct Install {
  test_support::TempDir home;
  test_support::ScopedEnv key{"TOLVANE_XTX_KEY", std::string(synth::XTX_KEY_TEXT)};
  test_support::ScopedEnv tail{"TOLVANE_XTX_TAIL", std::string(synth::XTX_TAIL_TEXT)};
  test_support::ScopedCwd cwd{home.path()};
  std::optional<formats::GameDir> game;
  Install() {
    if (!synth::build(home.path() / "game")) return;
    auto bytes = synth::save_bytes({8, 100, 100, true, 7});
    if (!bytes) return;
    home.write("Saved Games/Big.011", *bytes);
    game = formats::GameDir::from_root(home.path() / "game");
  }
};

void BM_SessionLoadLarge(benchmark::State& state) {
  Install in;
  if (!in.game) return state.SkipWithError("no installation");
  for (auto _ : state) {
    auto s = game::session::Session::load(*in.game, "Big.011");
    if (!s) return state.SkipWithError(s.error().c_str());
    benchmark::DoNotOptimize(s->world.gang_count());
  }
}
BENCHMARK(BM_SessionLoadLarge)->Unit(benchmark::kMillisecond);

void BM_SessionLoadAndSaveLarge(benchmark::State& state) {
  Install in;
  if (!in.game) return state.SkipWithError("no installation");
  for (auto _ : state) {
    auto s = game::session::Session::load(*in.game, "Big.011");
    if (!s) return state.SkipWithError(s.error().c_str());
    auto bytes = game::session::save_out::file_bytes(*s);
    if (!bytes) return state.SkipWithError(bytes.error().c_str());
    benchmark::DoNotOptimize(bytes->size());
  }
}
BENCHMARK(BM_SessionLoadAndSaveLarge)->Unit(benchmark::kMillisecond);

}  // namespace
