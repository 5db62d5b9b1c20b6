#include "sim/patrol/officer/deliver.hpp"

#include "base/fatal.hpp"

namespace sim::patrol::officer {

void deliver(tick::people::Person&, world::World&, tick::people::PeopleRun&, std::uint8_t&, std::uint32_t) {
  base::not_built("sim::patrol::officer::deliver");
}

}  // namespace sim::patrol::officer
