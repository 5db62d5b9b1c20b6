#include "sim/combat/building_attack/controller_slot.hpp"

#include "base/fatal.hpp"

namespace sim::combat::building_attack {

std::pair<std::uint32_t, std::uint32_t> controller_slot_tile(const world::World&, const world::map::Map&, std::uint32_t,
                                                             std::uint32_t) {
  base::not_built("sim::combat::building_attack::controller_slot_tile");
}

}  // namespace sim::combat::building_attack
