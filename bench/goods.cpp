// The tick's deliveries phase: 8 gang slots with 100 loads each, half of
// them arriving at a destination that swallows the load (the truck is
// freed), half on trucks whose slot is dead (skipped). Goal: under 10 us a
// tick for all slots. And the weekly ledger recalculation of the 8 gangs
// of the full 80 x 64 synthetic city, dispatch included. Goal: under 2 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "sim/economy/goods_delivery.hpp"
#include "sim/economy/goods_ledger.hpp"
#include "sim/support/save_world.hpp"
#include "sim/support/city_fx.hpp"
#include "sim/people/tick_state.hpp"
#include "sim/world/world.hpp"
#include "sim/world/world_fx.hpp"
#include "synth/save.hpp"

namespace {

namespace gd = sim::economy::goods_delivery;
using sim::world::object::Class;
using sim::world::object::ObjId;

constexpr std::size_t SLOTS = 8, LOADS = 100;

struct Fx {
  sim::world::World w = city_fx::city_of(4, 4, 4, formats::save::city::body::Kind4{});
  std::vector<std::vector<sim::world::Delivery>> lists;
  Fx() {
    std::vector<sim::world::object::Object> objects;
    for (std::size_t i = 0; i < SLOTS * LOADS; ++i) {
      auto o = world_fx::obj(Class::Truck, static_cast<std::uint32_t>(i + 1));
      o.data.vehicle()->waypoints.resize(1);
      o.data.vehicle()->waypoints[0].head.kind = 3;
      objects.push_back(std::move(o));
    }
    w.objects = sim::world::object_store::ObjectStore(std::move(objects));
    w.gang_slots.resize(SLOTS);
    for (std::size_t s = 0; s < SLOTS; ++s) {
      w.gang_slots[s].stats.assign(26, 0);
      auto& d = w.gang_slots[s].deliveries;
      for (std::size_t i = 0; i < LOADS; ++i) {
        const auto id = static_cast<ObjId>(s * LOADS + i);
        if (i % 2) w.dead.insert(id);
        d.push_back(sim::world::Delivery{id, {1, 1, static_cast<std::uint16_t>(i % 20), 7}, 0, 10});
      }
      lists.push_back(d);
    }
  }
  void reset() {
    for (std::size_t s = 0; s < SLOTS; ++s) w.gang_slots[s].deliveries = lists[s];
    for (ObjId id : w.lists.rows[13]) {
      auto& route = w.obj_mut(id).data.vehicle()->waypoints;
      route.resize(1);
      route[0].head.kind = 3;
    }
    w.lists.rows[13].clear();
  }
};

void BM_TickDeliveries(benchmark::State& state) {
  Fx fx;
  auto tick = sim::people::TickState::make(fx.w);
  for (auto _ : state) {
    state.PauseTiming();
    fx.reset();
    state.ResumeTiming();
    for (std::size_t s = 0; s < SLOTS; ++s) benchmark::DoNotOptimize(gd::tick_deliveries(fx.w, tick, s));
  }
}
BENCHMARK(BM_TickDeliveries)->Unit(benchmark::kMicrosecond);

void BM_RecalcEightGangs(benchmark::State& state) {
  auto save = synth::make_save({8, 80, 64, true, 7});
  if (!save) std::abort();
  const sim::world::World base = save_world::world_of_save(*save);
  for (auto _ : state) {
    state.PauseTiming();
    sim::world::World w = base;
    state.ResumeTiming();
    for (std::size_t s = 0; s < std::min<std::size_t>(w.gang_slots.size(), 8); ++s) {
      for (auto& c : w.gang_slots[s].stats) c = 0;
      benchmark::DoNotOptimize(sim::economy::goods_ledger::recalc(w, s));
    }
    state.PauseTiming();
    w = sim::world::World{};
    state.ResumeTiming();
  }
}
// A fixed count: each round copies the whole city outside the timing, so the
// library's own count (100,000 at a few us) would take minutes.
BENCHMARK(BM_RecalcEightGangs)->Unit(benchmark::kMicrosecond)->Iterations(1000);

}  // namespace
