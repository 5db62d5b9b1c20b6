#pragma once
// The officers' rule for the people they remember, applied before a save.
#include <span>
#include <vector>

#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}
namespace sim::world {
struct Person;
}

namespace sim::people {
}
namespace sim::people {
struct TickState;
}

namespace sim::law::patrol::officer {

// The seen list an officer keeps when the game is saved.
std::vector<world::object::ObjId> prune(world::World& world, world::Person& person,
                                        std::span<const world::object::ObjId> seen, people::TickState& tick);

}  // namespace sim::law::patrol::officer
