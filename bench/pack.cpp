// Throughput of unpacking and packing on 4 MiB of save-like data: runs of
// repeated bytes (empty map cells, zeroed fields) mixed with varied bytes.
// Goal: unpacking into fresh buffers (BM_unpack) and with its buffers kept
// (BM_unpack_kept) at least as fast as zstd -1 decompressing the same data
// (bench/vs_ffmpeg.py runs both side by side).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "formats/pack.hpp"
#include "formats/pack_write.hpp"
#include "peer_files.hpp"
#include "synth/save.hpp"

namespace {

std::vector<std::uint8_t> save_like(std::size_t n) {
  std::mt19937 rng(7);
  std::vector<std::uint8_t> out;
  out.reserve(n);
  while (out.size() < n) {
    std::size_t len = 1 + rng() % 64;
    if (rng() % 3 == 0) {
      // A run: mostly zeros, sometimes a small value.
      auto v = static_cast<std::uint8_t>(rng() % 4 == 0 ? rng() % 16 : 0);
      out.insert(out.end(), len * 4, v);
    } else {
      // Varied bytes, skewed towards small values.
      for (std::size_t i = 0; i < len; ++i) {
        std::uint32_t r = rng();
        out.push_back(static_cast<std::uint8_t>(r % 8 == 0 ? r >> 24 : (r >> 8) % 40));
      }
    }
  }
  out.resize(n);
  return out;
}

const std::vector<std::uint8_t>& data() {
  static const std::vector<std::uint8_t> d = save_like(std::size_t{4} << 20);
  return d;
}

// With TOLVANE_BENCH_FRAMES naming a folder, the data is written there for
// bench/vs_ffmpeg.py, which times zlib's inflate on it beside these figures.
[[maybe_unused]] const bool DATA_WRITTEN =
    bench::write_for_peers("pack_save_like.bin", [] { return data(); });

void BM_unpack(benchmark::State& state) {
  auto packed = formats::pack_write::pack(data());
  if (!packed) std::abort();
  for (auto _ : state) {
    auto out = formats::pack::unpack(*packed);
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data().size()));
  state.counters["ratio"] = static_cast<double>(packed->size()) / static_cast<double>(data().size());
}
BENCHMARK(BM_unpack)->Unit(benchmark::kMillisecond);

// The same with one Unpacker, whose buffers are kept from call to call.
void BM_unpack_kept(benchmark::State& state) {
  auto packed = formats::pack_write::pack(data());
  if (!packed) std::abort();
  formats::pack::Unpacker unpacker;
  for (auto _ : state) {
    auto out = unpacker.unpack(*packed);
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data().size()));
}
BENCHMARK(BM_unpack_kept)->Unit(benchmark::kMillisecond);

// The packed bytes of a saved game, as the save reader unpacks them, with
// its buffers kept: a standard one (4 gangs, 40 x 32 blocks) and a large one
// (8 gangs, 100 x 100 blocks).
void BM_unpack_save(benchmark::State& state) {
  auto file = state.range(0) ? synth::save_bytes({8, 100, 100, true, 9}) : synth::save_bytes({4, 40, 32, true, 3});
  if (!file) std::abort();
  formats::pack::Unpacker unpacker;
  std::size_t size = 0;
  for (auto _ : state) {
    auto out = unpacker.unpack(*file);
    if (!out) std::abort();
    size = out->size();
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
  state.counters["packed_kb"] = static_cast<double>(file->size()) / 1024;
}
BENCHMARK(BM_unpack_save)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Save-like data of a given size, its buffers kept: around the size from
// which both layers run at once.
void BM_unpack_kept_sized(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  auto packed = formats::pack_write::pack(save_like(n));
  if (!packed) std::abort();
  formats::pack::Unpacker unpacker;
  for (auto _ : state) {
    auto out = unpacker.unpack(*packed);
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * n));
  state.counters["packed_kb"] = static_cast<double>(packed->size()) / 1024;
}
BENCHMARK(BM_unpack_kept_sized)->RangeMultiplier(2)->Range(256 << 10, 8 << 20)->Unit(benchmark::kMicrosecond);

void BM_pack(benchmark::State& state) {
  for (auto _ : state) {
    auto out = formats::pack_write::pack(data());
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data().size()));
}
BENCHMARK(BM_pack)->Unit(benchmark::kMillisecond);

}  // namespace
