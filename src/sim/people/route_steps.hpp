#pragma once
// The start of a gang person's head goal. Every step that sets a gang
// person going calls it through route_steps(); tests swap it with
// base::TableSwap.
#include "base/thread_table.hpp"
#include "sim/people/hood_goals/hood_goals.hpp"
#include "sim/people/services.hpp"

namespace sim::people {

struct RouteSteps {
  void (*start_goal)(world::Person&, world::World&, PeopleRun&) = &hood_goals::start_goal;
  static constexpr RouteSteps standard() { return RouteSteps{}; }
};

// This thread's table (base::thread_table).
inline const RouteSteps& route_steps() { return base::thread_table<RouteSteps>(); }

}  // namespace sim::people
