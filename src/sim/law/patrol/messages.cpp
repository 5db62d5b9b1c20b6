#include "sim/patrol/officer/message.hpp"

#include "base/fatal.hpp"

namespace sim::patrol::officer {

void officer_message(tick::people::Person&, world::World&, tick::people::PeopleRun&, world::object::ObjId,
                     std::uint8_t, std::uint32_t) {
  base::not_built("sim::patrol::officer::officer_message");
}

void replan_to_first_walk(tick::people::Person&, world::World&, tick::people::PeopleRun&) {
  base::not_built("sim::patrol::officer::replan_to_first_walk");
}

}  // namespace sim::patrol::officer

namespace sim::patrol::messages {

void boss_message(tick::people::Person&, world::World&, tick::people::PeopleRun&, world::object::ObjId, std::uint8_t,
                  std::uint32_t) {
  base::not_built("sim::patrol::messages::boss_message");
}

void car_arrived(tick::people::Person&, world::World&, tick::people::PeopleRun&) {
  base::not_built("sim::patrol::messages::car_arrived");
}

}  // namespace sim::patrol::messages
