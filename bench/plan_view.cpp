// The city plan on the full 80 x 64 city with the synthetic art: a
// 1024 x 768 plan with all nine overlays on (goal < 2 ms), the marker list
// (< 1 ms), a 1024 x 768 rooftop view (< 3 ms), and the toolbar with the
// pointer (< 0.1 ms).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/ui/cursor.hpp"
#include "game/ui/toolbar.hpp"
#include "game/views/plan/markers.hpp"
#include "game/views/plan/overlays.hpp"
#include "game/views/plan/plan.hpp"
#include "game/session/session.hpp"
#include "game/views/rooftop/art.hpp"
#include "game/views/rooftop/roof.hpp"
#include "loaded_world.hpp"
#include "synth_art.hpp"
#include "support/scoped.hpp"
#include "synth/cities.hpp"
#include "synth/install.hpp"

namespace {

namespace vp = game::views::plan;

struct Setup {
  // Declared first and so destroyed last: the folder object outlives the game and art set up from
  // its path.
  test_support::TempDir dir;
  formats::GameDir game;
  game::gfx::Art art;
  sim::world::World world;

  Setup() {
    // synth_art has to come before rooftop::init, which is handed the same `game`.
    bench::synth_art(dir.path(), game, art);
    game::views::rooftop::init(game);
    world = bench::loaded_world(synth::make_city({synth::CityLevel::Full, synth::CitySize::S80x64}));
  }
};

Setup& setup() {
  // Built on the first call and then shared by the benchmarks. Each calls setup() ahead of its
  // timed loop, so the city and art never count in a figure.
  static Setup s;
  return s;
}

void BM_PlanAllOverlays(benchmark::State& state) {
  Setup& s = setup();
  game::gfx::Frame f(1024, 768);
  const vp::View v{4, 45, 1016, 719, 600, 500};
  std::uint32_t all = 0;
  // Entries 1 to 9 are the overlays; entry 0 is left out.
  for (std::uint32_t n = 1; n <= 9; ++n) all |= vp::OVERLAY_BITS[n];
  // Made once outside the loop, so this figure is drawing alone; BM_PlanMarkers times the list.
  const auto markers = vp::markers(s.world);
  for (auto _ : state) {
    vp::draw(f, s.art, s.world, v, all, {}, markers, vp::PlanFocus{0, 20, 20, 100, 100});
    benchmark::DoNotOptimize(f.pixels.data());
  }
}
BENCHMARK(BM_PlanAllOverlays)->Unit(benchmark::kMillisecond);

void BM_PlanMarkers(benchmark::State& state) {
  Setup& s = setup();
  for (auto _ : state) benchmark::DoNotOptimize(vp::markers(s.world));
}
BENCHMARK(BM_PlanMarkers)->Unit(benchmark::kMillisecond);

void BM_RooftopView(benchmark::State& state) {
  Setup& s = setup();
  // The local `game` does not get in the way of `game::` below, since a name before `::` is looked
  // up among namespaces and types only.
  static game::session::Session game;
  // The library may call this function several times while it settles the iteration count; the
  // session is kept, but its world is assigned afresh each time, untimed.
  game.world = s.world;
  game::gfx::Frame f(1024, 768);
  auto r = game::views::rooftop::Roof::make(4, 45, 1016, 719, game.world.city_width(), game.world.city_height());
  r.origin_x = 3000, r.origin_y = 2500;
  const std::uint32_t overlays = vp::OVERLAY_BITS[2] | vp::OVERLAY_BITS[3] | vp::OVERLAY_BITS[6];
  for (auto _ : state) {
    game::views::rooftop::draw_layers(r, f, s.art, game, overlays, vp::Layers{}, 1000);
    benchmark::DoNotOptimize(f.pixels.data());
  }
}
BENCHMARK(BM_RooftopView)->Unit(benchmark::kMillisecond);

void BM_ToolbarAndPointer(benchmark::State& state) {
  Setup& s = setup();
  game::gfx::Frame f(1024, 768);
  const auto l = game::ui::toolbar::Layout::make(s.art, 1, 1024, 768);
  const std::vector<std::int32_t> pressed = {108, 110, 100};
  // Worked out once here, so the figure covers drawing and not the choice of greyed buttons.
  const std::vector<std::int32_t> greyed = game::ui::toolbar::greyed(s.world, 1);
  for (auto _ : state) {
    game::ui::toolbar::draw(f, s.art, 1, l, "Paused", pressed, true, 105, greyed, {});
    // Drawn after the toolbar into the same frame, so the pointer lies on top wherever they
    // overlap.
    game::ui::cursor::draw(f, s.art, 10, 500, 400);
    benchmark::DoNotOptimize(f.pixels.data());
  }
}
// In microseconds, so the 0.1 ms goal reads as 100.
BENCHMARK(BM_ToolbarAndPointer)->Unit(benchmark::kMicrosecond);

}  // namespace
