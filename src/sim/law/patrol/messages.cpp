#include "sim/law/patrol/messages.hpp"

#include "base/fatal.hpp"
#include "sim/people/people_run.hpp"

namespace sim::law::patrol::officer {

void officer_message(world::Person&, world::World&, people::PeopleRun&, world::object::ObjId,
                     std::uint8_t, std::uint32_t) {
  base::not_built("sim::law::patrol::officer::officer_message");
}


}  // namespace sim::law::patrol::officer

namespace sim::law::patrol::messages {

void boss_message(world::Person&, world::World&, people::PeopleRun&, world::object::ObjId, std::uint8_t,
                  std::uint32_t) {
  base::not_built("sim::law::patrol::messages::boss_message");
}

void car_arrived(world::Person&, world::World&, people::PeopleRun&) {
  base::not_built("sim::law::patrol::messages::car_arrived");
}

}  // namespace sim::law::patrol::messages
