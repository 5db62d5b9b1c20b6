#pragma once
// Parking the car a squad got out of.
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}
namespace sim::people {
struct PeopleRun;
}

namespace sim::vehicles::park_car {

// Sends the car off its drive plan to the nearest parking place: the route
// search runs against the world, its draws on the world's generator, and
// its waypoints, lane slots and tile marks are written back. Nothing for
// an object that is no car.
void park_car(world::World& world, people::PeopleRun& run, world::object::ObjId car);
// The same on the world's own map, with no run to count a runaway search.
void park_car(world::World& world, world::object::ObjId car);

}  // namespace sim::vehicles::park_car
