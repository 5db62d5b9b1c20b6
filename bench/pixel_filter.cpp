// Pixel-art filter on 640 x 480 frames at x2 and x3: every row changed, and
// one changed row (the common case of a mostly still screen).
//
// bench/vs_ffmpeg.py runs ffmpeg's xbr filter on the same frames beside these
// figures and prints the ratios.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "busy.hpp"
#include "peer_files.hpp"
#include "platform/pixel_filter.hpp"

namespace {

constexpr std::size_t W = 640, H = 480;

// A screen-like frame: diamond tiles in a few colours, diagonal streets and
// flat panels, shifted by `phase` so that consecutive frames differ everywhere.
std::vector<std::uint32_t> frame(unsigned phase) {
  static constexpr std::uint32_t COLOURS[] = {0x3A5F2B, 0x6B8E23, 0x808080, 0x5A5A5A,
                                              0xC8B48C, 0x2B3A5F, 0xE0E0E0, 0x101010};
  std::vector<std::uint32_t> px(W * H);
  for (std::size_t y = 0; y < H; ++y) {
    for (std::size_t x = 0; x < W; ++x) {
      const std::size_t u = (x + 2 * y + phase) / 32, v = (x + 2 * (H - y) + phase) / 32;
      std::uint32_t c = COLOURS[(u * 7 + v * 3) % 8];
      if ((x + 2 * y + phase) % 97 < 3) c = 0xFFD700;          // streets
      if (y > 400 && x < 200) c = 0x303040 + (x / 40) * 0x101010;  // panel
      if ((x * 31 + y * 17 + phase) % 211 == 0) c = 0xFF2020;  // people
      px[y * W + x] = c;
    }
  }
  return px;
}

// With TOLVANE_BENCH_FRAMES naming a folder, the two frames of full_change
// are written there as raw 32-bit pixels (bench/vs_ffmpeg.py feeds them to
// ffmpeg's xbr filter).
[[maybe_unused]] const bool FRAMES_WRITTEN = bench::write_for_peers("pixel_filter_640x480.bgra", [] {
  auto both = frame(0);
  const auto second = frame(5);
  both.insert(both.end(), second.begin(), second.end());
  return both;
});

void full_change(benchmark::State& state) {
  const std::size_t scale = static_cast<std::size_t>(state.range(0));
  const auto a = frame(0), b = frame(5);
  platform::pixel_filter::PixelFilter filter;
  filter.threads = static_cast<std::size_t>(state.range(1));
  bool odd = false;
  for (auto _ : state) {
    benchmark::DoNotOptimize(filter.run(odd ? b : a, W, H, scale).data());
    odd = !odd;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The same with every processor kept busy by load threads of the benchmark:
// the automatic worker count must not be slower than one thread.
void full_change_busy(benchmark::State& state) {
  const bench::BusyMachine load;
  full_change(state);
  state.counters["load_threads"] = static_cast<double>(load.threads());
}

void one_row(benchmark::State& state) {
  const std::size_t scale = static_cast<std::size_t>(state.range(0));
  auto px = frame(0);
  platform::pixel_filter::PixelFilter filter;
  filter.run(px, W, H, scale);
  std::size_t row = 0;
  for (auto _ : state) {
    px[row * W + 100] ^= 0xFFFFFF;
    benchmark::DoNotOptimize(filter.run(px, W, H, scale).data());
    row = (row + 37) % H;
  }
  state.SetItemsProcessed(state.iterations());
}

void unchanged(benchmark::State& state) {
  const auto px = frame(0);
  platform::pixel_filter::PixelFilter filter;
  filter.run(px, W, H, 2);
  for (auto _ : state) benchmark::DoNotOptimize(filter.run(px, W, H, 2).data());
}

}  // namespace

// Second argument: worker threads, 0 automatic.
BENCHMARK(full_change)->Name("pixel_filter/640x480/full_change")->ArgsProduct({{2, 3}, {0, 1, 2, 4, 8}})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(full_change_busy)->Name("pixel_filter/640x480/full_change_busy")->ArgsProduct({{2}, {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);
BENCHMARK(one_row)->Name("pixel_filter/640x480/one_row")->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(unchanged)->Name("pixel_filter/640x480/unchanged")->Unit(benchmark::kMicrosecond);
