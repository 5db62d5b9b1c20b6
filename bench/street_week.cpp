// A street week at speed 1 (24,000 ticks, as --bench-week 1) on the full
// synthetic cities: goal under 1.5 s on full-40x32 (about 60 us a tick);
// full-80x64 is reported beside it. Until every part of the tick is built,
// the run stops at the first missing part and reports it with the time of
// the ticks that ran.
#include <benchmark/benchmark.h>

#include "city_run.hpp"
#include "game/headless.hpp"

namespace {

void street_week(benchmark::State& state, synth::CitySize size) {
  bench::CityInstall in({synth::CityLevel::Full, size, false, 1});
  if (!in.game) return state.SkipWithError("no installation or city");
  for (auto _ : state) {
    const bench::ChildRun r = bench::in_child([&] {
      auto s = game::session::Session::load(*in.game, in.file);
      if (!s) return bench::Child::print("stopped: " + s.error());
      s->set_speed(1);
      bench::Child::counts("ticks");
      bench::Child::start();
      std::uint32_t ticks = 0;
      while (!s->tick_once()) {
        ++ticks;
        bench::Child::count();
        if (ticks > 100000) break;
      }
      const double ms = bench::Child::finish();
      bench::Child::print(base::cat("week: ", ticks + 1, " ticks, ", base::fixed(ms / 1000, 3), " s, ",
                                    base::fixed(ms * 1000 / (ticks + 1), 1), " us a tick"));
    });
    const std::string& last = r.lines.empty() ? std::string("(no result)") : r.lines.back();
    state.SetLabel(r.stopped ? *r.stopped : last + "; goal on full-40x32: under 1.5 s");
    state.SetIterationTime(r.ms / 1000);
  }
}

void BM_StreetWeekFull40x32(benchmark::State& state) { street_week(state, synth::CitySize::S40x32); }
void BM_StreetWeekFull80x64(benchmark::State& state) { street_week(state, synth::CitySize::S80x64); }
BENCHMARK(BM_StreetWeekFull40x32)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreetWeekFull80x64)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
