// The floating windows with the synthetic art: the longest tooltip's layout
// and that of a long made-up text (goal < 0.1 ms), a building window drawn on a 1024 x 768 frame (< 0.5 ms),
// and the message log opened on 200 messages and paged through them, drawn
// after each page (< 0.5 ms a page), ten person popups with their live
// street pictures (< 5 ms) and a cold portrait composition (< 0.2 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/session/session.hpp"
#include "game/ui/portrait.hpp"
#include "game/ui/portrait_fx.hpp"
#include "game/views/street/street.hpp"
#include "game/windows/building.hpp"
#include "game/windows/message_log.hpp"
#include "game/windows/popups.hpp"
#include "game/windows/tooltips.hpp"
#include "loaded_world.hpp"
#include "synth_art.hpp"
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
    bench::synth_art(dir.path(), game, art);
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

// Three paragraphs that each fit one line: more than two lines at every
// width, so the search runs to its limit.
void BM_ThreeParagraphTooltipLayout(benchmark::State& state) {
  const auto tips = tip::Tooltips::load(setup().game);
  if (tips.font.empty()) {
    state.SkipWithError("no tooltip font");
    return;
  }
  std::string text;
  for (int p = 0; p < 3; ++p) {
    if (p) text += '\n';
    for (int w = 0; w < 11; ++w) text += w == 0 ? "Protection" : " money paid";
  }
  for (auto _ : state) benchmark::DoNotOptimize(tip::layout(tips.font, text));
  state.counters["bytes"] = double(text.size());
}
BENCHMARK(BM_ThreeParagraphTooltipLayout)->Unit(benchmark::kMicrosecond);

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
    ml::LogSettings set;
    ml::LogWin win = ml::LogWin::make(w, s.art, b, set, 1024, 768);
    win.show(w, s.art, b, 2);
    // The "previous" button is the second of the bar.
    const auto [px, py] = [&]() -> std::pair<std::int32_t, std::int32_t> {
      for (std::int32_t y = win.geom.y; y < win.geom.y + win.geom.h + 40; ++y)
        for (std::int32_t x = win.geom.x; x < win.geom.x + win.geom.w; ++x)
          if (win.zone(s.art, b, x, y) == 409u) return {x, y};
      return {-1, -1};
    }();
    if (px < 0) {
      state.SkipWithError("no previous button");
      return;
    }
    win.draw(f, s.art, b, set);
    while (win.current > 0) {
      const std::size_t before = win.current;
      win.press(s.art, b, set, px, py);
      win.release(w, s.art, b, px, py);
      win.draw(f, s.art, b, set);
      if (win.current == before) {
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

// Popups for the first ten people of the city, each drawing the street
// around its person, on a 1024 x 768 frame.
void BM_TenPopupsDraw(benchmark::State& state) {
  Setup& s = setup();
  game::session::Session ses;
  ses.world = bench::loaded_world(synth::make_city({synth::CityLevel::Full, synth::CitySize::S80x64}));
  auto street = game::views::street::Street::make(s.game, ses.world, 1024, 768);
  if (!street) {
    state.SkipWithError("no street");
    return;
  }
  game::windows::person_popup::Popups pops;
  for (sim::world::object::ObjId id = 0; id < ses.world.objects.size() && pops.list.size() < 10; ++id)
    pops.open(s.art, ses.world, id, {}, 1024, 768);
  if (pops.list.size() < 10) {
    state.SkipWithError("fewer than ten people");
    return;
  }
  game::gfx::Frame f(1024, 768);
  for (auto _ : state) {
    pops.draw(f, s.art, ses, *street, 0);
    benchmark::ClobberMemory();
  }
  // How much of the frame the popups inked (the frame starts black).
  state.counters["inked"] = double(std::count_if(f.pixels.begin(), f.pixels.end(), [](auto v) { return v != 0; }));
  pops.close_all(ses.world);
}
BENCHMARK(BM_TenPopupsDraw)->Unit(benchmark::kMillisecond);

// One street-size (80 x 80) portrait composed without a cache. The
// synthetic installation's head files name no part files, so the set is
// made here: a face of six whole-size parts and clothes of an under-layer
// (three coats, an empty slot) and an over-coat, each part 80 x 80.
void BM_PortraitCold(benchmark::State& state) {
  namespace pt = game::ui::portrait;
  constexpr std::int32_t S = 80;
  pt::Heads h;
  h.size = S;
  h.file.names = {"Coat.spr"};
  h.file.clothes = {portrait_fx::three_coats()};
  h.file.groups = {{{}, {0}, {0}, {}, {0}, {0}, {0}}};
  formats::heads::Face face;
  face.name = "Face.spr";
  face.sprites = {0, 1, 2, 4, 12, 16};
  h.file.faces = {face};
  const auto part = [](std::int32_t k, std::uint8_t base) {
    formats::spr::Sprite sp;
    sp.width = sp.height = S;
    sp.pixels.resize(std::size_t(S) * S);
    for (std::size_t i = 0; i < sp.pixels.size(); ++i) sp.pixels[i] = (i + std::size_t(k)) % 5 ? std::uint8_t(base + k) : 0;
    return sp;
  };
  for (std::int32_t k = 0; k < 24; ++k) h.sprites["face.spr"].push_back(part(k, 10));
  for (std::int32_t k = 0; k < 4; ++k) h.sprites["coat.spr"].push_back(part(k, 50));
  sim::world::CrtStreams streams;
  const auto p = pt::build_parts(h, 0, 1, 1, false, streams);
  if (!p || std::none_of(p->pixels.begin(), p->pixels.end(), [](auto v) { return v != 0; })) {
    state.SkipWithError("the portrait shows nothing");
    return;
  }
  std::uint32_t seed = 1;
  for (auto _ : state) benchmark::DoNotOptimize(pt::build_parts(h, 0, 1, seed++, false, streams));
}
BENCHMARK(BM_PortraitCold)->Unit(benchmark::kMicrosecond);

}  // namespace
