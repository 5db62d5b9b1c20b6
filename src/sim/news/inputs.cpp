#include "sim/news/inputs.hpp"

#include "base/fatal.hpp"
#include "sim/world/world.hpp"

namespace sim::news {

Inputs Inputs::standard() {
  Inputs in;
  in.store_leader = [](world::World&, const law::election_week::Leader&) {
    base::not_built("sim::world::World::election_leader");
  };
  in.elections = [](const world::World&) -> Elections { base::not_built("sim::world::World::election_state"); };
  in.history = [](const world::World& w) -> History {
    const auto& r = w.game.report;
    return History{r.gang_history, r.tail_a, r.tail_b};
  };
  return in;
}

namespace detail {
Inputs& inputs_slot() {
  thread_local Inputs table = Inputs::standard();
  return table;
}
}  // namespace detail

}  // namespace sim::news
