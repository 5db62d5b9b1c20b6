#include "sim/actions.hpp"

#include "base/fatal.hpp"

namespace sim::actions {

void detach(world::World&, world::object::ObjId) { base::not_built("sim::actions::detach"); }

}  // namespace sim::actions
