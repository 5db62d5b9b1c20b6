// One turn of the game's loop with no events and nothing to tick: the
// organiser closed, the views absent and no window open, the clock
// panel and the interface layer drawn, and an unchanged 800 x 600 frame
// presented on the headless window.
#include <benchmark/benchmark.h>

#include "formats/game_dir.hpp"
#include "game/session/session.hpp"
#include "game/gfx/art.hpp"
#include "game/loop/main_loop.hpp"
#include "support/headless_window.hpp"
#include "support/scoped.hpp"
#include "synth/install.hpp"

namespace {

struct NoClock final : game::loop::main_loop::Clock {
  std::uint64_t t = 1000;
  std::uint64_t now_ms() override { return t; }
  void sleep_ms(std::uint32_t) override {}
};

void BM_LoopTurnWithoutViews(benchmark::State& state) {
  test_support::TempDir home;
  if (!synth::build(home.path() / "game")) return state.SkipWithError("no installation");
  const auto dir = formats::GameDir::from_root(home.path() / "game");
  auto art = game::gfx::Art::load(dir);
  if (!art) return state.SkipWithError(art.error().c_str());
  test_support::HeadlessWindow win;
  game::loop::main_loop::Start start;
  start.dir = dir;
  start.art = &*art;
  start.window = &*win.w;
  start.args = {"tolvane"};
  start.session.processing_pending = false;
  start.session.world.game.city.width = 40;
  start.session.world.game.city.height = 32;
  game::loop::Ui ui;
  ui.clock.emplace(dir, 800, 600);
  ui.paused = true;  // no tick: the turn's own work only
  NoClock clock;
  game::loop::main_loop::Loop loop(start, ui, clock);
  loop.no_video = true;
  for (auto _ : state) {
    loop.turn();
  }
}
BENCHMARK(BM_LoopTurnWithoutViews)->Unit(benchmark::kMicrosecond);

}  // namespace
