#include "sim/law/illegal_suspicion.hpp"

#include "base/fatal.hpp"

namespace sim::law::illegal_suspicion {

bool reset_tile_now(world::World&, std::size_t, std::size_t) {
  base::not_built("sim::law::illegal_suspicion::reset_tile_now");
}

}  // namespace sim::law::illegal_suspicion
