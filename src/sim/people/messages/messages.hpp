#pragma once
// Messages between the people of the street: a one-byte code and an
// optional sender, handled at once on a working copy of the receiver or
// left pending on it for its own tick; the handlers by person kind, and the
// reactions they share (spotting, looking around, a car's arrival, tails,
// flight).
#include <cstdint>
#include <optional>
#include <span>

#include "sim/world/goal.hpp"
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
class WorldCtx;
}  // namespace sim::people
namespace sim::people::messages {

using world::object::ObjId;

// Person kinds (record class bytes) the messages tell apart.
namespace kind {
inline constexpr std::uint8_t POLICE = 0x11, POLICE_LEADER = 0x12, FBI = 0x13, FBI_LEADER = 0x14, ACCOUNTANT = 0x1A,
                              LAWYER = 0x1B, GANGSTER = 0x1C, HOOD = 0x1D, LIEUTENANT = 0x1F;
}

// Divergence notes.
inline constexpr const char* NOTE_OFFICER_NO_SENDER = "officer message without sender";
inline constexpr const char* NOTE_NOT_MELEE_CODE = "slot +0x5C from the goal code (not a close-combat code)";
inline constexpr const char* NOTE_MELEE_NEEDS_HEAD = "close-combat message 0xD / 0x11 (needs the sender's head goal)";
inline constexpr const char* NOTE_FLEE_NO_SENDER = "slot +0xF8 with no sender (the original crashes)";
inline constexpr const char* NOTE_HOOD_NO_GANGSTER = "Hood_on_message: gangster +0xBC missing (the original crashes)";
inline constexpr const char* NOTE_RUNNER_SPOTTED =
    "Gangster_on_message 9, business runner spotted: slot list +0x2C / vt +0x98 not ported";
inline constexpr const char* NOTE_OFFICERS_NO_SENDER = "Gangster_fight_officers with no sender (the original crashes)";
inline constexpr const char* NOTE_FLEE_NO_ORDER = "Person_flee_from without an order (the original crashes)";

// ---- delivery ----

// Delivers the messages queued for the person; may change its goals.
void deliver_pending(world::Person& person, world::World& world, people::PeopleRun& run);

// Dispatches a message to the working person by its kind; the caller
// stores the person.
void on_message(world::Person& person, world::World& world, people::PeopleRun& run, std::optional<ObjId> sender,
                std::uint8_t code);

// Starts the person's head goal with the engine of its kind.
void start_goal(world::Person& person, world::World& world, people::PeopleRun& run);

// Handles a message to a stored person at once.
void send(world::World& world, people::PeopleRun& run, ObjId receiver, std::optional<ObjId> sender,
          std::uint8_t code);
// The same from inside a handler holding `holder`: the holder is stored
// before and loaded again after, so no person has two working copies.
void send_holding(world::Person& holder, world::World& world, people::PeopleRun& run, ObjId receiver,
                  std::optional<ObjId> sender, std::uint8_t code);

// The goal engine's message to another person; ids are given plus one.
void ctx_message(people::WorldCtx& ctx, std::uint32_t receiver, std::uint32_t sender, std::uint32_t code);
void ctx_message_with(people::WorldCtx& ctx, std::uint32_t receiver, std::uint32_t sender, std::uint32_t code,
                      world::goals::Goal* sender_head);

// ---- handlers by kind ----

void person_on_message(world::Person& person, world::World& world, people::PeopleRun& run,
                       std::optional<ObjId> sender, std::uint8_t code);
void hood_on_message(world::Person& person, world::World& world, people::PeopleRun& run, std::optional<ObjId> sender,
                     std::uint8_t code);
void gangster_on_message(world::Person& person, world::World& world, people::PeopleRun& run,
                         std::optional<ObjId> sender, std::uint8_t code);

// The close-combat code rule on the receiver's goals: 0 nothing more, 1 a
// blow to apply, 2 a close-combat goal was removed, 3 start the head goal.
// `sender_ref` is the sender's id + 1, 0 none; `flags` the receiver's flag
// word, whose stand-up bits code 19 sets.
std::uint8_t melee_codes(bool has_order, std::uint32_t& flags, world::goals::GoalList& goals,
                         const world::goals::Goal* sender_head, std::uint32_t sender_ref, std::uint8_t code);

// Whether a gangster reports the fight of `sender` that it hears of.
bool code0_fight_report(world::Person& person, world::World& world, people::PeopleRun& run, ObjId sender);

// ---- tests and reactions ----

// The record class byte of an object class; none for classes without one.
std::optional<std::uint8_t> record_class(world::object::Class c);
// Weapons 1, 2, 3, 9 and 10.
bool firearm(std::uint8_t weapon);
// The weapon of a hood, gangster or lieutenant; 0 for anybody else.
std::uint8_t weapon_of(const world::World& world, ObjId id);
bool armed_group(std::uint8_t weapon, std::span<const std::uint8_t> members);
bool armed(const world::World& world, ObjId id);
bool in_melee(const world::Person& person, const world::World& world);
bool busy_in_car(const world::Person& person);
std::optional<std::uint8_t> head_kind(const world::Person& person);
// The flag byte of a gangster's or lieutenant's record; 0 for others.
std::uint8_t flags_150(const world::World& world, ObjId id);

void count_tails(world::Person& person, world::World& world);
void gangster_spotted(world::Person& person, world::World& world, people::PeopleRun& run,
                      std::optional<ObjId> sender, std::uint8_t code);
void look_around_message(world::Person& person, world::World& world, people::PeopleRun& run,
                         std::optional<ObjId> sender);
void gangster_car_arrived(world::Person& person, world::World& world, people::PeopleRun& run);
void flee_from(world::Person& person, world::World& world, people::PeopleRun& run, ObjId sender);

}  // namespace sim::people::messages
