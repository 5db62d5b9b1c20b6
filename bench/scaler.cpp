// Presentation scaler: a 640 x 480 frame to 1920 x 1080, blended on one
// thread and in eight bands, and the automatic choice of the scaler itself.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "busy.hpp"
#include "platform/display/scaler.hpp"

namespace {

using namespace platform::display;

std::vector<std::uint32_t> frame() {
  std::vector<std::uint32_t> v(640 * 480);
  // A fixed start value gives the same noise in each run, so results can be compared. The
  // multiplication wraps at 32 bits by design.
  std::uint32_t x = 12345;
  for (auto& p : v) {
    x = x * 1103515245u + 12345u;
    // Drops the lowest eight bits, which repeat after short periods in a generator of this kind,
    // and leaves the top byte of the pixel zero.
    p = (x >> 8) & 0xFFFFFF;
  }
  return v;
}

void banded(benchmark::State& state, Sampling sampling) {
  const std::size_t threads = std::size_t(state.range(0));
  auto src = frame();
  // The tables are made before the loop, so only the blending is timed: 3 times across and 2.25
  // times down.
  auto xt = TapMode::table(sampling, 640, 1920);
  auto yt = TapMode::table(sampling, 480, 1080);
  std::vector<std::uint32_t> out(1920 * 1080);
  // Handles output rows from `from` up to but not including `to`. Source and tables are only read,
  // so bands that share no row can run side by side without a lock.
  auto job = [&](std::size_t from, std::size_t to) { smooth_rows(src, 640, xt, yt, out, from, to); };
  for (auto _ : state) {
    // Called directly, so the one-thread figure carries none of the cost of handing out bands.
    if (threads == 1) {
      job(0, 1080);
    } else {
      // Rows per band, rounded up so that there are never more bands than threads. Eight threads
      // get 135 rows each; seven would get 155, where rounding down to 154 would leave 2 rows for
      // an eighth band.
      in_bands(1080, (1080 + threads - 1) / threads, job);
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * 1920 * 1080);
}

void BM_ScaleSmooth(benchmark::State& state) { banded(state, Sampling::Smooth); }
void BM_ScaleLinear(benchmark::State& state) { banded(state, Sampling::Linear); }
// Real time, because the default CPU time counts the main thread and would miss work done on
// others.
BENCHMARK(BM_ScaleSmooth)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScaleLinear)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ScalerRunMode(benchmark::State& state) {
  auto src = frame();
  Scaler scaler;
  std::vector<std::uint32_t> out;
  const Sampling sampling = state.range(0) ? Sampling::Linear : Sampling::Smooth;
  for (auto _ : state) {
    scaler.run_mode(src, 640, 480, 1920, 1080, sampling, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * 1920 * 1080);
}
BENCHMARK(BM_ScalerRunMode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Smooth scaling with every processor kept busy by load threads: the
// scaler's own thread choice against one thread.
void BM_ScalerBusy(benchmark::State& state) {
  // Needs a name: an unnamed temporary would be gone at the end of this statement, before the loop
  // starts.
  const bench::BusyMachine load;
  auto src = frame();
  auto xt = TapMode::table(Sampling::Smooth, 640, 1920);
  auto yt = TapMode::table(Sampling::Smooth, 480, 1080);
  Scaler scaler;
  std::vector<std::uint32_t> out(1920 * 1080);
  for (auto _ : state) {
    if (state.range(0) == 1) {
      smooth_rows(src, 640, xt, yt, out, 0, 1080);
    } else {
      scaler.run_mode(src, 640, 480, 1920, 1080, Sampling::Smooth, out);
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * 1920 * 1080);
  state.counters["load_threads"] = static_cast<double>(load.threads());
}
// Argument: 1 one thread, 0 the scaler's automatic choice.
BENCHMARK(BM_ScalerBusy)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);

}  // namespace
