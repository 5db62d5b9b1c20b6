#pragma once
// The report of a weekly turn: one entry per step it ran.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sim::week {

struct WeekStep {
  std::string label;
  std::uint64_t draws = 0;  // random draws the step made
  std::uint8_t status = 0;  // 1 and 2: the step is not reproduced yet
  std::optional<std::uint32_t> gang;  // the gang slot of a per-gang step
  std::uint32_t tag = 0;              // the routine the step stands for
  std::uint16_t serial = 0;           // the order serial right after the step
  std::string note;                   // why a step differs from the played game
  bool operator==(const WeekStep&) const = default;
};

// Step statuses.
inline constexpr std::uint8_t DONE = 0, PARTIAL = 1, MISSING = 2, NO_COUNTERPART = 3, SKIPPED = 4;

struct WeekReport {
  std::vector<WeekStep> steps;
  std::array<std::int32_t, 24> figures{};  // the week's counters, 0 at the start
  bool operator==(const WeekReport&) const = default;
};

namespace detail {
inline const WeekReport*& recording() {
  thread_local const WeekReport* report = nullptr;
  return report;
}
}  // namespace detail

// The report a weekly run on this thread is recording while it records one,
// so that a run that stops half way can still be shown.
inline const WeekReport* recording() { return detail::recording(); }

// Names the report being recorded for its lifetime.
class Recording {
 public:
  explicit Recording(const WeekReport& r) : old_(detail::recording()) { detail::recording() = &r; }
  ~Recording() { detail::recording() = old_; }
  Recording(const Recording&) = delete;
  Recording& operator=(const Recording&) = delete;

 private:
  const WeekReport* old_;
};

}  // namespace sim::week
