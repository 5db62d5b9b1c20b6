// The law's weekly phases on the full 40 x 32 synthetic city: the court
// phase with 200 running cases of 12 jurors each (goal: under 2 ms) and the
// police's crime-events week over 1,000 events (goal: under 5 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string_view>
#include <utility>

#include "sim/law/court_week/week.hpp"
#include "sim/lifecycle/load.hpp"
#include "sim/week/crime_events_week.hpp"
#include "sim/world/world.hpp"
#include "sim/world/world_fx.hpp"
#include "synth/cities.hpp"

namespace {

using sim::world::World;
using sim::world::object::Class;
using sim::world::object::ObjId;
using sim::world::object::To;
namespace rec = formats::save::objects::person;

World city() {
  auto save = synth::make_city({synth::CityLevel::Full, synth::CitySize::S40x32});
  auto w = sim::lifecycle::from_save(std::move(*save), {});
  return std::move(*w);
}

// Builds a blank object with the game id `gid` and moves only its data into the world. The ObjId
// returned is the world's own handle: links and child lists here take it, while the court's cases
// name an event by its gid.
ObjId add(World& w, Class c, std::uint32_t gid) {
  auto o = world_fx::obj(c, gid);
  return w.add_object(c, std::move(o.data));
}

// An event in the police's "events" with one held accused of gang slot 0
// and `jurors` jurors; its id is `id`.
ObjId police_event(World& w, std::uint32_t id, std::uint8_t type, std::uint8_t state, int jurors) {
  const ObjId e = add(w, Class::CrimeEvent, id);
  // All writes through `r` come before the next add; later steps look the event up again by its
  // id, so no reference is held while objects are added.
  auto& r = *w.obj_mut(e).data.get<Class::CrimeEvent>();
  r.crime_type = type;
  r.bits_14a = state;
  r.weeks_left = 9;
  r.evidence = 120;
  const ObjId accused = add(w, Class::Hood, 500'000 + id);
  w.obj_mut(accused).data.part<rec::HoodBase>()->flags = 0x80;
  w.obj_mut(e).links.push_back({"+0x10", {0, 0, 0}, To{accused}});
  for (int j = 0; j < jurors; ++j) {
    // Each event has 16 juror ids to itself: event 10,000 starts at 760,000 and event 10,001 at
    // 760,016, so 12 jurors never run into the next event's. More than 16 would.
    const ObjId p = add(w, Class::Civilian, 600'000 + id * 16 + static_cast<std::uint32_t>(j));
    // Spreads the jurors from 0 to 220 in steps of 20 when there are 12; from j = 13 on (260) the
    // value would wrap in its byte.
    w.obj_mut(p).data.actor()->hostility[0] = static_cast<std::uint8_t>(j * 20);
    w.obj_mut(e).links.push_back({"+0x3C", {static_cast<std::uint32_t>(j), 0, 0}, To{p}});
  }
  auto& police = w.obj_mut(*w.lists.police);
  auto it = std::ranges::find(police.children, std::string_view("events"), &sim::world::object::ChildList::field);
  if (it == police.children.end()) {
    police.children.push_back({"events", {}});
    // The push may move the lists, so the iterator is taken anew.
    it = police.children.end() - 1;
  }
  it->ids.push_back(e);
  return e;
}

void BM_CourtWeek200Cases(benchmark::State& state) {
  World base = city();
  for (std::uint32_t i = 0; i < 200; ++i) {
    (void)police_event(base, 10'000 + i, 7, 5, 12);
    // The last field repeats the gid given to police_event, which ties the case to its event. The
    // first field cycles through 0, 1 and 2.
    base.game.chunk16.cases.push_back({static_cast<std::uint8_t>(i % 3), 9, 1, 0, 0,
                                       static_cast<std::int32_t>(10'000 + i)});
  }
  for (auto _ : state) {
    state.PauseTiming();
    // A fresh copy, made off the clock, gives every run the same 200 cases.
    World w = base;
    state.ResumeTiming();
    benchmark::DoNotOptimize(sim::law::court_week::court_cases_week_opts(w, false, false, false));
  }
}
BENCHMARK(BM_CourtWeek200Cases)->Unit(benchmark::kMicrosecond);

void BM_CrimeEventsWeek1000(benchmark::State& state) {
  World base = city();
  for (std::uint32_t i = 0; i < 1000; ++i) (void)police_event(base, 20'000 + i, 7, 1, 0);
  for (auto _ : state) {
    state.PauseTiming();
    World w = base;
    sim::week::Figures f{};
    state.ResumeTiming();
    benchmark::DoNotOptimize(sim::week::crime_events_week(w, *w.lists.police, f, false));
  }
}
BENCHMARK(BM_CrimeEventsWeek1000)->Unit(benchmark::kMicrosecond);

}  // namespace
