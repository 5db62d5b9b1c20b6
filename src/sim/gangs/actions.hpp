#pragma once
// Roster actions: the member lists of gangs, lieutenants and gangsters, and
// the small operations every roster change is built from.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "sim/world/member_lists.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::gangs::actions {

// Why a roster operation refused; the organiser shows the name.
enum class ActionError : std::uint8_t { NotFound = 0, WrongClass = 1 };
std::string_view name(ActionError e);

// Where a person stands in a gang: the pool, a lieutenant's squad, or neither.
struct SquadPlace {
  enum class Kind : std::uint8_t { Pool, Team, Nowhere };
  Kind kind = Kind::Nowhere;
  world::object::ObjId lieutenant = 0;  // for Team
  bool operator==(const SquadPlace&) const = default;
};

// The member lists' links (detach, attach), kept under the roster actions'
// names for their callers.
using world::member_lists::attach;
using world::member_lists::detach;
// The gang's slot index; stops with "not a gang object" for any other object.
std::uint32_t gang_index(const world::World& world, world::object::ObjId gang);

// Takes a hired candidate off the offer lists ("any"): the gang's, or every
// gang's with GW12 on.
void unlist(world::World& w, world::object::ObjId gang, world::object::ObjId candidate);

// The gang the object's owner chain leads to; none for a gang or a free person.
std::optional<world::object::ObjId> gang_of(const world::World& w, world::object::ObjId id);
std::optional<world::object::ObjId> gang_of(std::span<const world::object::Object> objects, world::object::ObjId id);
// Whether the person is in the gang's "t1f_a" or "t1f_b".
bool is_lieutenant(const world::World& w, world::object::ObjId gang, world::object::ObjId person);
SquadPlace squad_of(const world::World& w, world::object::ObjId gang, world::object::ObjId person);
// Every person of the gang once, in list order.
std::vector<world::object::ObjId> gang_people(const world::World& w, world::object::ObjId gang);

// Copies of the object's links that a successor takes over: "+0x2C" at any
// place, "+0x48" and the named ones at places (0, 0, 0).
std::vector<world::object::Link> copied_links(const world::World& w, world::object::ObjId id,
                                              std::initializer_list<std::string_view> names);
// Removes every link whose name is one of `names`.
void clear_links(std::vector<world::object::Link>& links, std::initializer_list<std::string_view> names);
void clear_links(world::World& w, world::object::ObjId id, std::initializer_list<std::string_view> names);
// Resets a person's packed status flags: bits 0, 13 to 16 kept, bits 2 to 6
// set to 6, bit 19 set, the rest cleared (classes 11 to 30 only).
void copy_flags64(world::World& w, world::object::ObjId id);

// Retires the object for good: its sightings, lists, links, routes, home
// building and tile are let go, its life byte becomes 3 (persons) and it
// joins global row 11 once. It stays in the store.
void retire(world::World& w, world::object::ObjId id);

}  // namespace sim::gangs::actions
