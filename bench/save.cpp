// Reading a standard saved game (4 gangs, 40 x 32 blocks) and freeing it, and
// reading, freeing and writing a large Fan-layout one (8 gangs, 100 x 100
// blocks). The reads include freeing what they read; the file reads start
// from the file on disk, as loading a game does.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "formats/game_dir.hpp"
#include "formats/save/save.hpp"
#include "formats/save/write.hpp"
#include "support/scoped.hpp"
#include "synth/save.hpp"

namespace {

std::vector<std::uint8_t> file_of(const synth::SaveSpec& spec) {
  // There is no way to report an error from here, so a spec that cannot be made ends the program
  // with the message on stderr.
  auto b = synth::save_bytes(spec);
  if (!b) {
    std::fprintf(stderr, "%s\n", b.error().display().c_str());
    std::abort();
  }
  return *b;
}

const std::vector<std::uint8_t>& large_file() {
  // Made on first use and kept. The benchmarks fetch it before their loops, so making the file
  // stays out of the timing, and reading, freeing and writing work on the same bytes.
  static const auto file = file_of({8, 100, 100, true, 9});
  return file;
}

const std::vector<std::uint8_t>& standard_file() {
  static const auto file = file_of({4, 40, 32, true, 3});
  return file;
}

void BM_ReadStandard(benchmark::State& state) {
  const auto& file = standard_file();
  for (auto _ : state) {
    // The result is local to the loop body, so its destructor runs inside the timed span.
    auto s = formats::save::parse(file);
    if (!s) state.SkipWithError(s.error().display().c_str());
    benchmark::DoNotOptimize(s);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
  state.counters["file_kb"] = static_cast<double>(file.size()) / 1024;
}
BENCHMARK(BM_ReadStandard)->Unit(benchmark::kMillisecond);

// The file's bytes read from disk and parsed; `read_ms` is the read's share.
template <class Parse>
void read_from_disk(benchmark::State& state, const std::vector<std::uint8_t>& file, Parse parse) {
  // Declared ahead of the loop and kept to the end of the function, since the passes read the file
  // from this directory.
  test_support::TempDir dir;
  // Written once, just before the loop, so the reads are usually served from the system's file
  // cache and not from the device itself.
  const auto path = dir.write("Save.011", file);
  double read_s = 0;
  for (auto _ : state) {
    // This clock runs beside the benchmark's own and does not stop it: the reported time still
    // covers reading, parsing and freeing, and read_ms tells how much of that was reading.
    const auto start = std::chrono::steady_clock::now();
    auto bytes = formats::read_file(path, formats::FileKind::save);
    read_s += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!bytes) return state.SkipWithError(bytes.error().display().c_str());
    // The parser is a template parameter because the two callers get different result types: a
    // save alone from parse, a save paired with its extra payload from parse_fan.
    auto s = parse(*bytes);
    if (!s) return state.SkipWithError(s.error().display().c_str());
    benchmark::DoNotOptimize(s);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
  // Mean read time in milliseconds: 0.5 s summed over 100 passes gives 1000 * 0.5 / 100 = 5. The
  // test avoids a division by zero when no pass was counted.
  if (state.iterations() > 0) state.counters["read_ms"] = 1000 * read_s / static_cast<double>(state.iterations());
}

void BM_ReadStandardFile(benchmark::State& state) {
  read_from_disk(state, standard_file(), [](const auto& b) { return formats::save::parse(b); });
}
BENCHMARK(BM_ReadStandardFile)->Unit(benchmark::kMillisecond);

void BM_ReadLargeFanFile(benchmark::State& state) {
  read_from_disk(state, large_file(), [](const auto& b) { return formats::save::parse_fan(b); });
}
BENCHMARK(BM_ReadLargeFanFile)->Unit(benchmark::kMillisecond);

// Freeing a parsed standard save, timed alone.
void BM_FreeStandard(benchmark::State& state) {
  const auto& file = standard_file();
  for (auto _ : state) {
    // Parsing is setup here and must stay outside the timing, or it would be counted as freeing.
    // Pausing and resuming has a small cost of its own, which matters more the shorter the timed
    // part is.
    state.PauseTiming();
    auto s = formats::save::parse(file);
    if (!s) state.SkipWithError(s.error().display().c_str());
    state.ResumeTiming();
    // Assigning a default-made result is what drops the parsed save inside the timed span. Making
    // that empty result, and destroying it at the end of the pass, is timed as well.
    s = formats::Result<formats::save::Save>();
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_FreeStandard)->Unit(benchmark::kMillisecond);

void BM_ReadLargeFan(benchmark::State& state) {
  const auto& file = large_file();
  for (auto _ : state) {
    auto s = formats::save::parse_fan(file);
    benchmark::DoNotOptimize(s);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_ReadLargeFan)->Unit(benchmark::kMillisecond);

// Freeing a parsed large save, timed alone (the read above includes it).
void BM_FreeLargeFan(benchmark::State& state) {
  const auto& file = large_file();
  for (auto _ : state) {
    state.PauseTiming();
    auto s = formats::save::parse_fan(file);
    if (!s) state.SkipWithError(s.error().display().c_str());
    state.ResumeTiming();
    // The same as for the standard save, but the type must be the pair that parse_fan returns, so
    // the payload is dropped along with the save.
    s = formats::Result<std::pair<formats::save::Save, formats::save::ExtPayload>>();
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_FreeLargeFan)->Unit(benchmark::kMillisecond);

void BM_WriteLargeFan(benchmark::State& state) {
  // Parsed once, untimed. Both halves are kept because save_file takes the save and the extra
  // payload.
  auto s = formats::save::parse_fan(large_file());
  if (!s) {
    state.SkipWithError(s.error().display().c_str());
    return;
  }
  for (auto _ : state) {
    // The output is built anew in each pass, so allocating and freeing it count towards the write.
    auto out = formats::save::write::save_file(s->first, s->second);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_WriteLargeFan)->Unit(benchmark::kMillisecond);

}  // namespace
