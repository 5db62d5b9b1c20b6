#include "sim/law/patrol/officer/engine.hpp"

#include "base/fatal.hpp"

namespace sim::law::patrol::officer {

void engine(world::Person&, world::World&, people::PeopleRun&, std::uint8_t&, std::uint32_t) {
  base::not_built("sim::law::patrol::officer::engine");
}

}  // namespace sim::law::patrol::officer
