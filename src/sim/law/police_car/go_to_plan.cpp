#include "sim/police_car/go_to_plan.hpp"

#include "base/fatal.hpp"

namespace sim::police_car {

std::vector<TileMark> go_to_plan(const map::Map&, rng::GameRng&, PlanRequest&) {
  base::not_built("sim::police_car::go_to_plan");
}

}  // namespace sim::police_car
