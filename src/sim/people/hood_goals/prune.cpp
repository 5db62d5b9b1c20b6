#include "sim/people/hood_goals/prune.hpp"

#include "base/fatal.hpp"

namespace sim::people::hood_goals {

std::vector<world::object::ObjId> prune(world::World&, world::Person&, std::span<const world::object::ObjId>,
                                        tick::run::TickState&) {
  base::not_built("sim::people::hood_goals::prune");
}

}  // namespace sim::people::hood_goals
