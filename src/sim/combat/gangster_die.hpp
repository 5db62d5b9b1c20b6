#pragma once
// The death of a gangster: his orders' results, his squad's heir.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "formats/save/objects/person_route.hpp"
#include "formats/save/report.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
struct Person;
}  // namespace sim::world
namespace sim::people {
struct PeopleRun;
}

namespace sim::combat::gangster_die {

using formats::save::objects::person::RouteHead;
using world::object::ObjId;

void gangster_die(world::Person& person, world::World& world, people::PeopleRun& run);

// The report's copy of an order head, marked done.
formats::save::report::ReportObject report_object(const RouteHead& head);
// Files the result of one planned order of the person, merging it into an
// earlier result of the same order; the caller's items lose those already filed.
void report_result_items(world::World& world, const RouteHead& head, std::uint32_t result,
                         const world::Person& person, std::vector<formats::save::report::Item>& items);
// The same with no items, its filing credited to the counter.
void report_result(world::World& world, std::uint16_t& counter, const RouteHead& head, std::uint32_t result,
                   const world::Person& person);
// Files the current order and every queued order but returns to base.
void report_orders(world::World& world, std::uint16_t& counter, const world::Person& person, std::uint32_t result);
// The target object of one of the person's orders.
std::optional<ObjId> order_target(const world::World& world, const world::Person& person, const RouteHead& head);
// Runs the operation and moves the results it filed from the world's
// order serial to the counter (16-bit, wrapping).
void report_serial_to_tick(world::World& world, std::uint16_t& counter, const std::function<void()>& operation);

}  // namespace sim::combat::gangster_die
