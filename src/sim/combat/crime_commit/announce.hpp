#pragma once
// A group taking note of a crime event in its area, in order of gravity.
#include <cstdint>
#include <optional>

#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::combat::crime_commit {

// The gravity of a crime type for the groups' lists (lower first), none
// when a group does not note it in the event's state.
std::optional<std::uint8_t> announce_priority(std::uint8_t crime_type, std::uint8_t state);
// The group (class 29) notes the event (class 31) when its area holds the
// event's block and no group noted it yet; true when it did.
bool announce(world::World& world, world::object::ObjId group, world::object::ObjId event);

}  // namespace sim::combat::crime_commit
