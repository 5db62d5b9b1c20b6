#include "sim/news/inputs.hpp"

#include "base/fatal.hpp"

namespace sim::news {

Inputs Inputs::standard() {
  Inputs in;
  in.tips = [](const world::World&) -> const std::vector<Tip>& { base::not_built("sim::world::World::tips"); };
  in.tips_mut = [](world::World&) -> std::vector<Tip>& { base::not_built("sim::world::World::tips"); };
  in.gang_changes = [](const world::World&) -> std::vector<GangChange> {
    base::not_built("sim::world::World::gang_changes");
  };
  in.store_leader = [](world::World&, const law::election_week::Leader&) {
    base::not_built("sim::world::World::election_leader");
  };
  in.elections = [](const world::World&) -> Elections { base::not_built("sim::world::World::election_state"); };
  in.mayor = [](const world::World&) -> std::optional<world::object::ObjId> {
    base::not_built("sim::world::World::mayor");
  };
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
