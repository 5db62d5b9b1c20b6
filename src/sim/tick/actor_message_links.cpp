/*
 * Passes the qualified name of drop_dead_links_world to base::not_built without touching the
 * world.
 */
#include "sim/tick/actor_message_links.hpp"

#include "base/fatal.hpp"

namespace sim::tick::actor_message {

void drop_dead_links_world(world::World&, world::object::ObjId) {
  base::not_built("sim::tick::actor_message::drop_dead_links_world");
}

}  // namespace sim::tick::actor_message
