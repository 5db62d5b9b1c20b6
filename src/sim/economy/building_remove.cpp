#include "sim/economy/building_remove.hpp"

#include "base/fatal.hpp"

namespace sim::economy::building_remove {

bool is_anchor(const world::World&, const world::map::Map&, std::uint32_t, std::uint32_t) {
  base::not_built("sim::economy::building_remove::is_anchor");
}

}  // namespace sim::economy::building_remove
