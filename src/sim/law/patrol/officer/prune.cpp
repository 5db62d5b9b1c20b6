#include "sim/law/patrol/officer/prune.hpp"

#include "base/fatal.hpp"

namespace sim::law::patrol::officer {

std::vector<world::object::ObjId> prune(world::World&, world::Person&, std::span<const world::object::ObjId>,
                                        tick::run::TickState&) {
  base::not_built("sim::law::patrol::officer::prune");
}

}  // namespace sim::law::patrol::officer
