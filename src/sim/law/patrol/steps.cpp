#include "sim/law/patrol/steps.hpp"

#include "base/fatal.hpp"

namespace sim::law::patrol::steps {

bool find_near(world::Person&, world::World&, people::PeopleRun&, world::object::ObjId) {
  base::not_built("sim::law::patrol::steps::find_near");
}

std::optional<world::object::ObjId> event_of_person(const world::World&, world::object::ObjId, std::uint32_t) {
  base::not_built("sim::law::patrol::steps::event_of_person");
}

}  // namespace sim::law::patrol::steps
