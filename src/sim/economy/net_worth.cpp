#include "sim/economy/net_worth.hpp"

#include "base/fatal.hpp"

namespace sim::economy::net_worth {

NetWorthParts gang_net_worth(const world::World&, std::uint32_t, const world::fast_hash::LinkMap&) {
  base::not_built("sim::economy::net_worth::gang_net_worth");
}

std::int32_t gang_avg_9c(const world::World&, world::object::ObjId) {
  base::not_built("sim::economy::net_worth::gang_avg_9c");
}

}  // namespace sim::economy::net_worth
