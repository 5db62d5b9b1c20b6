#include "sim/news/inputs.hpp"

#include "base/fatal.hpp"

namespace sim::news {

Inputs Inputs::standard() {
  Inputs in;
  in.store_leader = [](world::World&, const law::election_week::Leader&) {
    base::not_built("sim::world::World::election_leader");
  };
  in.elections = [](const world::World&) -> Elections { base::not_built("sim::world::World::election_state"); };
  in.history = [](const world::World&) -> History { base::not_built("sim::weekly_report::History"); };
  return in;
}

namespace detail {
Inputs& inputs_slot() {
  thread_local Inputs table = Inputs::standard();
  return table;
}
}  // namespace detail

}  // namespace sim::news
