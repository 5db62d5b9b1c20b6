/*
 * Gives both entry points bodies that do no work: each passes its own qualified name to
 * base::not_built.
 */
#include "sim/week.hpp"

#include "base/fatal.hpp"

namespace sim::week {

formats::save::objects::person::Gang& gang_data_mut(world::World&, std::uint32_t) {
  base::not_built("sim::week::gang_data_mut");
}

net_worth::NetWorthParts net_worth(world::World&, std::uint32_t) { base::not_built("sim::week::net_worth"); }

}  // namespace sim::week
