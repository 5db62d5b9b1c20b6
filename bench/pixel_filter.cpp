// Pixel-art filter on 640 x 480 frames at x2 and x3: every row changed, and
// one changed row (the common case of a mostly still screen).
//
// Against ffmpeg's xbr filter (same 640 x 480 frames, x2; measured once by
// hand with `ffmpeg -f rawvideo -pix_fmt bgr0 -s 640x480 -i frames.raw
// -vf xbr=2 -f null -`): see the notes at the end of this file.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "busy.hpp"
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

// Notes
// -----
// ffmpeg's xbr filter at x2 on the same frames (300 frames alternating the
// two frames of full_change, written as raw bgr0), measured by hand on a shared,
// busy 15-thread x86-64 machine with AVX2; best of four runs each, so the
// figures are rough:
//   one thread:  ffmpeg -filter_threads 1 -vf xbr=2   4.1 ms a frame (user time)
//                full_change/2/1                       2.7 ms a frame
//                -> this filter has about 1.5x ffmpeg's throughput
//   all threads: ffmpeg -vf xbr=2                      1.5 ms a frame (wall time)
//                full_change/2/0 (automatic, 8 bands)  0.94 ms a frame
//                -> about 1.6x
// ffmpeg's time includes reading the raw frames; `-vf null` on the same input
// takes 0.1 ms a frame. The one_row case (five rows redrawn) costs about
// 70 us, most of it the row comparison of the whole frame (the unchanged case).
