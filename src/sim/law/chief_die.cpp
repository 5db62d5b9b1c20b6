#include "sim/law/chief_die.hpp"

#include "base/fatal.hpp"

namespace sim::law::chief_die {

void police_chief_die(world::World&, world::object::ObjId) { base::not_built("sim::law::chief_die::police_chief_die"); }
void fbi_head_die(world::World&, world::object::ObjId) { base::not_built("sim::law::chief_die::fbi_head_die"); }

}  // namespace sim::law::chief_die
