// Weekly turns timed part by part on the synthetic cities, as
// --bench-turn 20 does: the median turn with its week end, processing and
// newspaper (the organiser's opening) apart. Goals: under 50 ms for the 4
// gangs of full-40x32 (week end at most 30 ms, processing 15 ms, news 5 ms),
// under 200 ms for the 8 gangs of full-80x64 and under 600 ms for a city of
// 100 x 100 blocks; from 40x32 to 80x64 (four times the tiles) the full,
// bare and street turns grow at most 4.2 times, and from 40x32 to 100x100
// (7.8 times the blocks) no phase of the full city grows more than 9 times;
// the first turn after the load takes at most 1.5 times the median turn.
// Each city prints its largest phases, with their growth from the first
// size run of its level; the JSON results carry each phase's median
// ("phase NAME", ms) and the first turn's time ("first_turn_ms").
// Until the turn is built, each stops at the first missing part and reports
// it with the time of what ran.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "city_run.hpp"
#include "base/fixed.hpp"
#include "base/text.hpp"
#include "game/loop/headless.hpp"
#include "sim/core/timing.hpp"
#include "sim/week/crime_events_week.hpp"
#include "sim/week/run.hpp"
#include "sim/world/world.hpp"

namespace {

// Each city's phase medians (ms) in the order the cities ran, for the growth.
struct SizePhases {
  synth::CityLevel level;
  std::string size;
  std::vector<std::pair<std::string, double>> phases;
  double median = 0;  // the whole turn
};
std::vector<SizePhases>& sizes_run() {
  static std::vector<SizePhases> s;
  return s;
}

// The phases of "bench-turn phase X ms: NAME" lines.
std::vector<std::pair<std::string, double>> phases_of(const std::vector<std::string>& lines) {
  constexpr std::string_view HEAD = "bench-turn phase ";
  std::vector<std::pair<std::string, double>> out;
  for (const auto& l : lines) {
    if (!l.starts_with(HEAD)) continue;
    const auto colon = l.find(" ms: ");
    if (colon == std::string::npos) continue;
    out.emplace_back(l.substr(colon + 5), std::strtod(l.c_str() + HEAD.size(), nullptr));
  }
  return out;
}

// The largest phases of the city, and for the turn and each phase the
// growth from the first size run of the city's level.
void print_phases(const SizePhases& now) {
  constexpr std::size_t SHOWN = 15;
  const SizePhases* first = nullptr;
  for (const auto& r : sizes_run())
    if (r.level == now.level) {
      first = &r;
      break;
    }
  const std::string turn_growth =
      first && first->median > 0 ? base::cat(", turn x", base::fixed(now.median / first->median, 1)) : "";
  std::printf("phases of %s-%s (median ms a turn%s%s):\n", std::string(synth::level_name(now.level)).c_str(),
              now.size.c_str(), first ? base::cat(", growth from ", first->size).c_str() : "", turn_growth.c_str());
  for (std::size_t i = 0; i < now.phases.size() && i < SHOWN; ++i) {
    const auto& [name, ms] = now.phases[i];
    std::string growth;
    if (first)
      for (const auto& [n, base_ms] : first->phases)
        if (n == name && base_ms > 0) growth = base::cat("  x", base::fixed(ms / base_ms, 1));
    std::printf("  %9.3f%s  %s\n", ms, growth.c_str(), name.c_str());
  }
  std::fflush(stdout);
}

void week_turn(benchmark::State& state, synth::CitySize size, std::string_view name, std::string_view goal,
               synth::CityLevel level = synth::CityLevel::Full) {
  std::vector<std::pair<std::string, double>> phases;
  double median = 0, first_turn = 0;
  bench::run_on_city(
      state, size, "turns",
      [](game::session::Session& s) {
        const sim::core::EnvCell::Force timed(sim::core::timing::TIMING, true);
        game::loop::headless::bench_turn(s, 20, [](std::string_view line) {
          if (line.starts_with("bench-turn ") && !line.starts_with("bench-turn median") &&
              !line.starts_with("bench-turn phase"))
            bench::Child::count();
          bench::Child::print(line);
        });
        bench::Child::finish();
      },
      [&](const std::vector<std::string>& lines) {
        phases = phases_of(lines);
        for (const auto& l : lines)
          if (l.starts_with("bench-turn 0: ")) first_turn = std::strtod(l.c_str() + 14, nullptr);
        for (const auto& l : lines)
          if (l.starts_with("bench-turn median")) {
            median = std::strtod(l.c_str() + std::string_view("bench-turn median ").size(), nullptr);
            return l;
          }
        return std::string("(no median)");
      },
      goal, level);
  if (phases.empty()) return;
  state.counters["first_turn_ms"] = first_turn;
  state.counters["median_ms"] = median;
  for (const auto& [phase, ms] : phases) state.counters["phase " + phase] = ms;
  SizePhases now{level, std::string(name), std::move(phases), median};
  print_phases(now);
  sizes_run().push_back(std::move(now));
}

void BM_WeekTurnFull40x32(benchmark::State& state) {
  week_turn(state, synth::CitySize::S40x32, "40x32", "under 50 ms (week end 30, processing 15, news 5)");
}
void BM_WeekTurnFull80x64(benchmark::State& state) {
  week_turn(state, synth::CitySize::S80x64, "80x64", "under 200 ms");
}
void BM_WeekTurnFull100x100(benchmark::State& state) {
  week_turn(state, synth::CitySize::S100x100, "100x100", "under 600 ms");
}
BENCHMARK(BM_WeekTurnFull40x32)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WeekTurnFull80x64)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WeekTurnFull100x100)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The bare and street cities, for the growth of their turns.
constexpr std::string_view GROWTH_GOAL = "at most 4.2 times the 40x32 turn at 80x64";
void BM_WeekTurnBare40x32(benchmark::State& state) {
  week_turn(state, synth::CitySize::S40x32, "40x32", GROWTH_GOAL, synth::CityLevel::Bare);
}
void BM_WeekTurnBare80x64(benchmark::State& state) {
  week_turn(state, synth::CitySize::S80x64, "80x64", GROWTH_GOAL, synth::CityLevel::Bare);
}
void BM_WeekTurnBare100x100(benchmark::State& state) {
  week_turn(state, synth::CitySize::S100x100, "100x100", GROWTH_GOAL, synth::CityLevel::Bare);
}
void BM_WeekTurnStreet40x32(benchmark::State& state) {
  week_turn(state, synth::CitySize::S40x32, "40x32", GROWTH_GOAL, synth::CityLevel::Street);
}
void BM_WeekTurnStreet80x64(benchmark::State& state) {
  week_turn(state, synth::CitySize::S80x64, "80x64", GROWTH_GOAL, synth::CityLevel::Street);
}
void BM_WeekTurnStreet100x100(benchmark::State& state) {
  week_turn(state, synth::CitySize::S100x100, "100x100", GROWTH_GOAL, synth::CityLevel::Street);
}
BENCHMARK(BM_WeekTurnBare40x32)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WeekTurnBare80x64)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WeekTurnBare100x100)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WeekTurnStreet40x32)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WeekTurnStreet80x64)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WeekTurnStreet100x100)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The computer gangs' cities over 100 turns in a row (--bench-turn 100):
// the six computer gangs of ai-80x64, goal under 150 ms a turn and flat (the
// last ten turns' median at most 1.2 times that of turns 11 to 20, once the
// goal trees have grown to their limits), and ai-40x32 beside it for the
// growth from 40 x 32 to 80 x 64 (goal at most 4.2 times). ai-40x32 has two
// computer gangs and ai-80x64 six (4 and 8 gang slots), so the growth is
// also given like for like: 80 x 64 with the computer playing only the two
// slots it plays at 40 x 32.
double& ai_small_median() {
  static double ms = 0;
  return ms;
}

void ai_turns(benchmark::State& state, synth::CitySize size, std::uint32_t computer_slots = 8) {
  synth::CitySpec spec{synth::CityLevel::Full, size, false, 1};
  spec.computer_gangs = true;
  spec.computer_slots = computer_slots;
  const bool like = computer_slots < 8;
  double median = 0;
  bench::run_on_city(
      state, spec, "turns",
      [](game::session::Session& s) {
        game::loop::headless::bench_turn(s, 100, [](std::string_view line) {
          if (line.starts_with("bench-turn phase")) return;
          if (!line.starts_with("bench-turn median")) bench::Child::count();
          bench::Child::print(line);
        });
        bench::Child::finish();
      },
      [&](const std::vector<std::string>& lines) {
        std::vector<double> turns;
        for (const auto& l : lines)
          if (l.starts_with("bench-turn ") && !l.starts_with("bench-turn median"))
            if (const auto colon = l.find(": "); colon != std::string::npos)
              turns.push_back(std::strtod(l.c_str() + colon + 2, nullptr));
        auto median_of = [](std::vector<double> v) {
          if (v.empty()) return 0.0;
          std::sort(v.begin(), v.end());
          return v[v.size() / 2];
        };
        median = median_of(turns);
        const std::size_t n = turns.size();
        const double early = n >= 20 ? median_of({turns.begin() + 10, turns.begin() + 20}) : 0.0;
        const double late = n >= 10 ? median_of({turns.end() - 10, turns.end()}) : 0.0;
        std::string growth;
        if (size == synth::CitySize::S40x32) ai_small_median() = median;
        else if (ai_small_median() > 0)
          growth = base::cat(", x", base::fixed(median / ai_small_median(), 1), " of 40x32", like ? " (its two computer gangs)" : "");
        return base::cat("median ", base::fixed(median, 1), " ms over ", n, " turns, turns 11-20 ", base::fixed(early, 1),
                         " ms, last 10 ", base::fixed(late, 1), " ms (x", base::fixed(early > 0 ? late / early : 0.0, 2),
                         ")", growth);
      },
      size == synth::CitySize::S40x32 ? "reported, for the growth"
      : like                          ? "growth at most x4.2"
                                      : "under 150 ms, last 10 at most x1.2, growth at most x4.2");
}

void BM_WeekTurnAi40x32(benchmark::State& state) { ai_turns(state, synth::CitySize::S40x32); }
void BM_WeekTurnAi80x64(benchmark::State& state) { ai_turns(state, synth::CitySize::S80x64); }
void BM_WeekTurnAi80x64TwoGangs(benchmark::State& state) { ai_turns(state, synth::CitySize::S80x64, 4); }
BENCHMARK(BM_WeekTurnAi40x32)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WeekTurnAi80x64)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WeekTurnAi80x64TwoGangs)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The phase wrapper's own cost: a week's 67 phases with empty bodies, each
// recorded with its probe, pair-trace lookup, draw count and entry. Goal:
// under 0.1 ms.
void BM_PhaseWrapper67(benchmark::State& state) {
  sim::world::World w;
  for (auto _ : state) {
    sim::week::Run run(w);
    for (std::uint32_t i = 0; i < 67; ++i) run.label_only("Week_end: free list +0x2EC4", 0x65FA00, std::nullopt);
    benchmark::DoNotOptimize(run.report().entries.data());
  }
}
BENCHMARK(BM_PhaseWrapper67)->Unit(benchmark::kMicrosecond);

// The crime events' duplicate test over 1,000 open events, in list order as
// the week runs it: 250 groups of four matching events (three deleted each)
// among types that differ. Goal: under 2 ms.
void BM_CrimeEventDuplicates1000(benchmark::State& state) {
  std::vector<sim::law::crime_events::CrimeEvent> models(1000);
  std::vector<sim::week::PosKey> keys(1000);
  for (std::uint32_t i = 0; i < 1000; ++i) {
    models[i].event_id = i + 1;
    models[i].crime_type = static_cast<std::uint8_t>(i / 4 % 61);
    models[i].perpetrators = {i / 4 % 250, 7};
    models[i].second = i / 4 % 3 == 0 ? std::optional<std::uint32_t>() : std::optional<std::uint32_t>(3);
  }
  std::vector<std::uint8_t> ended(1000);
  for (auto _ : state) {
    std::fill(ended.begin(), ended.end(), 0);
    for (std::size_t i = 0; i < models.size(); ++i)
      if (sim::week::is_duplicate(models, keys, ended, i, false)) ended[i] = 1;
    benchmark::DoNotOptimize(ended.data());
  }
}
BENCHMARK(BM_CrimeEventDuplicates1000)->Unit(benchmark::kMicrosecond);

}  // namespace
