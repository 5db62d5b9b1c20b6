#pragma once
// The steps of a squad leader's death: his squad, his heir and what the
// heir takes over.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "sim/world/object.hpp"

namespace sim::world {
struct World;
struct Person;
}  // namespace sim::world
namespace sim::people {
struct PeopleRun;
}

namespace sim::combat::gangster_die {

using world::object::ObjId;

// Whether the person sits at the wheel: an order whose head goal (inside a
// compound head) is a vehicle goal not being left.
bool driving(const world::Person& person);
// The life state of a person (classes 11 to 30); none for other objects.
std::optional<std::uint8_t> life(const world::World& world, ObjId id);
// The index of the first living member (state 0).
std::optional<std::size_t> successor(std::span<const std::uint8_t> states);
// Moves the object into the parent's child list `field` (a static text).
void move_child(world::World& world, ObjId child, ObjId parent, std::string_view field);
// Takes the object out of its owner's list and clears its owner.
void leave_owner(world::World& world, ObjId child);
// A hood made a squad gangster: the new object, none (with a note) for a
// person of another class.
std::optional<ObjId> promote(world::World& world, people::PeopleRun& run, ObjId hood);

// What the heir of a dead leader is given besides the squad.
struct Inheritance {
  std::optional<ObjId> car;         // the car he is to drive
  std::optional<ObjId> lieutenant;  // a live lieutenant to go under
  bool mark = false;                // the dead counts as dead while the marker changes
};
// The heir takes over the dead leader's car, orders, links, squad and
// marker places and goes under the lieutenant.
void take_over(world::World& world, people::PeopleRun& run, world::Person& dead, ObjId heir, const Inheritance& what);

// The squad's members and their life states (255 for no person).
struct SquadSnapshot {
  std::vector<ObjId> members;
  std::vector<std::uint8_t> states;
};
SquadSnapshot squad_snapshot(const world::World& world, ObjId leader);
// Removes the member from the leader's squad and promotes him when a hood;
// the object that inherits, none when the promotion failed.
std::optional<ObjId> heir_of(world::World& world, people::PeopleRun& run, ObjId leader, ObjId member, bool at_wheel);
// Takes the person out of his car: the car, none when he rode none.
std::optional<ObjId> leave_car(world::World& world, ObjId person);
// Marks the person's squad marker finished unless he leads a street squad.
void finish_marker(world::World& world, people::PeopleRun& run, ObjId person);
// Removes the marker's people list of a leader who leaves his slot.
void leave_marker(world::World& world, people::PeopleRun& run, ObjId person);

}  // namespace sim::combat::gangster_die
