#pragma once
// The accountants' order loop, and the test shared by the order loops of
// whether an ending order got far enough to be reported as carried out.
#include <cstdint>
#include <utility>

#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}
namespace sim::world {
struct Person;
}

namespace sim::people {
struct PeopleRun;
}  // namespace sim::people

namespace sim::orders::accountant_orders {

void tick(world::Person& p, world::World& w, people::PeopleRun& run);

// Whether an order of the type with these flags (program order) got far
// enough; `has_target` and `target_type` describe its target.
bool far_enough(std::uint8_t type, std::uint16_t flags, bool has_target, std::uint8_t target_type);
// (has car, car id): the first id of the object's child list "vehicle", when not removed.
std::pair<bool, world::object::ObjId> car_of(const world::World& w, world::object::ObjId id);

}  // namespace sim::orders::accountant_orders
