#pragma once
// What an officer looks at: the scan of the street around it.
#include <cstdint>
#include <vector>

#include "sim/people/people_run.hpp"
#include "sim/world/person.hpp"

namespace sim::world {
struct World;
}

namespace sim::law::patrol::officer {

// Adds the people the officer sees to its seen list.
void scan(world::Person& person, world::World& world, people::PeopleRun& run, std::vector<world::object::ObjId>& seen,
          std::uint32_t options);

}  // namespace sim::law::patrol::officer
