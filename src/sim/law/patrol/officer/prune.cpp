#include "sim/patrol/officer/prune.hpp"

#include "base/fatal.hpp"

namespace sim::patrol::officer {

std::vector<world::object::ObjId> prune(world::World&, tick::people::Person&, std::span<const world::object::ObjId>,
                                        tick::run::TickState&) {
  base::not_built("sim::patrol::officer::prune");
}

}  // namespace sim::patrol::officer
