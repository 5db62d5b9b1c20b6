#pragma once
// A law officer in the street: policeman, detective, FBI agent or FBI
// leader, stepped by its own engine.
#include <cstdint>

#include "sim/people/people_run.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::law::patrol::officer {

// One tick of the officer: unless its slot is dead, loads it through the
// World's person pool, runs the engine and stores it back.
void tick(world::World& world, people::PeopleRun& run, std::uint8_t& scratch, world::object::ObjId officer,
          std::uint32_t options);

}  // namespace sim::law::patrol::officer
