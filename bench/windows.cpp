// The floating windows with the synthetic art: the longest tooltip's layout
// and that of a long made-up text (goal < 0.1 ms), a building window drawn on a 1024 x 768 frame (< 0.5 ms),
// and the message log opened on 200 messages and paged through them, drawn
// after each page (< 0.5 ms a page).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/windows/building.hpp"
#include "game/windows/message_log.hpp"
#include "game/windows/tooltips.hpp"
#include "loaded_world.hpp"
#include "sim/news/news_fx.hpp"
#include "support/scoped.hpp"
#include "synth/cities.hpp"
#include "synth/install.hpp"

namespace {

namespace ml = game::windows::msglog;
namespace tip = game::windows::tooltip;

struct Setup {
  test_support::TempDir dir;
  formats::GameDir game;
  game::gfx::Art art;

  Setup() {
    if (auto made = synth::build(dir.path()); !made) {
      std::fprintf(stderr, "%s\n", made.error().c_str());
      std::abort();
    }
    game = formats::GameDir::from_root(dir.path());
    auto a = game::gfx::Art::load(game);
    if (!a) std::abort();
    art = std::move(*a);
    ml::init(game);
  }
};

Setup& setup() {
  static Setup s;
  return s;
}

void BM_LongestTooltipLayout(benchmark::State& state) {
  const auto tips = tip::Tooltips::load(setup().game);
  std::string longest;
  for (std::size_t n = 1; n <= tips.index.size() && n <= 0xFFFF; ++n)
    if (auto t = tips.text(std::uint16_t(n)); t && t->size() > longest.size()) longest = *t;
  if (longest.empty() || tips.font.empty()) {
    state.SkipWithError("no tooltip texts or font");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(tip::layout(tips.font, longest));
  state.counters["bytes"] = double(longest.size());
}
BENCHMARK(BM_LongestTooltipLayout)->Unit(benchmark::kMicrosecond);

// The synthetic texts are short: a long one-paragraph text of 230 bytes,
// which the width search steps through to two lines.
void BM_LongTooltipLayout(benchmark::State& state) {
  const auto tips = tip::Tooltips::load(setup().game);
  if (tips.font.empty()) {
    state.SkipWithError("no tooltip font");
    return;
  }
  std::string text;
  for (int w = 0; w < 21; ++w) text += w == 0 ? "Protection" : " money paid";
  for (auto _ : state) benchmark::DoNotOptimize(tip::layout(tips.font, text));
  state.counters["bytes"] = double(text.size());
}
BENCHMARK(BM_LongTooltipLayout)->Unit(benchmark::kMicrosecond);

void BM_BuildingWindowDraw(benchmark::State& state) {
  Setup& s = setup();
  auto world = bench::loaded_world(synth::make_city({synth::CityLevel::Full, synth::CitySize::S80x64}));
  // A building of the player's gang (its strip drawn too), else the first.
  std::optional<game::windows::building_win::BuildingWin> win, first;
  for (std::int32_t y = 0; y < world.city_height() * 5 && !win; ++y)
    for (std::int32_t x = 0; x < world.city_width() * 5 && !win; ++x)
      if (auto b = game::windows::building_win::BuildingWin::open(world, x, y)) {
        if (b->view->shut_down != 2) win = std::move(b);
        else if (!first) first = std::move(b);
      }
  if (!win) win = std::move(first);
  if (!win) {
    state.SkipWithError("no building in the city");
    return;
  }
  game::gfx::Frame f(1024, 768);
  for (auto _ : state) {
    win->draw(f, s.art, world);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BuildingWindowDraw)->Unit(benchmark::kMicrosecond);

// One iteration opens the log on the newest of 200 messages and pages back
// to the first with the "previous" button; the counter is the time a page.
void BM_LogOpenAndPage200(benchmark::State& state) {
  Setup& s = setup();
  constexpr std::uint32_t N = 200;
  news_fx::Fx fx(4);
  sim::world::World w = std::move(fx.w);
  w.player_gang = 1;
  const auto from = w.add_object(news_fx::Class::Civilian, news_fx::ObjData(news_fx::p::Civilian{}));
  for (std::uint32_t i = 1; i <= N; ++i) {
    sim::world::message_log::LogMessage m;
    m.serial = i;
    m.pos = sim::world::Pos::at(3, 4, 10, 20);
    m.kind = 4;
    m.from = from;
    w.logs.logs[1].lists[2].push_back(m);
  }
  const ml::Buttons b = ml::buttons();
  game::gfx::Frame f(1024, 768);
  for (auto _ : state) {
    ml::LogUi ui;
    ui.open(w, s.art, b, 2, 1024, 768);
    if (!ui.win) {
      state.SkipWithError("the log did not open");
      return;
    }
    // The "previous" button is the second of the bar.
    const auto [px, py] = [&]() -> std::pair<std::int32_t, std::int32_t> {
      for (std::int32_t y = ui.win->geom.y; y < ui.win->geom.y + ui.win->geom.h + 40; ++y)
        for (std::int32_t x = ui.win->geom.x; x < ui.win->geom.x + ui.win->geom.w; ++x)
          if (ui.zone(s.art, b, x, y) == 409u) return {x, y};
      return {-1, -1};
    }();
    if (px < 0) {
      state.SkipWithError("no previous button");
      return;
    }
    ui.draw(f, s.art, b, w);
    while (ui.win->current > 0) {
      const std::size_t before = ui.win->current;
      ui.press(s.art, b, px, py);
      ui.release(w, s.art, b, px, py);
      ui.draw(f, s.art, b, w);
      if (ui.win->current == before) {
        state.SkipWithError("paging stopped");
        return;
      }
    }
    benchmark::ClobberMemory();
  }
  state.counters["per_page"] =
      benchmark::Counter(double(N), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LogOpenAndPage200)->Unit(benchmark::kMillisecond);

}  // namespace
