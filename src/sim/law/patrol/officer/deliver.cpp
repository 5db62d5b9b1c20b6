#include "sim/law/patrol/officer/deliver.hpp"

#include "base/fatal.hpp"
#include "sim/people/people_run.hpp"

namespace sim::law::patrol::officer {

void deliver(world::Person&, world::World&, people::PeopleRun&, std::uint8_t&, std::uint32_t) {
  base::not_built("sim::law::patrol::officer::deliver");
}

}  // namespace sim::law::patrol::officer
