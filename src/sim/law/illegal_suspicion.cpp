#include "sim/illegal_suspicion.hpp"

#include "base/fatal.hpp"

namespace sim::illegal_suspicion {

bool reset_tile_now(world::World&, std::size_t, std::size_t) {
  base::not_built("sim::illegal_suspicion::reset_tile_now");
}

}  // namespace sim::illegal_suspicion
