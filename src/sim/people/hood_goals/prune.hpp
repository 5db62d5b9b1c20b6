#pragma once
// The hoods' rule for the people they remember, applied before a save.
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

namespace sim::people::hood_goals {

// The seen list a hood or gang member keeps when the game is saved.
std::vector<world::object::ObjId> prune(world::World& world, world::Person& person,
                                        std::span<const world::object::ObjId> seen, people::TickState& tick);

}  // namespace sim::people::hood_goals
