// The week start on full-40x32: one gang's lieutenants (up to eight) each
// with six plans started (goal under 3 ms), and the human gang's weekly
// step for slot 0 (goal under 5 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <variant>

#include "loaded_world.hpp"
#include "sim/orders/order_issue.hpp"
#include "sim/orders/order_run.hpp"
#include "sim/plans/human_turn.hpp"
#include "sim/plans/store.hpp"
#include "sim/plans/week_copies.hpp"
#include "sim/world/world.hpp"
#include "synth/cities.hpp"

namespace {

using sim::world::World;
using sim::world::object::ObjId;

// Six plans on the buildings nearest the gang for each of its first eight
// lieutenants, and their week copies.
World planned_city(std::size_t* lieutenants) {
  World w = bench::loaded_world(synth::make_city({synth::CityLevel::Full, synth::CitySize::S40x32}));
  const ObjId gang = w.gang_slots.at(0).gang;
  const auto list = w.obj(gang).child_list("t1f_a");
  const std::vector<ObjId> lts(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(list.size(), 8)));
  const auto targets = sim::orders::order_issue::candidates(w, gang, 2, 6 * lts.size());
  std::uint16_t serial = w.order_serial;
  std::size_t next = 0;
  for (ObjId lt : lts) {
    for (int k = 0; k < 6 && next < targets.size(); ++k, ++next) {
      const auto c = sim::orders::order_issue::card(2, targets[next], 0, 0, 1, 0);
      sim::plans::store::add_plan(w, lt, c, serial);
    }
    sim::plans::week_copies::make_week_copies(w, lt);
  }
  w.order_serial = serial;
  *lieutenants = lts.size();
  return w;
}

void BM_StartGangFull40x32(benchmark::State& state) {
  std::size_t lts = 0;
  const World start = planned_city(&lts);
  const ObjId gang = start.gang_slots.at(0).gang;
  for (auto _ : state) {
    state.PauseTiming();
    World w = start;
    state.ResumeTiming();
    benchmark::DoNotOptimize(sim::orders::order_run::start_gang(w, gang));
  }
  state.counters["lieutenants"] = static_cast<double>(lts);
}
BENCHMARK(BM_StartGangFull40x32)->Unit(benchmark::kMillisecond);

void BM_HumanTurnFull40x32(benchmark::State& state) {
  std::size_t lts = 0;
  const World start = planned_city(&lts);
  for (auto _ : state) {
    state.PauseTiming();
    World w = start;
    state.ResumeTiming();
    benchmark::DoNotOptimize(sim::plans::human_turn::human_turn(w, 0));
  }
  state.counters["lieutenants"] = static_cast<double>(lts);
}
BENCHMARK(BM_HumanTurnFull40x32)->Unit(benchmark::kMillisecond);

}  // namespace
