#pragma once
// Dropping a person's links to the dead, on the world.
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::tick::actor_message {

// Drops the person's links whose targets are dead.
void drop_dead_links_world(world::World& world, world::object::ObjId id);

}  // namespace sim::tick::actor_message
