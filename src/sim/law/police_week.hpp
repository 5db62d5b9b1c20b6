#pragma once
// The police week.
#include <optional>
#include <vector>

#include "formats/save/objects/police.hpp"
#include "sim/world/pos.hpp"

#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}
namespace sim::world::map {
struct Map;
}
namespace sim::core::rng {
struct GameRng;
}

namespace sim::law::police_week {

// The free policemen as the pool holds them: the police object's first
// "type11" list with each stale entry of the world put back at its place
// (at the end when the place lies past it), in stale-list order.
std::vector<world::object::ObjId> pool_with_stale(const world::World& w, world::object::ObjId police);

// Drops a policeman from the police lists and retires his object.
void retire_policeman(world::World& world, world::object::ObjId policeman);

}  // namespace sim::law::police_week

