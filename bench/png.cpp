// PNG encoding of a 1920 x 1080 frame (stored deflate blocks).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "peer_files.hpp"
#include "platform/png.hpp"

namespace {

constexpr std::uint32_t W = 1920, H = 1080;

std::vector<std::uint32_t> frame() {
  std::vector<std::uint32_t> px(std::size_t{W} * H);
  std::uint32_t v = 12345;
  for (auto& p : px) p = v = v * 1103515245u + 12345u;
  return px;
}

// With TOLVANE_BENCH_FRAMES naming a folder, the frame is written there as
// raw 32-bit pixels (bench/vs_ffmpeg.py feeds it to ffmpeg's PNG encoder).
[[maybe_unused]] const bool FRAME_WRITTEN = bench::write_for_peers("png_1920x1080.bgra", frame);

void encode_1080p(benchmark::State& state) {
  const auto px = frame();
  std::size_t bytes = 0;
  for (auto _ : state) {
    const auto file = platform::png::encode(px, W, H);
    bytes = file.size();
    benchmark::DoNotOptimize(file.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

}  // namespace

BENCHMARK(encode_1080p)->Name("png/encode/1920x1080")->Unit(benchmark::kMillisecond);
