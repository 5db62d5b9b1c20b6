// Scripted play and the organiser's reports and maps on the synthetic
// installation. A play script of 100 interface steps through the real
// program on street-40x32: the organiser opened, then 99 clicks on its
// tabs, each composing a frame (goal under 1 s; the same run with the first
// step alone beside it, so that start-up and the load can be taken off).
// The save round trip of full-80x64 (under 1.5 s). The reports panel's
// body after a played week (under 1 ms) and a frame of the maps page
// (under 2 ms) on street-40x32.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/start_up.hpp"
#include "base/text.hpp"
#include "game/loop/playscript/reload.hpp"
#include "game/organiser/base/buttons.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/organiser/reports/clicks.hpp"
#include "game/organiser/base/reports/entries.hpp"
#include "game/organiser/base/reports/panel.hpp"
#include "org_session.hpp"
#include "platform/headless/system.hpp"
#include "platform/win32/window.hpp"

namespace {

using game::organiser::Btn;
using game::organiser::NAV_PAGES;
using game::organiser::Organiser;
using game::organiser::Page;
namespace reports = game::organiser::reports;

bench::OrgSession& street() {
  static bench::OrgSession s("street-40x32.sav");
  return s;
}

// The tab buttons the page registers, with a point of each that the hit
// test gives to it: (target page index, "x,y").
std::vector<std::pair<std::size_t, std::string>> tabs_on(bench::OrgSession& r, Page p) {
  r.o = Organiser::make();
  r.o.page = p;
  r.draw();
  std::vector<std::pair<std::size_t, std::string>> out;
  for (std::size_t k = 0; k < NAV_PAGES.size(); ++k) {
    const Btn want = Btn::nav(static_cast<std::uint8_t>(k));
    for (const game::organiser::Hit& h : r.o.buttons) {
      if (!(h.btn == want)) continue;
      const std::int32_t x = h.x + h.w / 2, y = h.y + h.h / 2;
      if (auto b = r.o.hit(x, y); b && *b == want) {
        out.emplace_back(k, base::cat(x, ",", y));
        break;
      }
    }
  }
  return out;
}

// "organiser lieutenants" and then `clicks` tab clicks, each on the next
// tab that the page reached offers.
std::string tab_script(std::size_t clicks) {
  auto& r = street();
  std::vector<std::vector<std::pair<std::size_t, std::string>>> tabs;
  for (Page p : NAV_PAGES) tabs.push_back(tabs_on(r, p));
  std::string script = "organiser lieutenants\n";
  std::size_t at = 0;
  for (std::size_t i = 0; i < clicks; ++i) {
    const auto& offered = tabs[at];
    if (offered.empty()) bench::stop(base::cat("page ", NAV_PAGES[at].name(), " offers no tabs"));
    const auto& [to, point] = offered[i % offered.size()];
    script += base::cat("click ", point, "\n");
    at = to;
  }
  return script;
}

void script_run(benchmark::State& state, std::size_t clicks) {
  auto& r = street();
  const auto path = r.home.path() / base::cat("tabs_", clicks, ".txt");
  std::ofstream(path) << tab_script(clicks);
  test_support::ScopedEnv game("TOLVANE_GAME_DIR", r.dir.root.string());
  test_support::ScopedEnv config("XDG_CONFIG_HOME", (r.home.path() / "config").string());
  test_support::ScopedEnv data("XDG_DATA_HOME", (r.home.path() / "data").string());
  test_support::ScopedCwd cwd(r.home.path());
  platform::win32::use_system(std::make_unique<platform::headless::System>());
  const std::string png = (r.home.path() / "script.png").string();
  for (auto _ : state) {
    const int status = app::run({"tolvane", "--save", r.city.string(), "--png", png, "--mute", "--no-video", "--script",
                                 path.string()});
    if (status != 0) {
      state.SkipWithError("the script's run failed");
      break;
    }
  }
  platform::win32::use_system(nullptr);
  state.counters["steps"] = double(clicks + 1);
}
void BM_Script100Steps(benchmark::State& state) { script_run(state, 99); }
void BM_ScriptFirstStepOnly(benchmark::State& state) { script_run(state, 0); }

void BM_RoundTripFull80x64(benchmark::State& state) {
  static bench::OrgSession full("full-80x64.sav");
  const auto rebuild = game::loop::playscript::rebuild_from(full.dir, full.city);
  for (auto _ : state) {
    auto again = game::loop::playscript::round_trip(*full.s, rebuild);
    if (!again) {
      state.SkipWithError(again.error().c_str());
      break;
    }
    benchmark::DoNotOptimize(again->world.objects.size());
  }
}

// The street city after one weekly turn; the panel on its first tab with
// entries.
bool played_week() {
  static const bool played = [] {
    auto& s = *street().s;
    s.close_week_box();
    s.hit_the_streets();
    s.end_week();
    s.close_week_box();
    const std::uint32_t steps = s.playing() ? s.week_steps() : 0;
    for (std::uint32_t i = 0; i < steps; ++i) s.week_step(i);
    return s.playing();
  }();
  return played;
}

void BM_RepDraw(benchmark::State& state) {
  auto& r = street();
  if (!played_week()) return state.SkipWithError("the week did not play");
  r.o = Organiser::make();
  r.o.page = Page::Lieutenants;
  r.draw();
  const auto slot = static_cast<std::uint8_t>(r.s->world.player_gang);
  const auto counts = reports::tab_counts(r.s->world, slot);
  const auto tab = std::find_if(counts.begin(), counts.end(), [](std::uint32_t n) { return n > 0; });
  // Without entries for the player the panel shows the orders' verbs of
  // the first category instead.
  const bool entries = tab != counts.end();
  if (entries) {
    reports::rep_click(r.o, *r.s, reports::RepBtn::Tab, tab - counts.begin());
  } else {
    reports::rep_click(r.o, *r.s, reports::RepBtn::Orders, 0);
    reports::rep_click(r.o, *r.s, reports::RepBtn::Cat, 0);
  }
  r.draw();
  for (auto _ : state) {
    r.o.buttons.clear();
    reports::rep_draw(r.o, r.f, *r.art, *r.s);
    benchmark::DoNotOptimize(r.f.pixels.data());
  }
  state.counters["entries"] = entries ? double(*tab) : 0.0;
}

void BM_MapsPageFrame(benchmark::State& state) {
  auto& r = street();
  r.o = Organiser::make();
  r.o.page = Page::Maps;
  r.draw();
  for (auto _ : state) {
    r.draw();
    benchmark::DoNotOptimize(r.f.pixels.data());
  }
}

}  // namespace

BENCHMARK(BM_Script100Steps)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_ScriptFirstStepOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_RoundTripFull80x64)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_MapsPageFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepDraw)->Unit(benchmark::kMicrosecond);
