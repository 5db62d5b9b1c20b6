// Decoding speed of 1024 x 768 Smacker frames made of full blocks only (the
// costliest block kind: eight tree values per block).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "formats/smk.hpp"
#include "peer_files.hpp"
#include "synth/smk_encoder.hpp"

namespace {

std::vector<std::uint8_t> video_bytes() {
  synth::smk::Video v;
  v.width = 1024;
  v.height = 768;
  v.full_only = true;
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> colour(0, 199);
  for (int f = 0; f < 4; ++f) {
    synth::smk::FrameIn fr;
    fr.pixels.resize(std::size_t{v.width} * v.height);
    for (auto& p : fr.pixels) p = static_cast<std::uint8_t>(colour(rng));
    if (f == 0) fr.palette = synth::smk::Palette6{};
    v.frames.push_back(fr);
  }
  return synth::smk::encode(v);
}

// With TOLVANE_BENCH_FRAMES naming a folder, the file is written there
// (bench/vs_ffmpeg.py decodes it with ffmpeg).
[[maybe_unused]] const bool FILE_WRITTEN = bench::write_for_peers("smacker_1024x768.smk", video_bytes);

const formats::smk::Smk& video() {
  static const formats::smk::Smk smk = *formats::smk::Smk::parse(video_bytes());
  return smk;
}

void BM_FullBlockFrames(benchmark::State& state) {
  const auto& smk = video();
  auto decoder = smk.decoder();
  std::int64_t frames = 0;
  for (auto _ : state) {
    if (decoder.next >= smk.frame_count) decoder.next = 0;
    auto r = decoder.next_frame();
    if (!r || !*r) {
      state.SkipWithError("decode failed");
      break;
    }
    benchmark::DoNotOptimize(decoder.pixels.data());
    ++frames;
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FullBlockFrames)->Unit(benchmark::kMillisecond);

}  // namespace
