// The computer gangs' weekly turn on their synthetic cities: one gang's
// eleven phases on ai-40x32 (goal: under 10 ms median) and all six computer
// gangs of ai-80x64 (under 80 ms); the intelligence update on 80 x 64 (under
// 3 ms), the manning of 20 groups from 60 hoods (under 50 us) and the store
// of a 300-node goal tree with 52 weeks of serial links (under 1 ms).
#include <benchmark/benchmark.h>

#include <vector>

#include "computer_city.hpp"
#include "sim/ai/gang_ai_turn.hpp"
#include "sim/ai/gang_intel.hpp"
#include "sim/ai/hire.hpp"
#include "sim/ai/jobs.hpp"
#include "sim/ai/tree_turn.hpp"
#include "sim/lifecycle/load.hpp"
#include "sim/world/world.hpp"
#include "synth/cities.hpp"

namespace {

sim::world::World city(synth::CitySize size) { return bench::computer_city(size); }

void turns(benchmark::State& state, synth::CitySize size, std::uint32_t first, std::uint32_t last) {
  const sim::world::World base = city(size);
  for (auto _ : state) {
    state.PauseTiming();
    sim::world::World w = base;
    state.ResumeTiming();
    for (std::uint32_t slot = first; slot <= last; ++slot)
      for (std::uint32_t phase = 1; phase <= 11; ++phase)
        benchmark::DoNotOptimize(sim::ai::gang_ai_turn::ai_turn_phase(w, slot, phase, {}));
    (void)sim::ai::gang_ai_turn::take_plan_reports();
  }
}

void BM_AiTurnOneGang40x32(benchmark::State& state) { turns(state, synth::CitySize::S40x32, 2, 2); }
void BM_AiTurnSixGangs80x64(benchmark::State& state) { turns(state, synth::CitySize::S80x64, 2, 7); }
BENCHMARK(BM_AiTurnOneGang40x32)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_AiTurnSixGangs80x64)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_IntelUpdate80x64(benchmark::State& state) {
  const sim::world::World w = city(synth::CitySize::S80x64);
  for (auto _ : state) benchmark::DoNotOptimize(sim::ai::gang_intel::intel_update_world(w, 2));
}
BENCHMARK(BM_IntelUpdate80x64)->Unit(benchmark::kMillisecond);

void BM_AllocateMen60x20(benchmark::State& state) {
  std::vector<sim::ai::hire::HoodView> views(60);
  for (std::size_t i = 0; i < views.size(); ++i) {
    views[i].busy = i % 7 == 0;
    views[i].intelligence = static_cast<std::uint8_t>(30 + i * 13 % 60);
    for (std::size_t k = 0; k < 10; ++k) views[i].skills[k] = static_cast<std::uint8_t>((i * 7 + k * 11) % 90);
  }
  std::vector<sim::ai::jobs::JobNeed> needs(20);
  for (std::size_t j = 0; j < needs.size(); ++j)
    needs[j] = {static_cast<std::int16_t>(1 + j % 6), static_cast<std::int16_t>(1 + j % 3),
                static_cast<std::uint16_t>(j * 37 % 1024)};
  for (auto _ : state) {
    auto n = needs;
    benchmark::DoNotOptimize(sim::ai::jobs::allocate_men(n, views));
  }
}
BENCHMARK(BM_AllocateMen60x20)->Unit(benchmark::kMicrosecond);

void BM_StoreGoalTree300(benchmark::State& state) {
  sim::world::World base = city(synth::CitySize::S40x32);
  namespace tt = sim::ai::tree_turn;
  // 300 nodes: a root, 19 children of 15 children each.
  sim::ai::goal_tree::GoalTree tree;
  tree.set_root(49);
  for (int c = 0; c < 19; ++c) {
    auto child = tree.new_node(2);
    for (int g = 0; g < 15; ++g) child.children.push_back(tree.new_node(2));
    tree.root->children.push_back(std::move(child));
  }
  tt::store_goal_tree(base, 2, tree);
  // 52 weeks of two serial links a node.
  auto& links = base.obj_mut(base.gang_slots[2].gang).links;
  for (std::uint32_t week = 0; week < 52; ++week)
    for (std::uint32_t n = 0; n < 300; ++n)
      for (std::uint32_t k = 0; k < 2; ++k)
        links.push_back(sim::world::object::Link{tt::SERIAL_LINK, {n, 2 * week + k, 0},
                                                 sim::world::object::Unresolved{week, sim::world::object::Lookup::Ignored}});
  for (auto _ : state) {
    state.PauseTiming();
    sim::world::World w = base;
    auto t = tt::goal_tree(w, 2);
    state.ResumeTiming();
    tt::store_goal_tree(w, 2, t);
    benchmark::DoNotOptimize(w.obj(w.gang_slots[2].gang).links.size());
  }
}
BENCHMARK(BM_StoreGoalTree300)->Unit(benchmark::kMillisecond);

}  // namespace
