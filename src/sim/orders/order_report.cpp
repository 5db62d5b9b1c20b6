/*
 * Each of the three reports passes its own qualified name to base::not_built and reads none of its
 * arguments, hence the unnamed parameters.
 */
#include "sim/orders/order_report.hpp"

#include "base/fatal.hpp"

namespace sim::orders::order_report {

void gang_part_tile_target(world::World&, const formats::save::objects::person::RouteHead&, std::uint32_t,
                           const world::Person&, std::optional<world::object::ObjId>) {
  base::not_built("sim::orders::order_report::gang_part_tile_target");
}

void gangster_report_orders(world::World&, const world::Person&) {
  base::not_built("sim::orders::order_report::gangster_report_orders");
}

}  // namespace sim::orders::order_report

namespace sim::orders::order_report {

// Takes the lieutenant by id, where the gangster's report takes the person himself.
void lieutenant_report_orders(world::World&, people::Stubs&, world::object::ObjId) {
  base::not_built("sim::orders::order_report::lieutenant_report_orders");
}

}  // namespace sim::orders::order_report
