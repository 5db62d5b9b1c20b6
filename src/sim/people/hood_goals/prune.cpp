#include "sim/tick/hood_goals/prune.hpp"

#include "base/fatal.hpp"

namespace sim::tick::hood_goals {

std::vector<world::object::ObjId> prune(world::World&, people::Person&, std::span<const world::object::ObjId>,
                                        run::TickState&) {
  base::not_built("sim::tick::hood_goals::prune");
}

}  // namespace sim::tick::hood_goals
