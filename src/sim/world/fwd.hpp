#pragma once
// Forward declarations of the world, person, map and people-run types that
// the order and gang headers name in their signatures.

namespace sim::world {
struct World;
struct Person;
}  // namespace sim::world
namespace sim::world::map {
struct Map;
}
namespace sim::people {
struct PeopleRun;
}
