#include "sim/law/patrol/steps.hpp"

#include "base/fatal.hpp"

namespace sim::law::patrol::steps {

bool find_near(world::Person&, world::World&, people::PeopleRun&, world::object::ObjId) {
  base::not_built("sim::law::patrol::steps::find_near");
}

}  // namespace sim::law::patrol::steps
