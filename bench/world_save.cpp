// Writing the standard saved game (4 gangs, 40 x 32 blocks) back: the world
// as saved records, and the records packed into a file with the writer's
// share reported on its own.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "formats/save/save.hpp"
#include "formats/save/write.hpp"
#include "sim/lifecycle/save_out.hpp"
#include "sim/world/world.hpp"
#include "synth/save.hpp"
#include "sim/lifecycle/load.hpp"

namespace {

const synth::SaveSpec STANDARD{4, 40, 32, true, 3};

struct Loaded {
  sim::world::World world;
  std::vector<formats::chunks::Chunk> raw;
};

const Loaded& standard_world() {
  static const Loaded loaded = [] {
    auto s = synth::make_save(STANDARD);
    if (!s) {
      std::fprintf(stderr, "%s\n", s.error().display().c_str());
      std::abort();
    }
    auto raw = s->raw;
    auto w = sim::lifecycle::from_save(std::move(*s), {});
    if (!w) {
      std::fprintf(stderr, "%s\n", w.error().display().c_str());
      std::abort();
    }
    return Loaded{std::move(*w), std::move(raw)};
  }();
  return loaded;
}

void BM_WorldToSave(benchmark::State& state) {
  const auto& l = standard_world();
  for (auto _ : state) {
    auto s = sim::lifecycle::save_out::to_save(l.world, l.raw);
    benchmark::DoNotOptimize(s);
    state.PauseTiming();
    s = formats::save::Save{};
    state.ResumeTiming();
  }
}
BENCHMARK(BM_WorldToSave)->Unit(benchmark::kMillisecond);

// The world to file bytes; `write_ms` is the writer's share per save.
void BM_WorldToFile(benchmark::State& state) {
  const auto& l = standard_world();
  double write_s = 0;
  for (auto _ : state) {
    auto s = sim::lifecycle::save_out::to_save(l.world, l.raw);
    const auto start = std::chrono::steady_clock::now();
    auto bytes = formats::save::write::save_file(s, std::nullopt);
    write_s += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!bytes) {
      state.SkipWithError(bytes.error().display().c_str());
      break;
    }
    benchmark::DoNotOptimize(bytes);
  }
  if (state.iterations() > 0) state.counters["write_ms"] = 1000 * write_s / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WorldToFile)->Unit(benchmark::kMillisecond);

}  // namespace
