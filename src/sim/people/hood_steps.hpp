#pragma once
// A gang person's enemy search. The gang people's ticks, the shooting goal
// and the gangsters' fights call it through hood_steps(); tests swap it
// with base::TableSwap.
#include <cstdint>
#include <optional>

#include "base/thread_table.hpp"
#include "sim/people/hood_goals/hood_goals.hpp"

namespace sim::people {

struct HoodSteps {
  std::optional<world::object::ObjId> (*find_enemy)(world::Person&, world::World&, PeopleRun&, std::uint32_t) =
      &hood_goals::find_enemy;
  static constexpr HoodSteps standard() { return HoodSteps{}; }
};

// This thread's table (base::thread_table).
inline const HoodSteps& hood_steps() { return base::thread_table<HoodSteps>(); }

}  // namespace sim::people
