#include "sim/combat/crime_commit.hpp"

#include "base/fatal.hpp"

namespace sim::combat::crime_commit {

std::optional<world::object::ObjId> slot_144(world::Person&, world::World&, people::PeopleRun&, bool,
                                             world::object::ObjId) {
  base::not_built("sim::combat::crime_commit::slot_144");
}

}  // namespace sim::combat::crime_commit
