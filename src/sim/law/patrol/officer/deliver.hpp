#pragma once
// Delivering the pending messages of a law officer.
#include <cstdint>

namespace sim::world {
struct World;
}
namespace sim::tick::people {
struct Person;
struct PeopleRun;
}  // namespace sim::tick::people

namespace sim::patrol::officer {

// `options` holds the context's three option bytes.
void deliver(tick::people::Person& person, world::World& world, tick::people::PeopleRun& run, std::uint8_t& out,
             std::uint32_t options);

}  // namespace sim::patrol::officer
