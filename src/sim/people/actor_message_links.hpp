#pragma once
// Dropping a person's links to the dead, on the world.
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::people::actor_message {

// Forgets the remembered people who have left or are no longer about
// (defined with the actors' other rules in actor_message.cpp).
void drop_dead_links_world(world::World& world, world::object::ObjId id);

}  // namespace sim::people::actor_message
