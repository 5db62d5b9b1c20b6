#include "sim/patrol/answer.hpp"

#include "base/fatal.hpp"

namespace sim::patrol::answer {

void clear_queue_140(world::World&, world::object::ObjId) { base::not_built("sim::patrol::answer::clear_queue_140"); }

}  // namespace sim::patrol::answer
