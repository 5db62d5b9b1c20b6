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
std::optional<world::object::ObjId> slot_144(world::Person& person, world::World& world, people::PeopleRun& run,
                                             bool with_victim, world::object::ObjId victim);

// The crimes the orders and the shooting goal commit; their tests swap the
// entry with base::TableSwap.
struct Crimes {
  std::optional<world::object::ObjId> (*slot_144)(world::Person&, world::World&, people::PeopleRun&, bool,
                                                  world::object::ObjId);

  static Crimes standard() { return {&crime_commit::slot_144}; }
};

}  // namespace sim::combat::crime_commit
