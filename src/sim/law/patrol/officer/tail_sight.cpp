/*
 * Hands the qualified name of can_see to base::not_built; no argument is looked at.
 */
#include "sim/law/patrol/officer/tail_sight.hpp"

#include "base/fatal.hpp"

namespace sim::law::patrol::officer {

bool can_see(world::World&, people::PeopleRun&, const world::Pos&, world::object::ObjId) {
  base::not_built("sim::law::patrol::officer::can_see");
}

}  // namespace sim::law::patrol::officer
