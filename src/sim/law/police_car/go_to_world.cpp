#include "sim/police_car/go_to_world.hpp"

#include "base/fatal.hpp"

namespace sim::police_car {

void go_to_world(world::World&, const map::Map&, world::object::ObjId, behaviour::Pos&) {
  base::not_built("sim::police_car::go_to_world");
}

}  // namespace sim::police_car
