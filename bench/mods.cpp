// The mod layer on the full 40 x 32 city seen through the street at
// 1024 x 768: all seven panels drawn over the frame by the manager (goal
// < 1 ms), the glue's snapshot of the session (< 1 ms) and a dispatch of
// the mods' requests with nothing asked (< 20 us).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "formats/game_dir.hpp"
#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/loop/main_loop.hpp"
#include "game/session/session.hpp"
#include "game/shell/mods_glue/glue.hpp"
#include "mods/glue/requests.hpp"
#include "mods/glue/snapshot.hpp"
#include "loaded_world.hpp"
#include "synth_art.hpp"
#include "mods/manager.hpp"
#include "support/scoped.hpp"
#include "synth/cities.hpp"
#include "synth/install.hpp"

namespace {

namespace glue = game::shell::mods_glue;
constexpr std::int32_t W = 1024, H = 768;

// The synthetic installation, the full city in a session and its street
// drawn once, so that the street's last frame holds its drawables.
struct Setup {
  test_support::TempDir dir;
  formats::GameDir game;
  game::gfx::Art art;
  game::session::Session session;
  game::loop::Ui ui;
  game::gfx::Frame frame{W, H};

  Setup() {
    bench::synth_art(dir.path(), game, art);
    session.world = bench::loaded_world(synth::make_city({synth::CityLevel::Full, synth::CitySize::S40x32}));
    if (auto s = ui.view.street.make(game, session, W, H); !s) {
      std::fprintf(stderr, "%s\n", s.error().c_str());
      std::abort();
    }
    ui.in_street = true;
    ui.view.street.render(frame, art, session, false);
  }
};

// The manager with every built-in mod on and no profile.
std::unique_ptr<mods::manager::Manager> all_on() {
  auto m = std::make_unique<mods::manager::Manager>(mods::manager::Options{});
  for (const mods::manager::Entry& e : mods::manager::registry()) m->set_on(e.id, true);
  return m;
}

Setup& setup() {
  static Setup s;
  return s;
}

void BM_ModsSnapshotFull40x32(benchmark::State& state) {
  Setup& s = setup();
  for (auto _ : state) {
    auto snap = mods::glue::snapshot(s.session, s.ui, W, H);
    benchmark::DoNotOptimize(snap);
  }
}
BENCHMARK(BM_ModsSnapshotFull40x32)->Unit(benchmark::kMicrosecond);

// The snapshot of the city with a followed person and a full log, so that
// every panel has all it shows.
void BM_ModsSevenPanelsDrawn1024x768(benchmark::State& state) {
  Setup& s = setup();
  auto m = all_on();
  glue::Snapshot snap = mods::glue::snapshot(s.session, s.ui, W, H);
  if (!snap.focus) {
    glue::Person p;
    p.id = 1;
    p.name = "J.Smith";
    p.status = "Walking to the docks";
    p.controls = {{"Cancel", true, false}, {"Wait", true, true}, {"Leave car", false, false}};
    for (const char* a : {"Arson", "Fists", "Driving", "Business", "Stealth", "Explosives", "Intimidation", "Firearms",
                          "Knives", "Organisation"})
      p.abilities.push_back({a, 5});
    snap.focus = std::move(p);
  }
  snap.week_figures = {{"Income", 12000}, {"Illegal income", 4000}, {"Protection", 2500}, {"Wages", -6000},
                       {"Costs", -1500}};
  while (snap.log.size() < 8) snap.log.push_back({"A.Brown: report 12", std::pair{10, 10}});
  game::gfx::Frame f(W, H);
  for (auto _ : state) {
    m->draw(f, s.art, snap, false);
    benchmark::DoNotOptimize(f.pixels.data());
  }
  if (m->states().size() != 7) state.SkipWithError("not seven mods");
  for (const mods::manager::Entry& e : mods::manager::registry())
    if (!m->is_active(e.id)) state.SkipWithError("a mod failed");
}
BENCHMARK(BM_ModsSevenPanelsDrawn1024x768)->Unit(benchmark::kMicrosecond);

void BM_ModsDispatchNothingAsked(benchmark::State& state) {
  Setup& s = setup();
  auto m = all_on();
  for (auto _ : state) mods::glue::carry_out(*m, s.session, s.ui, s.art, W, H, 512, 384);
}
BENCHMARK(BM_ModsDispatchNothingAsked)->Unit(benchmark::kMicrosecond);

}  // namespace
