#pragma once
// The report of a weekly turn: one entry per phase it ran, the week's
// counters and the figures of a few phases.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sim/lifecycle/fix_refs.hpp"
#include "sim/world/phase_outcome.hpp"

namespace sim::world {
struct World;
}

namespace sim::week {

// The phase outcome is the world's, shared with the computer gangs' turn.
using world::Outcome;
using world::PhaseStatus;

struct PhaseEntry {
  std::optional<std::uint32_t> gang;  // the gang slot of a per-gang phase
  PhaseStatus status = PhaseStatus::Done;
  std::string note;  // why the phase differs, with Partial and Missing
  std::string label;
  std::uint32_t tag = 0;    // the routine the phase stands for
  std::int32_t draws = 0;   // random draws the phase made; -1 at the cap
  std::uint16_t serial = 0; // the order serial right after the phase
  bool operator==(const PhaseEntry&) const = default;
};

// Indexes of the figure block.
namespace figure {
inline constexpr std::size_t BUSINESS = 0;  // 0 to 3
inline constexpr std::size_t BLOCK = 4;     // 4 to 9
inline constexpr std::size_t LOT_BUILDS_NOT_DONE = 7;
inline constexpr std::size_t SALES_MISSED = 10;
inline constexpr std::size_t CIVILIANS_WANTED = 12, CIVILIANS_CREATED = 13;
inline constexpr std::size_t JUDGES_WANTED = 14, ATTORNEYS_WANTED = 15;
inline constexpr std::size_t INFORMERS_DUE = 16;
inline constexpr std::size_t JUNCTIONS_PLACED = 17;
inline constexpr std::size_t MAYOR_DROPOUTS = 18;
inline constexpr std::size_t HUMANS_OUT = 19;
inline constexpr std::size_t DELIVERIES = 20, STORAGE_RUNS = 21;
inline constexpr std::size_t CRIME_RULE_RUNS = 22, CRIME_EVENTS_DELETED = 23;
}  // namespace figure

using Figures = std::array<std::int32_t, 24>;

struct WeekReport {
  std::vector<PhaseEntry> entries;
  Figures figures{};  // the week's counters, 0 at the start
  std::int32_t court_cases = 0;
  std::array<std::int32_t, 2> detectives{};
  std::int32_t detectives_assigned = 0;
  std::int32_t police_shortfall = 0;
  lifecycle::fix_refs::FixCounts repair{};  // the second reference repair's report
  std::optional<std::uint8_t> game_end;
  bool operator==(const WeekReport&) const = default;
};

// Whether an entry counts as not reproduced (Partial or Missing).
inline bool unreproduced(const PhaseEntry& e) {
  return e.status == PhaseStatus::Partial || e.status == PhaseStatus::Missing;
}

// Looks on at weekly runs from outside: while a run records, `recording`
// names its report, so that a run that stops half way can still be shown;
// `done` is told of each finished weekly turn (no step) and processing step.
// No run reads anything back from it.
struct Watch {
  const WeekReport* recording = nullptr;
  std::function<void(const world::World&, const WeekReport&, std::optional<std::uint32_t> step)> done;
};

}  // namespace sim::week
