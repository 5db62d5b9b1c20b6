#pragma once
// The lieutenant's side of a finished order, and the buy premises step.
#include <cstdint>

#include "formats/save/objects/person_route.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
struct Person;
}  // namespace sim::world
namespace sim::people {
struct PeopleRun;
}  // namespace sim::people

namespace sim::orders::order_steps2 {

// Moves the squad's takings to the lieutenant and the gang, writes the
// result into the lieutenant's plans and slots and asks him to reschedule.
void order_done_world_with(world::World& world, world::object::ObjId person, world::object::ObjId lieutenant,
                           const formats::save::objects::person::RouteHead& order, std::uint8_t takings_switch);

// The step of order type 6.
void buy_step(world::Person& person, world::World& world, people::PeopleRun& run);

}  // namespace sim::orders::order_steps2
