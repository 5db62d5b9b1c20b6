/*
 * The three ticks each hand their own qualified name to base::not_built, so the name tells which
 * tick was reached; person, world and run are not read.
 */
#include "sim/tick/groups.hpp"

#include "base/fatal.hpp"

namespace sim::tick::groups {

void person19_tick(people::Person&, world::World&, people::PeopleRun&, std::optional<world::object::ObjId>) {
  base::not_built("sim::tick::groups::person19_tick");
}
void group23_tick(people::Person&, world::World&, people::PeopleRun&) {
  base::not_built("sim::tick::groups::group23_tick");
}
void walker24_tick(people::Person&, world::World&, people::PeopleRun&) {
  base::not_built("sim::tick::groups::walker24_tick");
}

}  // namespace sim::tick::groups
