#pragma once
// Delivering the pending messages of a law officer.
#include <cstdint>

namespace sim::world {
struct World;
}
namespace sim::world {
struct Person;
}

namespace sim::people {
struct PeopleRun;
}  // namespace sim::people

namespace sim::law::patrol::officer {

// `options` holds the context's three option bytes.
void deliver(world::Person& person, world::World& world, people::PeopleRun& run, std::uint8_t& out,
             std::uint32_t options);

}  // namespace sim::law::patrol::officer
