// The street scan on a 40 x 32 block city with 5,000 objects: a Full
// rebuild, a Shift by one tile and an Idle frame.
#include <benchmark/benchmark.h>

#include <random>

#include "game/audio/ambient/fixture.hpp"
#include "game/audio/ambient/scan.hpp"

namespace {

using namespace game::audio::ambient;
using namespace ambient_fx;

struct City {
  sim::world::World w = world(40, 32);
  std::vector<formats::sound::Sample> b = bank();
  Scan s;
  Playing playing;
  IsPlaying never = [](std::uint64_t) { return false; };
  City() {
    std::mt19937 rng(7);
    for (int i = 0; i < 5000; ++i)
      person(w, static_cast<std::int16_t>(rng() % 200), static_cast<std::int16_t>(rng() % 160),
             static_cast<std::uint8_t>(16 + rng() % 19), static_cast<std::uint8_t>(rng() % 16),
             static_cast<std::uint8_t>(rng() % 12), static_cast<std::uint8_t>(rng() % 8));
    for (std::int32_t y = 0; y < 160; y += 4)
      for (std::int32_t x = 0; x < 200; x += 4) tile(w, x, y).body = formats::save::city::body::Kind0{41};
  }
  void frame(std::int32_t t, std::uint64_t now) { scan(w, ear_at(t), b, 16, s, now, playing, never); }
};

void BM_StreetScan(benchmark::State& state) {
  City c;
  c.frame(80, 0);
  std::uint64_t now = 0;
  std::int32_t t = 80;
  for (auto _ : state) {
    now += 30;
    switch (state.range(0)) {
      case 0:  // Full
        c.s.last_tile.reset();
        break;
      case 1:  // Shift: one tile back and forth
        t = t == 80 ? 81 : 80;
        break;
      default:  // Idle
        c.s.settle = 0;
        break;
    }
    c.frame(t, now);
  }
}
BENCHMARK(BM_StreetScan)->Arg(0)->Arg(1)->Arg(2)->ArgNames({"mode"})->Unit(benchmark::kMicrosecond);

}  // namespace
