#pragma once
// Messages between the people of the street.
#include <cstdint>
#include <optional>

#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}
namespace sim::tick::people {
struct Person;
struct PeopleRun;
class WorldCtx;
}  // namespace sim::tick::people
namespace sim::tick::goals {
struct Goal;
}

namespace sim::tick::messages {

// Delivers the messages queued for the person; may change its goals.
void deliver_pending(people::Person& person, world::World& world, people::PeopleRun& run);

// Dispatches a message to the working person by its kind; the caller
// stores the person.
void on_message(people::Person& person, world::World& world, people::PeopleRun& run,
                std::optional<world::object::ObjId> sender, std::uint8_t code);

// The goal engine's message to another person; ids are given plus one.
void ctx_message(people::WorldCtx& ctx, std::uint32_t receiver, std::uint32_t sender, std::uint32_t code);
void ctx_message_with(people::WorldCtx& ctx, std::uint32_t receiver, std::uint32_t sender, std::uint32_t code,
                      const goals::Goal* sender_head);

}  // namespace sim::tick::messages
