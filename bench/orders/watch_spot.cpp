// The next club of a tail that lost its target, from the corner of the
// 80 x 64-block city with no club at all: the ring walk covers the whole
// map twice (the marks are cleared once). Goal under 1 ms a search.
#include <benchmark/benchmark.h>

#include "sim/orders/tail/watch_spot.hpp"
#include "sim/support/city_fx.hpp"
#include "sim/world/world.hpp"

namespace {

constexpr std::int32_t W = 80, H = 64;

void BM_FarSpotWithoutAClub(benchmark::State& state) {
  sim::world::World w = city_fx::city_of(W, H, 3, formats::save::city::body::Kind3{});
  formats::save::objects::BitGrid grid;
  sim::orders::tail::watch_spot::ensure(grid, 5 * W, 5 * H);
  sim::orders::tail::watch_spot::set(grid, 399, 319);  // one mark, so that the marks are cleared and the walk repeats
  for (auto _ : state) {
    formats::save::objects::Pos p{0, 0, 48, 48};
    auto g = grid;
    sim::orders::tail::watch_spot::far_spot(5 * W, 5 * H, w, g, p);
    if (p.x != 0 || p.y != 0) state.SkipWithError("a club was found");
    benchmark::DoNotOptimize(p);
  }
}
BENCHMARK(BM_FarSpotWithoutAClub)->Unit(benchmark::kMicrosecond);

}  // namespace
