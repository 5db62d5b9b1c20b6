#pragma once
// What building actors make of the people who come near them, and the
// people's tag bytes of their seen lists, kept in the world's actor tag map
// (`World::message_marks`).
#include <cstdint>

#include "sim/world/world.hpp"

namespace sim::tick::people {
struct PeopleRun;
}

namespace sim::tick::actor_message {

// The id's tag byte; 0 when it has none.
std::uint8_t tag(const world::World& w, world::ObjId id);
// Sets the id's tag byte; 0 removes the entry.
void set_tag(world::World& w, world::ObjId id, std::uint8_t value);

// The actor's reaction to a message about a person.
void on_message_world(world::World& world, people::PeopleRun& run, world::object::ObjId actor,
                      world::object::ObjId person, std::uint8_t kind);
// Forgets the remembered people who have left or are no longer about.
void drop_dead_links_world(world::World& world, world::object::ObjId id);

}  // namespace sim::tick::actor_message
