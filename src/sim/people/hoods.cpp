#include "sim/hoods.hpp"

#include "base/fatal.hpp"

namespace sim::hoods {

std::int32_t gang_size(const world::World&, std::uint32_t) { base::not_built("sim::hoods::gang_size"); }

}  // namespace sim::hoods
