// One frame of the main menu on its Options page, with the text masks and
// widths cached (as every frame after the first) and with empty caches.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "formats/tables/exe.hpp"
#include "game/gfx/art.hpp"
#include "game/menu/draw.hpp"
#include "game/menu/menu.hpp"
#include "support/scoped.hpp"
#include "synth/install.hpp"

namespace {

namespace mm = game::menu;

// The order of the members matters: they are destroyed in reverse, so the menu goes first and the
// working directory and the environment are released before the temporary directory they were set
// up with. A failed build leaves `menu` empty, which the benchmarks test before drawing.
struct Options {
  test_support::TempDir home;
  test_support::ScopedEnv key{"TOLVANE_XTX_KEY", std::string(synth::XTX_KEY_TEXT)};
  test_support::ScopedEnv tail{"TOLVANE_XTX_TAIL", std::string(synth::XTX_TAIL_TEXT)};
  test_support::ScopedCwd cwd{home.path()};
  std::optional<mm::Menu> menu;
  game::gfx::Art art;
  sim::world::CrtStreams streams;
  Options() {
    if (!synth::build(home.path() / "game")) return;
    auto dir = formats::GameDir::from_root(home.path() / "game");
    formats::tables::exe::register_install(dir);
    menu = mm::Menu::make(dir);
    menu->open(mm::Page::Options);
  }
};

void BM_MenuFrameWarm(benchmark::State& state) {
  Options o;
  if (!o.menu) return state.SkipWithError("no installation");
  game::gfx::Frame frame(640, 480);
  // This untimed frame fills the caches, so the first timed frame is already warm, whichever
  // benchmark ran before.
  o.menu->render(frame, o.art, o.streams);
  for (auto _ : state) {
    o.menu->render(frame, o.art, o.streams);
    benchmark::DoNotOptimize(frame.pixels.data());
  }
}

void BM_MenuFrameCold(benchmark::State& state) {
  Options o;
  if (!o.menu) return state.SkipWithError("no installation");
  game::gfx::Frame frame(640, 480);
  for (auto _ : state) {
    // The caches live outside the menu and outlast a frame, so both are emptied before each one;
    // the clearing itself is part of the measured time.
    mm::MASKS().clear();
    mm::WIDTHS().clear();
    o.menu->render(frame, o.art, o.streams);
    benchmark::DoNotOptimize(frame.pixels.data());
  }
}

}  // namespace

BENCHMARK(BM_MenuFrameWarm)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuFrameCold)->Unit(benchmark::kMicrosecond);
