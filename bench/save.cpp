// Reading and writing a large Fan-layout saved game (8 gangs, 100 x 100 blocks).
#include <benchmark/benchmark.h>

#include <cstdio>

#include "formats/save/save.hpp"
#include "formats/save/write.hpp"
#include "synth/save.hpp"

namespace {

const std::vector<std::uint8_t>& large_file() {
  static const auto file = [] {
    auto b = synth::save_bytes({8, 100, 100, true, 9});
    if (!b) {
      std::fprintf(stderr, "%s\n", b.error().display().c_str());
      std::abort();
    }
    return *b;
  }();
  return file;
}

void BM_ReadLargeFan(benchmark::State& state) {
  const auto& file = large_file();
  for (auto _ : state) {
    auto s = formats::save::parse_fan(file);
    benchmark::DoNotOptimize(s);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_ReadLargeFan)->Unit(benchmark::kMillisecond);

void BM_WriteLargeFan(benchmark::State& state) {
  auto s = formats::save::parse_fan(large_file());
  if (!s) {
    state.SkipWithError(s.error().display().c_str());
    return;
  }
  for (auto _ : state) {
    auto out = formats::save::write::save_file(s->first, s->second);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_WriteLargeFan)->Unit(benchmark::kMillisecond);

}  // namespace
