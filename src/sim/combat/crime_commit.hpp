#pragma once
// Street crimes committed by gangsters.
#include <optional>

#include "sim/world/object.hpp"

namespace sim::world {
struct World;
struct Person;
}  // namespace sim::world
namespace sim::people {
struct PeopleRun;
}

namespace sim::combat::crime_commit {

// Commits the crime of the gangster's current order in the name of his
// squad or lieutenant; the crime event, if one was made.
std::optional<world::object::ObjId> commit_crime(world::Person& person, world::World& world, people::PeopleRun& run,
                                             bool with_victim, world::object::ObjId victim);

}  // namespace sim::combat::crime_commit
