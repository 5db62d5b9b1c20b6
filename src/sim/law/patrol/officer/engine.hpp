#pragma once
// The per-tick behaviour of one law officer.
#include <cstdint>

#include "sim/people/people_run.hpp"
#include "sim/world/person.hpp"

namespace sim::world {
struct World;
}

namespace sim::law::patrol::officer {

void engine(world::Person& person, world::World& world, people::PeopleRun& run, std::uint8_t& scratch,
            std::uint32_t options);

}  // namespace sim::law::patrol::officer
