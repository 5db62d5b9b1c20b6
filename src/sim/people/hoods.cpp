#include "sim/people/hoods.hpp"

#include "base/fatal.hpp"

namespace sim::people::hoods {

std::int32_t gang_size(const world::World&, std::uint32_t) { base::not_built("sim::people::hoods::gang_size"); }

}  // namespace sim::people::hoods
