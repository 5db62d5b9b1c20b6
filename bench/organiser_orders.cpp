// The orders' windows on full-40x32 at 800 x 600 on the synthetic
// installation: the job card of the lieutenants page's lieutenant opened
// on a go-to and drawn alone (goal under 1 ms) and with its page; the
// clipboard window over a list of 5,000 rows, drawn alone (reported).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>

#include "base/text.hpp"
#include "game/organiser/base/buttons.hpp"
#include "game/organiser/orders/clip_fx.hpp"
#include "game/organiser/base/orders/clipboard_window.hpp"
#include "game/organiser/base/orders/commands.hpp"
#include "game/organiser/base/orders/job_card.hpp"
#include "org_session.hpp"

namespace {

using game::organiser::Organiser;
using game::organiser::Page;
namespace orders = game::organiser::orders;

bench::OrgSession& session() {
  static bench::OrgSession s("full-40x32.sav");
  return s;
}

// The lieutenants page with the orders panel's card open on crime 1.
void open_card(bench::OrgSession& r) {
  r.o = Organiser::make();
  r.o.page = Page::Lieutenants;
  r.draw();
  orders::ord_click(r.o, *r.s, orders::OrdBtn::Open, 1);
  orders::card_open(r.o, *r.s, 1, std::nullopt);
  r.draw();
}

void BM_JobCardFrame(benchmark::State& state) {
  auto& r = session();
  open_card(r);
  if (!r.o.orders.ord.job_card) return state.SkipWithError("no job card opened");
  bool drawn = false;
  for (auto _ : state) {
    r.o.buttons.clear();
    drawn = orders::jobcard_draw(r.o, r.f, *r.art, *r.s, false);
    benchmark::DoNotOptimize(r.f.pixels.data());
  }
  if (!drawn) state.SkipWithError("the job card was not drawn");
}

void BM_JobCardPageFrame(benchmark::State& state) {
  auto& r = session();
  open_card(r);
  if (!r.o.orders.ord.job_card) return state.SkipWithError("no job card opened");
  for (auto _ : state) {
    r.draw();
    benchmark::DoNotOptimize(r.f.pixels.data());
  }
}

// The clipboard's first list holding 5,000 persons, scrolled to its middle.
void BM_ClipboardFrame5000(benchmark::State& state) {
  auto& r = session();
  r.o = Organiser::make();
  r.o.page = Page::Lieutenants;
  orders::Modes m = orders::clip_fx::shape();
  orders::Rows rows;
  for (std::uint32_t i = 0; i < 5000; ++i) {
    const std::string name = base::cat("Person ", i, " of the list");
    rows.push_back(orders::Item{name, name, sim::orders::order_issue::Person{1 + i}, i % 7 == 0, 0});
  }
  m[0][0][0] = std::move(rows);
  r.o.orders.clip.open_lists(std::move(m), std::nullopt, 0);
  if (!r.o.orders.clip.is_open) return state.SkipWithError("the clipboard did not open");
  r.o.orders.clip.scroll = 2500;
  for (auto _ : state) {
    r.o.buttons.clear();
    r.o.button_masks.clear();
    orders::clip_draw(r.o, r.f, *r.art);
    benchmark::DoNotOptimize(r.f.pixels.data());
  }
  state.counters["buttons"] = double(r.o.buttons.size());
}

}  // namespace

BENCHMARK(BM_JobCardFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JobCardPageFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClipboardFrame5000)->Unit(benchmark::kMicrosecond);
