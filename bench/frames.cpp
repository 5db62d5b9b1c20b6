// The frame benchmark on an 800 x 600 frame of a running game with the views
// absent and no window open: each frame composes the interface
// layer and the clock panel as the loop does, moves the pointer, compares
// the frame with the last one and, with a window size, presents the changed
// picture.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "formats/game_dir.hpp"
#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/loop/headless.hpp"
#include "game/loop/render.hpp"
#include "support/scoped.hpp"
#include "synth/install.hpp"

namespace {

void frames(benchmark::State& state, std::vector<std::string> args) {
  test_support::TempDir home;
  if (!synth::build(home.path() / "game")) return state.SkipWithError("no installation");
  const auto dir = formats::GameDir::from_root(home.path() / "game");
  auto art = game::gfx::Art::load(dir);
  if (!art) return state.SkipWithError(art.error().c_str());
  game::session::Session s;
  s.world.game.city.width = 40;
  s.world.game.city.height = 32;
  game::loop::Ui ui;
  ui.clock.emplace(dir, 800, 600);
  ui.plan_view = game::loop::PlanView{4, 45, 792, 530, 0, 0};
  game::gfx::Frame frame(800, 600);
  const std::vector<game::loop::plan::Marker> markers;
  const auto hooks = game::loop::frame_hooks(frame, *art, s, ui, markers);
  const game::loop::headless::Print quiet = [](std::string_view) {};
  args.insert(args.begin(), "tolvane");
  for (auto _ : state) {
    if (!game::loop::headless::bench_frames(args, frame, 60, std::nullopt, hooks, quiet)) state.SkipWithError("overflow");
  }
  state.SetItemsProcessed(state.iterations() * 60);
}

void plain(benchmark::State& state) { frames(state, {}); }
void pointer(benchmark::State& state) { frames(state, {"--bench-cursor"}); }
void shown_1080p(benchmark::State& state) { frames(state, {"--bench-cursor", "--shown", "1920x1080"}); }

}  // namespace

BENCHMARK(plain)->Name("bench_frames/800x600/60 frames")->Unit(benchmark::kMillisecond);
BENCHMARK(pointer)->Name("bench_frames/800x600/60 frames with the pointer")->Unit(benchmark::kMillisecond);
BENCHMARK(shown_1080p)->Name("bench_frames/800x600/60 frames with the pointer shown 1920x1080")->Unit(benchmark::kMillisecond);
