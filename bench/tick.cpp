// Ticks per second of the tick's passes on the 4-gang 40 x 32-block street
// city with its full population, every person, actor and vehicle stepped;
// the time share of each phase; person load plus store with the live goal
// table on and off.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "sim/world/person.hpp"
#include "sim/tick/run/run_tick.hpp"
#include "sim/people/tick_state.hpp"
#include "sim/core/timing.hpp"
#include "support/street_world.hpp"

namespace {

using sim::people::TickState;
using sim::world::World;

synth::StreetSpec city() {
  synth::StreetSpec spec;
  spec.population = synth::StreetPopulation{2000, 220, 60, 20, true};
  return spec;
}

const World& street_city() {
  static const World w = test_support::street_world(city());
  return w;
}

void run_ticks(benchmark::State& state) {
  World w = street_city();
  TickState t = TickState::make(w);
  for (auto _ : state) {
    auto r = sim::tick::run::run_tick(w, t);
    if (r.week_over()) t.clock.start_week(w.speed);
    benchmark::DoNotOptimize(r);
  }
  state.counters["ticks/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_TickBuiltPasses(benchmark::State& state) {
  run_ticks(state);
  state.SetLabel(
      "goal once every pass exists: a street week of 24000 ticks at speed 1 in under 1.5 s on one core "
      "(16000 ticks/s)");
}
BENCHMARK(BM_TickBuiltPasses)->Unit(benchmark::kMicrosecond);

// The same with the phase profiler on; its table is printed once.
void BM_TickPhaseShares(benchmark::State& state) {
  sim::core::EnvCell::Force on(sim::core::timing::TIMING, true);
  run_ticks(state);
  sim::core::timing::report("tick phases");
}
BENCHMARK(BM_TickPhaseShares)->Unit(benchmark::kMicrosecond)->Iterations(4000);

// One civilian loaded and stored back, with the live goal table on (1) or off (0).
void BM_PersonLoadStore(benchmark::State& state) {
  sim::core::EnvCell::Force live(sim::world::LIVE, state.range(0) != 0);
  World w = street_city();
  const auto& people = w.lists.rows[0];
  std::size_t i = 0;
  for (auto _ : state) {
    const auto id = people[i++ % people.size()];
    auto p = sim::world::Person::load(w, id);
    p->goals.front().set_u8(30, static_cast<std::uint8_t>(i));  // a change a store must take
    sim::world::Person::store(*p, w);
  }
  state.counters["persons/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PersonLoadStore)->Arg(1)->Arg(0)->Unit(benchmark::kNanosecond);

}  // namespace
