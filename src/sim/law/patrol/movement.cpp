#include "sim/law/patrol/movement.hpp"

#include "base/fatal.hpp"

namespace sim::law::patrol::squad {

bool squad_ready(const world::World&, world::object::ObjId) { base::not_built("sim::law::patrol::squad::squad_ready"); }
void wait_for_squad(world::Person&, world::World&, people::PeopleRun&) {
  base::not_built("sim::law::patrol::squad::wait_for_squad");
}
void goto_step(world::Person&, world::World&, people::PeopleRun&) {
  base::not_built("sim::law::patrol::squad::goto_step");
}
void go(world::Person&, world::World&, people::PeopleRun&) { base::not_built("sim::law::patrol::squad::go"); }
void board_wait(world::Person&, world::World&, people::PeopleRun&, std::uint8_t) {
  base::not_built("sim::law::patrol::squad::board_wait");
}
void leave_car(world::Person&, world::World&, people::PeopleRun&, const world::goals::Goal&) {
  base::not_built("sim::law::patrol::squad::leave_car");
}

}  // namespace sim::law::patrol::squad
