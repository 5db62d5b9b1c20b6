#include "sim/law/police_week/force.hpp"

#include "base/fatal.hpp"

namespace sim::law::police_week {

std::vector<world::object::ObjId> force_people(const world::World&) {
  base::not_built("sim::law::police_week::force_people");
}

}  // namespace sim::law::police_week
