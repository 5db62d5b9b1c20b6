#include "sim/orders/plan_finish.hpp"

#include "base/fatal.hpp"

namespace sim::orders::plan_finish {

void attitude_hit(world::World&, world::object::ObjId, std::uint8_t, std::int16_t) {
  base::not_built("sim::orders::plan_finish::attitude_hit");
}

}  // namespace sim::orders::plan_finish
