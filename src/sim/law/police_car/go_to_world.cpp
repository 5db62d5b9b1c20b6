#include "sim/law/police_car/go_to_world.hpp"

#include "base/fatal.hpp"

namespace sim::law::police_car {

void go_to_world(world::World&, const world::map::Map&, world::object::ObjId, world::Pos&) {
  base::not_built("sim::law::police_car::go_to_world");
}

}  // namespace sim::law::police_car
