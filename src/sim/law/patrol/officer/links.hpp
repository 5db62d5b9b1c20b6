#pragma once
// Reading and replacing an object's named links.
#include <optional>
#include <string_view>

#include "sim/world/world.hpp"

namespace sim::law::patrol::officer {

// The live object that the first link of that name points at; none when
// that link is missing, not resolved, or names a dead or unknown slot.
std::optional<world::ObjId> link_obj(const world::World& w, world::ObjId id, std::string_view field);

// Replaces the object's links of that name at (0, 0, 0) by one to `target`
// (none: removes them).
void set_link(world::World& w, world::ObjId id, std::string_view field, std::optional<world::ObjId> target);

}  // namespace sim::law::patrol::officer
