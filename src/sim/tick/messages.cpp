#include "sim/tick/messages.hpp"

#include "base/fatal.hpp"

namespace sim::tick::messages {

void deliver_pending(people::Person&, world::World&, people::PeopleRun&) {
  base::not_built("sim::tick::messages::deliver_pending");
}

void on_message(people::Person&, world::World&, people::PeopleRun&, std::optional<world::object::ObjId>,
                std::uint8_t) {
  base::not_built("sim::tick::messages::on_message");
}

}  // namespace sim::tick::messages
