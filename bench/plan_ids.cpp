// The plan-id counter read and set, as every filed plan does, in the
// computer gangs' city of 40 x 32 blocks after 4,000 lieutenants have come
// and gone (a hundred weeks of promotions): the dead lieutenants are never
// saved and are not written. Goal: under 10 us (a bit test a dead slot;
// writing every copy took over 100 us).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "computer_city.hpp"
#include "sim/gangs/remove_object.hpp"
#include "sim/plans/store.hpp"
#include "sim/world/world.hpp"

namespace {

void plan_ids(benchmark::State& state, std::uint32_t dead) {
  sim::world::World w = bench::computer_city(synth::CitySize::S40x32);
  const auto lts = w.objects.t1f_indices();
  if (lts.empty()) return state.SkipWithError("no lieutenant");
  const auto model = w.obj(lts.front()).data;
  for (std::uint32_t i = 0; i < dead; ++i)
    sim::gangs::remove_object(w, w.add_object(sim::world::object::Class::Lieutenant, model));
  for (auto _ : state) {
    const std::int32_t id = sim::plans::store::next_plan_id(w).value_or(0);
    sim::plans::store::set_next_plan_id(w, id + 1);
    benchmark::DoNotOptimize(id);
  }
}

void BM_PlanIdNoDeadLieutenants(benchmark::State& state) { plan_ids(state, 0); }
void BM_PlanId4000DeadLieutenants(benchmark::State& state) { plan_ids(state, 4000); }
BENCHMARK(BM_PlanIdNoDeadLieutenants)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlanId4000DeadLieutenants)->Unit(benchmark::kMicrosecond);

}  // namespace
