// The computer gangs' money and property steps on their synthetic cities:
// the facts filter over every block of 80 x 64 with the cache cold (goal:
// under 20 ms) and warm (under 1 ms), the set-up of an illegal business for
// one gang of 40 x 32 (under 5 ms), the free legal businesses listed on
// 80 x 64 (under 3 ms) and the wages of a gang of 60 people (under 0.2 ms).
#include <benchmark/benchmark.h>

#include <vector>

#include "computer_city.hpp"
#include "formats/save/objects/gang.hpp"
#include "sim/ai/assets.hpp"
#include "sim/ai/gang_intel.hpp"
#include "sim/ai/handlers.hpp"
#include "sim/ai/places.hpp"
#include "sim/ai/property.hpp"
#include "sim/ai/tree_turn.hpp"
#include "sim/lifecycle/load.hpp"
#include "sim/world/world.hpp"
#include "synth/cities.hpp"

namespace {

namespace p = formats::save::objects::person;
using sim::world::object::Class;
using sim::world::object::ObjData;
using sim::world::object::ObjId;

sim::world::World city(synth::CitySize size) { return bench::computer_city(size); }

// Slot 2's gang grown to 60 people in its "hoods_a", each asking a little more
// than he was paid, with a large allowance.
sim::world::World sixty() {
  sim::world::World w = city(synth::CitySize::S40x32);
  const ObjId gang = w.gang_slots[2].gang;
  std::size_t people = w.obj(gang).child_list("hoods_a").size() + w.obj(gang).child_list("t1c").size();
  for (std::uint32_t k = 0; people < 60; ++k, ++people) {
    p::Hood h;
    h.base.base.base.base.game_id = 900000 + k;
    h.base.base.base.base.base.kind = 29;
    h.base.flags = 2;
    h.base.wage_demanded = static_cast<std::uint16_t>(100 + k);
    h.skills.fill(40);
    w.add_object(Class::Hood, ObjData(h), sim::world::object::Owner{gang, "hoods_a"});
  }
  w.obj_mut(gang).data.get<Class::Gang>()->allowance = 1u << 30;
  w.reindex();
  return w;
}

// One world throughout (a copy would share its records until the first
// write); every member's pay is reset outside the timing.
void BM_Wages60(benchmark::State& state) {
  sim::world::World w = sixty();
  const ObjId gang = w.gang_slots[2].gang;
  const auto members = std::vector<ObjId>(w.obj(gang).child_list("hoods_a").begin(),
                                          w.obj(gang).child_list("hoods_a").end());
  for (auto _ : state) {
    state.PauseTiming();
    for (const ObjId m : members)
      if (auto* b = w.obj_mut(m).data.part<p::HoodBase>()) b->wage_paid = 0;
    state.ResumeTiming();
    sim::ai::assets::wages_world(w, 2);
    benchmark::DoNotOptimize(w.gang_slots[2].gang);
  }
}
BENCHMARK(BM_Wages60)->Unit(benchmark::kMicrosecond);

// Every block's centre of 80 x 64 as a place of slot 2.
std::vector<sim::ai::places::Place> every_block(const sim::world::World& w) {
  std::vector<sim::ai::places::Place> out;
  for (std::int32_t by = 0; by < static_cast<std::int32_t>(w.city_height()); ++by)
    for (std::int32_t bx = 0; bx < static_cast<std::int32_t>(w.city_width()); ++bx)
      out.push_back({sim::ai::places::pack(5 * bx + 2, 5 * by + 2), 0, 0});
  return out;
}

void filter_every_block(benchmark::State& state, bool warm) {
  sim::world::World w = city(synth::CitySize::S80x64);
  const auto all = every_block(w);
  sim::ai::places::FactsReset reset;
  if (warm) {
    auto list = all;
    sim::ai::places::filter_places(w, 2, list, 1);
  }
  for (auto _ : state) {
    state.PauseTiming();
    auto list = all;
    if (!warm) sim::ai::places::facts().reset();
    state.ResumeTiming();
    sim::ai::places::filter_places(w, 2, list, 1);
    benchmark::DoNotOptimize(list.data());
  }
  state.counters["places"] = static_cast<double>(all.size());
}
void BM_FilterPlacesCold(benchmark::State& state) { filter_every_block(state, false); }
void BM_FilterPlacesWarm(benchmark::State& state) { filter_every_block(state, true); }
BENCHMARK(BM_FilterPlacesCold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterPlacesWarm)->Unit(benchmark::kMillisecond);

// The set-up goal of slot 2 on a fresh copy of the city each time, its
// turn context made outside the timing.
void BM_SetUpIllegal(benchmark::State& state) {
  const sim::world::World w = city(synth::CitySize::S40x32);
  for (auto _ : state) {
    state.PauseTiming();
    sim::world::World copy = w;
    sim::ai::handlers::WorldHandlers ctx(copy, 2, sim::ai::gang_intel::intel_update_world(copy, 2),
                                         sim::ai::tree_turn::tile_marks(copy), {});
    sim::ai::goal_tree::GoalTree tree;
    sim::ai::goal_tree::GoalNode node = tree.new_node(6);
    sim::ai::handlers::Six six(ctx, 0, 0, false);
    state.ResumeTiming();
    benchmark::DoNotOptimize(sim::ai::property::set_up_illegal(tree, node, six));
  }
}
BENCHMARK(BM_SetUpIllegal)->Unit(benchmark::kMillisecond);

// Every free legal business within reach of slot 2's blocks on 80 x 64.
void BM_FreeLegalScan(benchmark::State& state) {
  const sim::world::World w = city(synth::CitySize::S80x64);
  std::size_t found = 0;
  for (auto _ : state) {
    sim::ai::places::WorldScan scan(w, 2);
    const auto list = sim::ai::property::free_legal_scan(scan, false, false);
    found = list.size();
    benchmark::DoNotOptimize(list.data());
  }
  state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_FreeLegalScan)->Unit(benchmark::kMillisecond);

}  // namespace
