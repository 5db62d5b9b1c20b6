// People goal steps per second: tick_object over the civilians and the
// gangs' order-free squads of the 4-gang 40 x 32-block street city (its
// buildings all made shops with doors, so that the civilians walk to
// destinations; the gang people look around and search for enemies), and
// pick_destination in its worst case, a city with a single shop to walk to.
#include <benchmark/benchmark.h>

#include "base/text.hpp"
#include "sim/world/map.hpp"
#include "sim/core/rng.hpp"
#include "sim/people/civilian.hpp"
#include "sim/people/people_run.hpp"
#include "sim/world/person.hpp"
#include "sim/people/tick_object.hpp"
#include "sim/tick/run/run_tick.hpp"
#include "sim/people/tick_state.hpp"
#include "support/street_squads.hpp"
#include "support/street_world.hpp"

namespace {

using sim::people::TickState;
using sim::world::World;

const World& street_city() {
  static const World w = [] {
    synth::StreetSpec spec;
    spec.population = synth::StreetPopulation{2000, 0, 0, 0, false};
    World city = test_support::street_world(spec);
    test_support::street_squads(city, 4, 12);
    return city;
  }();
  return w;
}

void shops(sim::world::map::Map& m, std::size_t keep) {
  std::size_t n = 0;
  for (auto& t : m.tiles)
    if (t.kind == 1 || t.kind == 2) t.kind = n++ < keep ? 2 : 12;
  m.doors.assign(8, {48, 48, 48, 48});
}

void BM_PeopleGoalSteps(benchmark::State& state) {
  World w = street_city();
  TickState t = TickState::make(w);
  shops(t.map, SIZE_MAX);
  auto run = sim::people::people_run(t);
  // The civilians, then each squad gangster, which steps its hoods.
  std::vector<sim::world::object::ObjId> people = w.lists.rows[0];
  std::size_t members = 0;
  for (const auto& slot : w.gang_slots)
    for (auto squad : w.obj(slot.gang).child_list("t1c")) {
      people.push_back(squad);
      members += 1 + w.obj(squad).child_list("hoods").size();
    }
  const std::size_t per_pass = w.lists.rows[0].size() + members;
  std::size_t steps = 0;
  for (auto _ : state) {
    for (auto id : people) sim::people::step_object(w, id, run);
    steps += per_pass;
  }
  state.counters["steps/s"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
  state.SetLabel(base::cat(w.lists.rows[0].size(), " civilians, ", members,
                           " gang people; goal: a street week's people pass (24000 ticks) in under a minute"));
}
BENCHMARK(BM_PeopleGoalSteps)->Unit(benchmark::kMillisecond);

void BM_PickDestinationFewShops(benchmark::State& state) {
  World w = street_city();
  TickState t = TickState::make(w);
  shops(t.map, 1);
  sim::core::rng::GameRng rng;
  rng.state = 7;
  const auto from = sim::world::Pos::centre(10, 10);
  std::size_t found = 0;
  for (auto _ : state) {
    auto d = sim::people::pick_destination(t.map, rng, from, 100000);
    found += d.has_value();
    benchmark::DoNotOptimize(d);
  }
  state.counters["found"] = static_cast<double>(found);
  state.counters["calls/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PickDestinationFewShops)->Unit(benchmark::kMicrosecond);

}  // namespace
