#pragma once
// Messages to law officers and their walks.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "formats/save/objects/person.hpp"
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
// The message in the officer's pending slot (its sender link and kind byte).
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

inline constexpr const char* NOTE_CAR_KEPT = "Detective_take_order: car slot +0x40 (vehicle goal kept)";
inline constexpr const char* NOTE_PRISONER_NO_ORDER =
    "Detective_suspend_order: prisoner without an order +0x54 (the original crashes)";

// A boss sitting in a car answers a message: 0 park the car, 1 the car
// arrived, 2 nothing.
std::uint8_t busy_answer(std::uint8_t kind, const formats::save::objects::person::RouteHead& order);
// The boss chases the target with a new order.
void chase(world::Person& boss, world::World& world, people::PeopleRun& run, world::object::ObjId target,
           std::uint32_t settings);
// The officer takes the order (a vehicle goal at the head stays), his
// former order waiting at the front of his list; the squad copies it.
void take_order(world::Person& officer, world::World& world, people::PeopleRun& run,
                const formats::save::objects::person::RouteHead& order, std::optional<world::object::ObjId> target);
// Prepares the current order for a later resumption and puts it back at
// the front of the order list.
void suspend_order(world::Person& officer, world::World& world, people::PeopleRun& run);
// The prisoner of the officer stands where he is.
void prisoner_stands(world::object::ObjId officer, world::World& world, people::PeopleRun& run);

}  // namespace sim::law::patrol::messages
