#include "sim/ai/gang_ai_arm.hpp"

#include "base/fatal.hpp"
#include "sim/law/patrol/arrest/raw.hpp"

namespace sim::ai::gang_ai_arm {

std::vector<ArmEntry> lieutenant_scores(world::World&, std::uint32_t, world::object::ObjId) {
  base::not_built("sim::ai::gang_ai_arm::lieutenant_scores");
}

void set_weapon(world::World& w, world::object::ObjId person, std::uint8_t weapon) {
  if (weapon != 0) base::not_built("sim::ai::gang_ai_arm::set_weapon");
  law::patrol::arrest::raw::set_weapon(w, person, 0);
}

}  // namespace sim::ai::gang_ai_arm
