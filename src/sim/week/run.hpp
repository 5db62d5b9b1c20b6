#pragma once
// One run of the weekly turn: the report being built and the phase wrapper
// every phase runs in (draw probe and trace mark, the lawyers' pair trace
// while WF_TRACE_PAIRS is set, the draw count and the entry; the phase's
// time while phases are timed).
#include <chrono>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string_view>
#include <vector>

#include "sim/core/env_switch.hpp"
#include "sim/week/pair_trace.hpp"
#include "sim/week/report.hpp"

namespace sim::world {
struct World;
}

namespace sim::week {

// A hook that takes over or watches the computer gangs' turns (the gang
// slot, or 4 after the last step): false ends the run of steps.
using AiTurnHook = std::function<bool(world::World&, std::uint32_t)>;

// Re-steps a copy of the generator over each phase's draws and stops on a
// difference from the draw counter.
inline constinit core::EnvCell DRAW_VERIFY{"QZ_WEEK_DRAW_VERIFY", core::EnvRule::SetNotZero};

// The draw count's cap: a phase that draws this often or more records -1.
inline constexpr std::uint64_t DRAW_CAP = 5'000'000;

// The draws between two counts of the generator, capped.
std::int32_t capped_draws(std::uint64_t n);

class Run {
 public:
  // `watch`, when given, names this run's report while the run lives.
  explicit Run(world::World& world, Watch* watch = nullptr);
  ~Run();
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  world::World& world() { return world_; }
  WeekReport& report() { return report_; }
  WeekReport take() { return std::move(report_); }

  // Runs `body` (returning an Outcome) as one phase and records its entry.
  template <class Body>
  void step(std::string_view label, std::uint32_t tag, std::optional<std::uint32_t> gang, Body&& body) {
    Started s = begin(tag, gang);
    Outcome out = std::forward<Body>(body)();
    end(s, label, tag, gang, std::move(out));
  }
  // A phase without work: Done, whatever its draws (none).
  void label_only(std::string_view label, std::uint32_t tag, std::optional<std::uint32_t> gang,
                  PhaseStatus status = PhaseStatus::Done);
  // A played-game step with no work here: appended without the wrapper.
  void no_counterpart(std::string_view label, std::uint32_t tag, std::optional<std::uint32_t> gang = std::nullopt);

  // Where the pair trace's lines go (standard error unless a test says).
  std::ostream* trace_out;
  // Asked before each computer gang's turn; none: every turn runs.
  AiTurnHook ai_turn_hook;

 private:
  struct Started {
    std::uint32_t state = 0;
    std::uint64_t drawn = 0;
    std::optional<std::vector<pair_trace::PairEntry>> pairs;
    std::optional<std::chrono::steady_clock::time_point> began;  // while phases are timed
  };
  Started begin(std::uint32_t tag, std::optional<std::uint32_t> gang);
  void end(Started& s, std::string_view label, std::uint32_t tag, std::optional<std::uint32_t> gang, Outcome out);

  world::World& world_;
  WeekReport report_;
  Watch* watch_;
  const WeekReport* watched_before_ = nullptr;
};

// The PAIR_STEP and PAIR_NEW lines of a phase, from the snapshot before it
// and the one after.
std::string pair_step_lines(std::string_view label, std::uint32_t tag, std::span<const pair_trace::PairEntry> before,
                            std::span<const pair_trace::PairEntry> after);
// The PAIR_FLUSH lines of the goal flush.
std::string pair_flush_lines(std::span<const pair_trace::PairEntry> before,
                             std::span<const pair_trace::PairEntry> after);

}  // namespace sim::week
