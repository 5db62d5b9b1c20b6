// A street week at speed 1 (24,000 ticks, as --bench-week 1) on the full
// synthetic cities: goal under 1.5 s on full-40x32 (about 60 us a tick)
// and under 2 s on full-80x64. Until every part of the tick is built,
// the run stops at the first missing part and reports it with the time of
// the ticks that ran.
// The same week on a new city as the program makes it (--new-city 7 over
// the synthetic installation's base scene) with eight gangs, in the child
// thread's CPU time, the median of five: goal under 0.75 s at 40 x 32 and
// under 1 s at 80 x 64.
#include <benchmark/benchmark.h>

#include "city_run.hpp"

namespace {

void week_ticks(game::session::Session& s) {
  s.set_speed(1);
  std::uint32_t ticks = 1;
  // The time of the first half of the week: the tick's cost grows as
  // the vehicles' routes do.
  double half_ms = 0;
  for (; !s.tick_once() && ticks <= 100000; ++ticks) {
    bench::Child::count();
    if (ticks == 12000) half_ms = bench::Child::ms_since_start();
  }
  const double cpu = bench::Child::cpu_ms_since_start();
  const double ms = bench::Child::finish();
  const double late_ticks = ticks > 12000 ? ticks - 12000.0 : 0.0;
  bench::Child::print(base::cat("week: ", ticks, " ticks, ", base::fixed(ms / 1000, 3), " s (CPU ",
                                base::fixed(cpu / 1000, 3), " s), ",
                                base::fixed(ms * 1000 / ticks, 1), " us a tick (first 12000 ",
                                base::fixed(half_ms * 1000 / 12000, 1), ", rest ",
                                base::fixed(late_ticks > 0 ? (ms - half_ms) * 1000 / late_ticks : 0.0, 1),
                                "), ", base::fixed(ms > 0 ? ticks * 1000.0 / ms : 0.0, 0), " ticks/s"));
}

std::string last_line(const std::vector<std::string>& lines) {
  return lines.empty() ? std::string("(no result)") : lines.back();
}

void street_week(benchmark::State& state, synth::CitySize size, std::string_view goal) {
  bench::run_on_city(state, size, "ticks", week_ticks, last_line, goal);
}

void new_city_week(benchmark::State& state, std::uint32_t width, std::uint32_t height, std::string_view goal) {
  bench::run_on_new_city(
      state, 7, width, height, 8, "ticks",
      [](game::session::Session& s) {
        // Onto the street as --bench-week goes, before the clock starts.
        s.close_week_box();
        s.hit_the_streets();
        bench::Child::start();
        week_ticks(s);
      },
      last_line, goal);
}

void BM_StreetWeekFull40x32(benchmark::State& state) { street_week(state, synth::CitySize::S40x32, "under 1.5 s"); }
void BM_StreetWeekFull80x64(benchmark::State& state) { street_week(state, synth::CitySize::S80x64, "under 2 s"); }
BENCHMARK(BM_StreetWeekFull40x32)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreetWeekFull80x64)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_StreetWeekNew40x32EightGangs(benchmark::State& state) { new_city_week(state, 40, 32, "under 0.75 s CPU"); }
void BM_StreetWeekNew80x64EightGangs(benchmark::State& state) { new_city_week(state, 80, 64, "under 1 s CPU"); }
BENCHMARK(BM_StreetWeekNew40x32EightGangs)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreetWeekNew80x64EightGangs)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
