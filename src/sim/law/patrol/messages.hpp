#pragma once
// Messages to law officers and their walks.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "sim/world/object.hpp"
#include "sim/people/people_run.hpp"

namespace sim::world {
struct World;
}
namespace sim::world {
struct Person;
}

namespace sim::people {
struct PeopleRun;
}  // namespace sim::people

namespace sim::people {
struct Stubs;
}

namespace sim::law::patrol::officer {

// A squad boss's queue holds at most this many messages; past it the
// oldest is dropped under the note.
inline constexpr std::size_t QUEUE_CAP = 4096;
inline constexpr const char* NOTE_QUEUE_CAPPED = "boss queue capped at 4096";

struct Message {
  world::object::ObjId sender = 0;
  std::uint8_t kind = 0;
  bool operator==(const Message&) const = default;
};

// Queues a message for the recipient (a "patrol.msgq" link numbered one
// past the newest); none to oneself or to a person whose state byte is set.
void queue_message(world::World& world, world::object::ObjId recipient, world::object::ObjId sender,
                   std::uint8_t kind, people::Stubs* notes = nullptr);
// Takes the newest queued message; a link naming no object is dropped and
// gives none.
std::optional<Message> pop_message(world::World& world, world::object::ObjId recipient);
// The message in the officer's pending slot ("+0x48" and its kind byte).
std::optional<Message> pending(const world::World& world, world::object::ObjId officer);

// A message to a policeman or an FBI agent; `settings` packs the fault
// flags GB2, GP4 and GQ10 into bits 0-7, 8-15 and 16-23.
void officer_message(world::Person& person, world::World& world, people::PeopleRun& run,
                     world::object::ObjId sender, std::uint8_t code, std::uint32_t settings);
// Plans the walk to the person's first walking goal again.
void replan_to_first_walk(world::Person& person, world::World& world, people::PeopleRun& run);

}  // namespace sim::law::patrol::officer

namespace sim::law::patrol::messages {

// A message to a police squad leader or an FBI leader.
void boss_message(world::Person& person, world::World& world, people::PeopleRun& run,
                  world::object::ObjId sender, std::uint8_t code, std::uint32_t settings);
// The leader's car arrived.
void car_arrived(world::Person& person, world::World& world, people::PeopleRun& run);

}  // namespace sim::law::patrol::messages
