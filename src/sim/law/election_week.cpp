#include "sim/law/election_week.hpp"

#include "base/fatal.hpp"

namespace sim::law::election_week {

Race load(const world::World&) { base::not_built("sim::law::election_week::load"); }
Leader leader_world(const world::World&) { base::not_built("sim::law::election_week::leader_world"); }

}  // namespace sim::law::election_week
