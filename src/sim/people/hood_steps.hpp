#pragma once
// A gang person's looking around and enemy search. The gang people's ticks
// (and the goal steps that look or search like them) call them through
// hood_steps(); tests swap an entry with base::TableSwap.
#include <cstdint>
#include <optional>

#include "base/thread_table.hpp"
#include "sim/people/hood_goals/hood_goals.hpp"

namespace sim::people {

struct HoodSteps {
  void (*prune_and_look)(world::Person&, world::World&, PeopleRun&) = &hood_goals::prune_and_look;
  std::optional<world::object::ObjId> (*find_enemy)(world::Person&, world::World&, PeopleRun&, std::uint32_t) =
      &hood_goals::find_enemy;
  static constexpr HoodSteps standard() { return HoodSteps{}; }
};

// This thread's table (base::thread_table).
inline const HoodSteps& hood_steps() { return base::thread_table<HoodSteps>(); }

}  // namespace sim::people
