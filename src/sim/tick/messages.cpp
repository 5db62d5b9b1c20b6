#include "sim/tick/messages.hpp"

#include "base/fatal.hpp"

namespace sim::tick::messages {

void deliver_pending(people::Person&, world::World&, people::PeopleRun&) {
  base::not_built("sim::tick::messages::deliver_pending");
}

}  // namespace sim::tick::messages
