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

namespace sim::people {
struct Stubs;
}

namespace sim::orders::order_report {

// Records on the target gang or tile that the person's gang attacked it.
void gang_part_tile_target(world::World& world, const formats::save::objects::person::RouteHead& head,
                           std::uint32_t result, const world::Person& person,
                           std::optional<world::object::ObjId> target);

// Reports the person's current order and his queued orders; the person is
// not stored.
void gangster_report_orders(world::World& world, const world::Person& person);

// Reports the lieutenant's gangsters, the lieutenant and his plans at the
// end of the week; the notes of the played game's faults go to `stubs`.
void lieutenant_report_orders(world::World& world, people::Stubs& stubs, world::object::ObjId lieutenant);

}  // namespace sim::orders::order_report
