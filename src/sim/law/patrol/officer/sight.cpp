#include "sim/law/patrol/officer/sight.hpp"

#include "base/fatal.hpp"

namespace sim::law::patrol::officer {

void scan(world::Person&, world::World&, people::PeopleRun&, std::vector<world::object::ObjId>&, std::uint32_t) {
  base::not_built("sim::law::patrol::officer::scan");
}

}  // namespace sim::law::patrol::officer
