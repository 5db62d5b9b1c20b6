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
}  // namespace sim::tick::people

namespace sim::tick::messages {

// Delivers the messages queued for the person; may change its goals.
void deliver_pending(people::Person& person, world::World& world, people::PeopleRun& run);

// Dispatches a message to the working person by its kind; the caller
// stores the person.
void on_message(people::Person& person, world::World& world, people::PeopleRun& run,
                std::optional<world::object::ObjId> sender, std::uint8_t code);

}  // namespace sim::tick::messages
