#include "sim/law/patrol/answer.hpp"

#include "base/fatal.hpp"

namespace sim::law::patrol::answer {

void clear_queue_140(world::World&, world::object::ObjId) { base::not_built("sim::law::patrol::answer::clear_queue_140"); }

}  // namespace sim::law::patrol::answer
