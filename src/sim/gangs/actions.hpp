#pragma once
// Roster actions.
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "sim/core/switch.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::gangs::actions {

inline core::Switch FIX_GW12;
inline void set_fix_gw12(bool on) { FIX_GW12.set(on); }
inline bool fix_gw12() { return FIX_GW12.on(); }

// Takes the member out of the list his owner field names and off the free
// people's rows.
void detach(world::World& world, world::object::ObjId member);
// The gang's slot index; stops with "not a gang object" for any other object.
std::uint32_t gang_index(const world::World& world, world::object::ObjId gang);

// Takes the member out of its recorded owner's list, adds it to the owner's
// first child list of that name unless it is there already (making the list
// when the owner has none) and records the owner on the member.
void attach(world::World& w, world::object::ObjId member, world::object::ObjId owner, std::string_view list);

// Removes every link whose name is one of `names`.
void clear_links(std::vector<world::object::Link>& links, std::initializer_list<std::string_view> names);

// Retires the object for good: its sightings, lists, links, routes, home
// building and tile are let go, its life byte becomes 3 (persons) and it
// joins global row 11 once. It stays in the store.
void retire(world::World& w, world::object::ObjId id);

}  // namespace sim::gangs::actions
