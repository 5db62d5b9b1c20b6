/*
 * Hands the function's own name to base::not_built; none of the arguments is read.
 */
#include "sim/law/patrol/officer/queue.hpp"

#include "base/fatal.hpp"

namespace sim::law::patrol::officer {

void queue_message(world::World&, world::object::ObjId, world::object::ObjId, std::uint8_t) {
  base::not_built("sim::law::patrol::officer::queue_message");
}

}  // namespace sim::law::patrol::officer
