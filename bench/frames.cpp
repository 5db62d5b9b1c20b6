// The frame benchmark's own work per frame on an 800 x 600 frame: comparing
// the frame with the last one and, with a window size, presenting the
// changed picture. The drawing is a stripe that moves every frame, standing
// in for the composition.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/gfx/frame.hpp"
#include "game/headless.hpp"

namespace {

void frames(benchmark::State& state, std::vector<std::string> args) {
  game::gfx::Frame frame(800, 600);
  game::headless::FrameHooks hooks;
  std::uint32_t drawn = 0;
  hooks.draw = [&](std::uint32_t) {
    frame.fill(0, std::int32_t(drawn % 600), 800, 4, 0x102030 + drawn);
    ++drawn;
  };
  const game::headless::Print quiet = [](std::string_view) {};
  args.insert(args.begin(), "tolvane");
  for (auto _ : state) {
    if (!game::headless::bench_frames(args, frame, 60, std::nullopt, hooks, quiet)) state.SkipWithError("overflow");
  }
  state.SetItemsProcessed(state.iterations() * 60);
}

void plain(benchmark::State& state) { frames(state, {}); }
void shown_1080p(benchmark::State& state) { frames(state, {"--shown", "1920x1080"}); }

}  // namespace

BENCHMARK(plain)->Name("bench_frames/800x600/60 frames")->Unit(benchmark::kMillisecond);
BENCHMARK(shown_1080p)->Name("bench_frames/800x600/60 frames shown 1920x1080")->Unit(benchmark::kMillisecond);
