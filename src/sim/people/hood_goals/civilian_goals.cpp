#include "sim/tick/hood_goals/civilian_goals.hpp"

#include "base/fatal.hpp"

namespace sim::tick::hood_goals {

void civilian_die_tick(people::Person&, world::World&, people::PeopleRun&) {
  base::not_built("sim::tick::hood_goals::civilian_die_tick");
}
void fire_tick(people::Person&, world::World&, people::PeopleRun&) { base::not_built("sim::tick::hood_goals::fire_tick"); }

}  // namespace sim::tick::hood_goals
