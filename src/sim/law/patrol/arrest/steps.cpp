#include "sim/law/patrol/arrest/steps.hpp"

#include "base/fatal.hpp"

namespace sim::law::patrol::arrest {

void raid_step(world::Person&, world::World&, people::PeopleRun&) { base::not_built("sim::law::patrol::arrest::raid_step"); }
void chase_step(world::Person&, world::World&, people::PeopleRun&) {
  base::not_built("sim::law::patrol::arrest::chase_step");
}
void gather_step(world::Person&, world::World&, people::PeopleRun&) {
  base::not_built("sim::law::patrol::arrest::gather_step");
}
void escort_step(world::Person&, world::World&, people::PeopleRun&) {
  base::not_built("sim::law::patrol::arrest::escort_step");
}
void leader_investigate_step(world::Person&, world::World&, people::PeopleRun&) {
  base::not_built("sim::law::patrol::arrest::leader_investigate_step");
}

bool arrest_impl(world::Person&, world::World&, people::PeopleRun&, std::uint8_t&, world::object::ObjId, bool, bool) {
  base::not_built("sim::law::patrol::arrest::arrest_impl");
}

Investigate investigate_step(core::rng::GameRng& rng, std::uint32_t people) {
  const std::uint32_t r = rng.next() % 3;
  if (r == 1) return {Investigate::Event, 0};
  if (r == 2 && people > 0) return {Investigate::Person, rng.next() % people};
  return {};
}

}  // namespace sim::law::patrol::arrest
