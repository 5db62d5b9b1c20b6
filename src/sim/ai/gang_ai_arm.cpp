#include "sim/ai/gang_ai_arm.hpp"

#include "base/fatal.hpp"

namespace sim::ai::gang_ai_arm {

std::vector<ArmEntry> lieutenant_scores(world::World&, std::uint32_t, world::object::ObjId) {
  base::not_built("sim::ai::gang_ai_arm::lieutenant_scores");
}

void set_weapon(world::World&, world::object::ObjId, std::uint8_t) {
  base::not_built("sim::ai::gang_ai_arm::set_weapon");
}

}  // namespace sim::ai::gang_ai_arm
