#pragma once
// The order step of a police squad's detective or an FBI leader.
#include <cstdint>

#include "sim/people/people_run.hpp"
#include "sim/world/person.hpp"

namespace sim::world {
struct World;
}

namespace sim::law::patrol::squad {

// One tick of the boss's orders; clears `squad_steps` when his squad must
// not step this tick.
void boss_step(world::Person& boss, world::World& world, people::PeopleRun& run, std::uint8_t& scratch,
               std::uint32_t options, bool& squad_steps);

}  // namespace sim::law::patrol::squad
