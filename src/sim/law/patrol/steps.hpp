#pragma once
// The steps of tailing officers.
#include <cstdint>
#include <optional>

#include "sim/world/object.hpp"

namespace sim::world {
struct World;
struct Person;
}  // namespace sim::world
namespace sim::people {
struct PeopleRun;
}

namespace sim::law::patrol::steps {

// Whether the target is visible near a tailing officer.
bool find_near(world::Person& person, world::World& world, people::PeopleRun& run, world::object::ObjId target);

// The first crime event of the police or FBI object's "events" whose
// perpetrators name the object of that game id.
std::optional<world::object::ObjId> event_of_person(const world::World& world, world::object::ObjId owner,
                                                    std::uint32_t game_id);

}  // namespace sim::law::patrol::steps
