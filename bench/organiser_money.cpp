// The accountant page's hot paths on full-80x64: the finance sheet's figures
// that a fresh page entry works out once, with the net worth valued on a
// copy of the world (goal under 20 ms), and one frame of the finance panel
// drawn from the synthetic executable's records (goal under 2 ms).
#include <benchmark/benchmark.h>

#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/org_art/org_art.hpp"
#include "game/organiser/money/accountant.hpp"
#include "game/organiser/money/accountant_records.hpp"
#include "game/organiser/organiser.hpp"
#include "game/session/session.hpp"
#include "loaded_world.hpp"
#include "support/org_exe.hpp"
#include "synth/cities.hpp"

namespace {

namespace money = game::organiser::money;

void BM_AccountantSheetFull80x64(benchmark::State& state) {
  const auto w = bench::loaded_world(synth::make_city({synth::CityLevel::Full, synth::CitySize::S80x64}));
  for (auto _ : state) benchmark::DoNotOptimize(money::sheet(w, w.player_gang));
}
BENCHMARK(BM_AccountantSheetFull80x64)->Unit(benchmark::kMillisecond);

void BM_FinancePanelFrameFull80x64(benchmark::State& state) {
  game::session::Session s;
  s.world = bench::loaded_world(synth::make_city({synth::CityLevel::Full, synth::CitySize::S80x64}));
  const money::AccPage page = *money::AccPage::load(test_support::org_exe().bytes);
  game::organiser::Organiser o = game::organiser::Organiser::make();
  game::org_art::OrgArt oa;
  game::gfx::Art art;
  game::gfx::Frame f(800, 600);
  o.money.tab_panel = true;
  o.money.sheet = money::sheet(s.world, s.world.player_gang);
  for (auto _ : state) {
    o.buttons.clear();
    money::finance_panel(o, f, art, oa, page, s);
    benchmark::DoNotOptimize(f.pixels.data());
  }
}
BENCHMARK(BM_FinancePanelFrameFull80x64)->Unit(benchmark::kMillisecond);

}  // namespace
