// One frame of the organiser's newspaper and graphs pages at 800 x 600 on
// the synthetic organiser art: a paper of many articles in every section,
// eight gangs with eight recorded weeks. Then the whole organiser frame of
// the newspaper, graphs and options pages over full-40x32 on the synthetic
// installation (goal under 2 ms each), and of the options page with 200
// files in each of the two saves folders (under 2 ms).
#include <benchmark/benchmark.h>

#include "game/gfx/art.hpp"
#include "game/org_art/org_art.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/organiser/pages/graphs.hpp"
#include "game/organiser/pages/news.hpp"
#include "game/session/session.hpp"
#include "game/views/plan/plan_fx.hpp"
#include "game/organiser/pages/options.hpp"
#include "org_session.hpp"
#include "support/org_install.hpp"

namespace {

namespace pg = game::organiser::pages;

struct Pages {
  test_support::OrgInstall inst;
  std::optional<game::org_art::OrgArt> oa;
  game::gfx::Art art;
  game::session::Session s;
  game::organiser::Organiser o = game::organiser::Organiser::make();
  game::gfx::Frame f{800, 600};

  Pages() {
    if (auto a = game::org_art::OrgArt::load(inst.game, false)) oa = std::move(*a);
    formats::spr::Sprite glyph{std::vector<std::uint8_t>(50, 1), 5, 10, 0, 0, 0, 0};
    art.text_font = art.tooltip_font = game::gfx::Sprites(256, glyph);
    for (auto& font : art.sp_fonts) font = art.text_font;
    for (std::uint8_t g = 0; g < 8; ++g) plan_fx::add_gang(s.world, g);
    auto& rep = s.world.game.report;
    rep.gang_history.assign(8 * 192, 0);
    for (std::size_t i = 0; i < rep.gang_history.size(); i += 4) rep.gang_history[i] = static_cast<std::uint8_t>(i);
    rep.tail_a = 8;
    sim::news::Newspaper paper;
    for (std::uint8_t sec = 1; sec <= 6; ++sec)
      for (int i = 0; i < 12; ++i) paper.add(sec, "An article of the week, long enough to wrap over a few lines of a column.");
    paper.headline = "THE HEADLINE";
    paper.subhead = "The sub-headline under it";
    s.newspaper = paper;
    o.installed.org_art = [this](const game::organiser::Organiser&) -> const game::org_art::OrgArt* { return oa ? &*oa : nullptr; };
  }
};

void BM_NewsFrame(benchmark::State& state) {
  Pages p;
  if (!p.oa) return state.SkipWithError("no organiser art");
  pg::news_page(p.o, p.f, p.art, p.s);  // builds the paper's columns once
  for (auto _ : state) {
    p.o.buttons.clear();
    pg::news_page(p.o, p.f, p.art, p.s);
    benchmark::DoNotOptimize(p.f.pixels.data());
  }
}

void BM_GraphsFrame(benchmark::State& state) {
  Pages p;
  if (!p.oa) return state.SkipWithError("no organiser art");
  pg::graph_for(p.o.pages, p.s);
  for (auto _ : state) {
    p.o.buttons.clear();
    pg::graphs_page(p.o, p.f, p.art, p.s);
    benchmark::DoNotOptimize(p.f.pixels.data());
  }
}

bench::OrgSession& full() {
  static bench::OrgSession s("full-40x32.sav");
  return s;
}

void whole_frame(benchmark::State& state, game::organiser::Page page) {
  auto& r = full();
  r.o = game::organiser::Organiser::make();
  r.o.page = page;
  r.draw();
  for (auto _ : state) {
    r.draw();
    benchmark::DoNotOptimize(r.f.pixels.data());
  }
}
void BM_NewsPageFull40x32(benchmark::State& state) { whole_frame(state, game::organiser::Page::News); }
void BM_GraphsPageFull40x32(benchmark::State& state) { whole_frame(state, game::organiser::Page::Graphs); }
void BM_OptionsPageFull40x32(benchmark::State& state) {
  auto& r = full();
  std::filesystem::create_directories(r.home.path() / "empty");
  test_support::ScopedCwd cwd(r.home.path() / "empty");
  whole_frame(state, game::organiser::Page::Options);
}

// 200 files in the user's and the game's saves folders: each slot's saves
// and files of other kinds among them.
void BM_OptionsPage200Files(benchmark::State& state) {
  auto& r = full();
  const std::filesystem::path user = r.home.path() / "user";
  for (const std::filesystem::path& folder : {user / "Saved Games", r.dir.path("Saved Games")}) {
    std::filesystem::create_directories(folder);
    for (std::size_t i = 0; i < 200; ++i) {
      const std::string ext = i % 10 == 9 ? "txt" : pg::slot_ext(1 + i % 12);
      std::ofstream(folder / ("Game number " + std::to_string(i) + "." + ext)) << "not a save " << i;
    }
  }
  test_support::ScopedCwd cwd(user);
  if (pg::slot_files(pg::Saves::standard().folders(), 1).size() < 20) return state.SkipWithError("the saves folders are not the options page's");
  whole_frame(state, game::organiser::Page::Options);
}

}  // namespace

BENCHMARK(BM_NewsPageFull40x32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GraphsPageFull40x32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OptionsPageFull40x32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OptionsPage200Files)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NewsFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GraphsFrame)->Unit(benchmark::kMicrosecond);
