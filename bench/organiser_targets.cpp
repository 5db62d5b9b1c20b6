// The organiser's target lists on full-80x64: the whole build with four
// workers (goal under 15 ms) and with one (reported; the lists are the
// same); the clipboard's raw lists with their sort (under 10 ms); the
// clipboard opened on a job card offering 5,000 people (under 2 ms); the
// clipboard's tab lists (under 0.2 ms). The building footprints are the
// money pages' own, as the organiser builds the lists.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "formats/save/city.hpp"
#include "formats/save/objects/person_people.hpp"
#include "game/organiser/base/orders/clipboard.hpp"
#include "game/organiser/base/orders/clipboard_lists.hpp"
#include "game/session/session.hpp"
#include "game/organiser/base/orders/targets.hpp"
#include "loaded_world.hpp"
#include "sim/world/world.hpp"
#include "synth/cities.hpp"

namespace {

namespace orders = game::organiser::orders;
using sim::world::World;

const World& city() {
  static const World w = bench::loaded_world(synth::make_city({synth::CityLevel::Full, synth::CitySize::S80x64}));
  return w;
}

void build(benchmark::State& state, std::size_t processors) {
  const World& w = city();
  const auto one = orders::TargetLists::build_with(w, w.player_gang, 1);
  for (auto _ : state) {
    auto t = orders::TargetLists::build_with(w, w.player_gang, processors);
    if (t.lists != one.lists) {
      std::fprintf(stderr, "the lists differ with %zu workers\n", processors);
      std::abort();
    }
    benchmark::DoNotOptimize(t);
  }
}

void BM_TargetLists80x64Four(benchmark::State& state) { build(state, 4); }
void BM_TargetLists80x64One(benchmark::State& state) { build(state, 1); }
BENCHMARK(BM_TargetLists80x64Four)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TargetLists80x64One)->Unit(benchmark::kMillisecond);

game::session::Session& session() {
  static game::session::Session* s = [] {
    auto* made = new game::session::Session;
    made->world = bench::loaded_world(synth::make_city({synth::CityLevel::Full, synth::CitySize::S80x64}));
    return made;
  }();
  return *s;
}

void BM_ClipRawLists80x64(benchmark::State& state) {
  const auto& s = session();
  for (auto _ : state) benchmark::DoNotOptimize(orders::build_raw(s));
}
BENCHMARK(BM_ClipRawLists80x64)->Unit(benchmark::kMillisecond);

// The visit's raw lists built beforehand, as the page's visit starts them.
void BM_ClipOpenCard5000(benchmark::State& state) {
  const auto& s = session();
  // The city's people, offered over and over up to 5,000.
  std::vector<orders::Id> people, ids;
  for (std::uint32_t id = 0; id < s.world.objects.size(); ++id)
    if (s.world.obj(id).data.part<formats::save::objects::person::HoodBase>()) people.push_back(id);
  if (people.empty()) return state.SkipWithError("full-80x64 holds no people");
  for (std::size_t i = 0; i < 5000; ++i) ids.push_back(people[i % people.size()]);
  orders::ClipUi start;
  start.visit_start(s, false);
  std::size_t rows = 0;
  for (auto _ : state) {
    orders::ClipUi c = start;
    c.open_card(s, 7, ids, orders::CardData{}, std::nullopt, 0);
    rows = c.list().size();
    benchmark::DoNotOptimize(c.lists);
  }
  state.counters["rows"] = double(rows);
  state.counters["people"] = double(people.size());
}
BENCHMARK(BM_ClipOpenCard5000)->Unit(benchmark::kMillisecond);

void BM_ClipTabLists80x64(benchmark::State& state) {
  const auto& s = session();
  orders::ClipUi c;
  c.visit_start(s, false);
  for (auto _ : state) benchmark::DoNotOptimize(c.tab_lists(s));
}
BENCHMARK(BM_ClipTabLists80x64)->Unit(benchmark::kMicrosecond);

}  // namespace
