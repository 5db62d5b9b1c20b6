// A lawyer's police job whose area has no usable street tile: pick_place
// fails after its 100,000 tries. Goal under 1 ms a call on the 40 x 32-block
// city; the 80 x 64 figure is printed beside it.
#include <benchmark/benchmark.h>

#include <vector>

#include "sim/core/rng.hpp"
#include "sim/map/path/street_city.hpp"
#include "sim/orders/lawyer/lawyer_orders.hpp"
#include "sim/world/map.hpp"

namespace {

void BM_PickPlaceFailing(benchmark::State& state) {
  const auto w = static_cast<std::int32_t>(state.range(0)), h = static_cast<std::int32_t>(state.range(1));
  auto map = street_fx::street_city({w, h, -1, {}});
  // Block (1, 1) is the area; none of its tiles can be walked.
  for (std::int32_t y = 5; y < 10; ++y)
    for (std::int32_t x = 5; x < 10; ++x) map.tiles[*map.index(x, y)].flags28 &= static_cast<std::uint8_t>(~1u);
  std::vector<std::uint8_t> bits(static_cast<std::size_t>((w * h + 7) / 8), 0);
  const std::int32_t cell = w + 1;
  bits[static_cast<std::size_t>(cell / 8)] = static_cast<std::uint8_t>(0x80u >> (cell % 8));
  const formats::save::objects::BitGrid grid{static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h),
                                             formats::save::objects::GridBytes(bits)};
  sim::core::rng::GameRng rng{12345};
  for (auto _ : state) {
    const auto at = sim::orders::lawyer::pick_place(map, rng, grid, 100000);
    if (at) state.SkipWithError("a place was found");
    benchmark::DoNotOptimize(at);
  }
}
BENCHMARK(BM_PickPlaceFailing)->Args({40, 32})->Args({80, 64})->Unit(benchmark::kMillisecond);

}  // namespace
