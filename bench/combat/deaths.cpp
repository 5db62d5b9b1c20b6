// A bomb killing 20 hoods at once: 20 alarms of 121 tiles, 20 falls to the
// ground, their reports and bodies; goal under 2 ms.
// The marker pass of a street week: 32 meeting markers of four live people
// each, stepped as the tick steps them (each marker every 16th tick pair),
// goal under 5 us a tick.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "sim/combat/arrest_marker.hpp"
#include "sim/combat/support/bomb_fx.hpp"
#include "sim/people/stubs.hpp"

namespace {

using sim::world::object::Class;
using sim::world::object::ObjId;

void BM_BombKills20(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    bomb_fx::Fx fx;
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(fx.bomb());
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.SetLabel("20 deaths, goal under 2 ms");
}

constexpr std::uint32_t MARKERS = 32;
constexpr std::uint32_t TICKS = 16 * 2 * 64;  // 64 rounds of 16 tick pairs

void BM_MarkerPassStreetWeek(benchmark::State& state) {
  sim::world::World w = city_fx::city_of(8, 8);
  sim::combat::arrest_marker::Markers markers;
  for (std::uint32_t m = 0; m < MARKERS; ++m) {
    auto& marker = markers.markers.emplace_back();
    marker.kind = 1;
    marker.phase = m % 16;
    for (std::uint32_t k = 0; k < 4; ++k) {
      const auto x = static_cast<std::int16_t>(m % 8 * 5 + k), y = static_cast<std::int16_t>(m / 8 * 5);
      const ObjId id = w.add_object(Class::Hood, world_fx::person(Class::Hood, x, y).data);
      marker.people.push_back(id);
    }
  }
  sim::people::Stubs notes;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (std::uint32_t tick = 0; tick < TICKS; ++tick) {
      const std::uint32_t half = tick >> 1;
      for (auto& m : markers.markers)
        if (!m.closed && !m.street && (half + m.phase) % 16 == 0) m.tick(w, notes, markers.whole_squads);
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(s / TICKS);
  }
  state.SetLabel("32 markers of 4, a tick, goal under 5 us");
}

BENCHMARK(BM_BombKills20)->UseManualTime()->Unit(benchmark::kMillisecond);
// A fixed count of runs: the time reported is per tick, so letting the
// library pick the count would run each of the 2,048-tick rounds for minutes.
BENCHMARK(BM_MarkerPassStreetWeek)->UseManualTime()->Iterations(50)->Unit(benchmark::kMicrosecond);

}  // namespace
