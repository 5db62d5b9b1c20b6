// One second of output (22050 stereo frames, 44 buffers of 512 frames) with
// 16 voices at mixed rates and gains. Goal: under 0.25 ms in Release.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/audio/mixer.hpp"

namespace {

using namespace platform::audio;

void BM_MixOneSecond16Voices(benchmark::State& state) {
  const std::uint32_t rates[] = {22'050, 11'025, 44'100, 8'000};
  std::vector<Pcm> pcms;
  for (int k = 0; k < 16; ++k) {
    std::vector<std::int16_t> v(30'000);
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = static_cast<std::int16_t>(8000 * std::sin(0.01 * (k + 1) * i));
    pcms.push_back(Pcm::from_values(std::move(v), rates[k % 4]));
  }
  std::vector<std::int16_t> buf(1024);
  for (auto _ : state) {
    Mixer m;
    for (int k = 0; k < 16; ++k) m.play(pcms[k], -100 * k, 600 * (k - 8), true);
    for (int b = 0; b < 44; ++b) {
      m.mix(buf);
      benchmark::DoNotOptimize(buf.data());
    }
  }
}
BENCHMARK(BM_MixOneSecond16Voices)->Unit(benchmark::kMicrosecond);

}  // namespace
