#pragma once
// What building actors make of the people who come near them, and the
// people's tag bytes of their seen lists, kept in the world's actor tag map
// (`World::message_marks`).
#include <cstdint>

#include "sim/world/world.hpp"
#include "sim/people/people_run.hpp"

namespace sim::people {
struct PeopleRun;
}

namespace sim::people::actor_message {

// What a sighting leads to, applied in order once the actor's memory is
// written: 0 a sighting in gang `gang`'s log, 1 the person marked as seen
// by the gang, 2 the gang's known bit on the person, 3 and 4 a message of
// kind 4 (police) or 5 in the gang's log about the actor.
struct ActorEffect {
  std::uint8_t kind = 0;
  std::uint8_t gang = 0;
  bool operator==(const ActorEffect&) const = default;
};

// The id's tag byte; 0 when it has none.
std::uint8_t tag(const world::World& w, world::ObjId id);
// Sets the id's tag byte; 0 removes the entry.
void set_tag(world::World& w, world::ObjId id, std::uint8_t value);

// The actor's reaction to a message about a person: 9, a person came by
// (an armed gang member may be remembered and reported to the gang that
// owns the actor's business); 22, the police came by.
void on_message_world(world::World& world, people::PeopleRun& run, world::object::ObjId actor,
                      world::object::ObjId person, std::uint8_t kind);
// Forgets the remembered people who have left or are no longer about.
void drop_dead_links_world(world::World& world, world::object::ObjId id);

}  // namespace sim::people::actor_message
