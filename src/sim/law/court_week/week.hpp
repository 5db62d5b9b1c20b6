#pragma once
// The courts' week: every saved case advanced one week through the trial
// rules, verdicts carried out, finished cases removed with their people,
// new cases opened and dropped ones closed.
#include <array>
#include <cstdint>

#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::law::court_week {

struct CourtWeekCounts {
  std::uint32_t at_start = 0;
  std::uint32_t opened = 0;
  std::uint32_t closed = 0;  // without trial
  std::uint32_t to_trial = 0;
  std::uint32_t verdicts = 0;
  std::uint32_t convicted = 0;
  std::uint32_t removed = 0;
  std::uint32_t sacked = 0;
  std::uint32_t replaced = 0;
  std::uint32_t retired = 0;
  bool operator==(const CourtWeekCounts&) const = default;
};

// GL1: a case without verdict frees its accused; GL2: every person of a
// finished case is removed; GL3: a convicted member replaced when sacked is
// replaced in the case too.
CourtWeekCounts court_cases_week_opts(world::World& w, bool gl1, bool gl2, bool gl3);
CourtWeekCounts court_cases_week(world::World& w, bool gl1);
CourtWeekCounts court_cases_week_with(world::World& w, bool gl1, bool gl2);

// Retires the convicted people of a finished case and unlinks them; with GL2
// off every second one is passed over. The number retired.
std::uint32_t case_remove_people(world::World& w, world::object::ObjId event, bool gl2);

}  // namespace sim::law::court_week
