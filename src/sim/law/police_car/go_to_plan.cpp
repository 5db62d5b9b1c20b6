#include "sim/law/police_car/go_to_plan.hpp"

#include "base/fatal.hpp"

namespace sim::law::police_car {

std::vector<world::TileMark> go_to_plan(const world::map::Map&, core::rng::GameRng&, PlanRequest&) {
  base::not_built("sim::law::police_car::go_to_plan");
}

}  // namespace sim::law::police_car
