// The division-free remainder against the division for every divisor and
// every 15-bit value: a check run once by the release bench job (the test
// build checks a sample).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "base/text.hpp"
#include "sim/core/rng.hpp"

namespace {

void BM_Rem15AllValues(benchmark::State& state) {
  for (auto _ : state) {
    for (std::uint32_t d = 1; d < 32768; ++d) {
      const auto r = sim::core::rng::Rem15::make(d);
      for (std::uint32_t v = 0; v < 32768; ++v)
        if (r.rem(v) != v % d) {
          state.SkipWithError(base::cat("remainder of ", v, " by ", d).c_str());
          return;
        }
    }
  }
}
BENCHMARK(BM_Rem15AllValues)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
