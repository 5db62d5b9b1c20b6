#include "sim/combat/building_attack/attacked_at.hpp"

#include "base/fatal.hpp"

namespace sim::combat::building_attack {

void attacked_at(world::World&, people::PeopleRun&, std::uint32_t, std::uint32_t, std::uint8_t, bool, std::uint32_t) {
  base::not_built("sim::combat::building_attack::attacked_at");
}

}  // namespace sim::combat::building_attack
