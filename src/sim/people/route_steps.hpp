#pragma once
// Setting a person on his way: a street path planned into his goals, and the
// start of a gang person's head goal. Every step that sends someone somewhere
// calls them through route_steps(); tests swap an entry with base::TableSwap.
#include <cstdint>

#include "base/thread_table.hpp"
#include "sim/people/hood_goals/hood_goals.hpp"
#include "sim/people/services.hpp"

namespace sim::people {

struct RouteSteps {
  bool (*plan_path)(const world::map::Map&, core::rng::GameRng&, world::Person&, const world::Pos&, const world::Pos&,
                    std::uint8_t, std::uint8_t, bool) = &people::plan_path;
  void (*start_goal)(world::Person&, world::World&, PeopleRun&) = &hood_goals::start_goal;
  static constexpr RouteSteps standard() { return RouteSteps{}; }
};

// This thread's table (base::thread_table).
inline const RouteSteps& route_steps() { return base::thread_table<RouteSteps>(); }

}  // namespace sim::people
