#pragma once
// What a gang's attack orders leave on the gang or tile they hit.
#include <cstdint>
#include <optional>

#include "formats/save/objects/person_route.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
struct Person;
}  // namespace sim::world

namespace sim::orders::order_report {

// Records on the target gang or tile that the person's gang attacked it.
void gang_part_tile_target(world::World& world, const formats::save::objects::person::RouteHead& head,
                           std::uint32_t result, const world::Person& person,
                           std::optional<world::object::ObjId> target);

// Reports the person's current order and his queued orders; the person is
// not stored.
void gangster_report_orders(world::World& world, const world::Person& person);

}  // namespace sim::orders::order_report
