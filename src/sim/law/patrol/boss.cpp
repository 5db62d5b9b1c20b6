#include "sim/law/patrol/boss.hpp"

#include "base/fatal.hpp"

namespace sim::law::patrol::squad {

void boss_step(world::Person&, world::World&, people::PeopleRun&, std::uint8_t&, std::uint32_t, bool&) {
  base::not_built("sim::law::patrol::squad::boss_step");
}

}  // namespace sim::law::patrol::squad
