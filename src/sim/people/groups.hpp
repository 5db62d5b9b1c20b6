#pragma once
// The ticks of groups and their members and of place walkers.
//
// A group (class T23) sends its free members to its spots (crime events,
// its links "+0x9C" numbered by their first index word) one by one; a
// member walks to its spot, aims and fires, moves a little and fires
// again, and walks back to the group. A walker (class T24) goes from one
// to the next of its four stored places. Whatever they do not handle
// themselves goes to the civilian tick.
#include <cstdint>
#include <optional>

#include "sim/world/pos.hpp"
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

namespace sim::people::groups {

inline constexpr const char* NOTE_NO_PATH = "slot +0x30 of a group member without a path (0x702A30)";
inline constexpr const char* NOTE_NO_DESTINATION =
    "Pos_random_destination found nothing (BUGS.md GB1: the original never returns)";
inline constexpr const char* NOTE_ORDER_TYPE = "Order_plan with an order type other than 0 (Walker24)";

// Order types and the walker's phase (bits 10 to 14 of the order flags).
inline constexpr std::uint8_t ORDER_AT_SPOT = 4, ORDER_RETURN = 16;
inline constexpr std::uint16_t PHASE_SHIFT = 10, PHASE_MASK = 31;

// A group member; `group` the object its "+0x70" link names.
void person19_tick(world::Person& p, world::World& w, people::PeopleRun& run,
                   std::optional<world::object::ObjId> group);
void group23_tick(world::Person& p, world::World& w, people::PeopleRun& run);
void walker24_tick(world::Person& p, world::World& w, people::PeopleRun& run);

// Re-plans the person's goals toward its order target.
void order_plan_path(world::Person& p, world::World& w, people::PeopleRun& run);
// The walker phase of the order becomes 1; nothing without an order.
void set_phase(world::Person& p);
// The walk of a member from one firing place near its spot to the next;
// `e` the spot goal's phase counter.
void member_moves(world::Person& p, world::World& w, people::PeopleRun& run, std::uint16_t e);
// Replace every "t19.spot" (or "t19.used") link of the member by one.
void set_spot(world::World& w, world::object::ObjId member, const world::Pos& spot);
void set_used_bit(world::World& w, world::object::ObjId member);

}  // namespace sim::people::groups
