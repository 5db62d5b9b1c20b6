// Loading the standard saved game (4 gangs, 40 x 32 blocks): the world from
// parsed records, and the whole way from the file's bytes with the parse
// timed on its own beside it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "formats/save/save.hpp"
#include "sim/world/world.hpp"
#include "synth/save.hpp"
#include "sim/lifecycle/load.hpp"

namespace {

const synth::SaveSpec STANDARD{4, 40, 32, true, 3};

const std::vector<std::uint8_t>& standard_file() {
  static const auto file = [] {
    auto b = synth::save_bytes(STANDARD);
    if (!b) {
      std::fprintf(stderr, "%s\n", b.error().display().c_str());
      std::abort();
    }
    return *b;
  }();
  return file;
}

void BM_WorldFromRecords(benchmark::State& state) {
  auto parsed = formats::save::parse(standard_file());
  if (!parsed) {
    state.SkipWithError(parsed.error().display().c_str());
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    formats::save::Save copy = *parsed;
    state.ResumeTiming();
    auto w = sim::lifecycle::from_save(std::move(copy), {});
    if (!w) state.SkipWithError(w.error().display().c_str());
    state.PauseTiming();
    w = formats::Result<sim::world::World>();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_WorldFromRecords)->Unit(benchmark::kMillisecond);

// File bytes to a world; `parse_ms` is the parse's share per load.
void BM_WorldFromFile(benchmark::State& state) {
  const auto& file = standard_file();
  double parse_s = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    auto s = formats::save::parse(file);
    parse_s += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!s) {
      state.SkipWithError(s.error().display().c_str());
      break;
    }
    auto w = sim::lifecycle::from_save(std::move(*s), {});
    if (!w) state.SkipWithError(w.error().display().c_str());
    state.PauseTiming();
    w = formats::Result<sim::world::World>();
    state.ResumeTiming();
  }
  if (state.iterations() > 0) state.counters["parse_ms"] = 1000 * parse_s / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WorldFromFile)->Unit(benchmark::kMillisecond);

}  // namespace
