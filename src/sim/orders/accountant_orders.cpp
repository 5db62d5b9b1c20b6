/*
 * Judges from an order's type, phase and target whether it counts as carried out, and looks up an
 * object's first vehicle. Both helpers only read what they are given.
 */
#include "sim/orders/accountant_orders.hpp"

#include "base/fatal.hpp"
#include "sim/people/people_run.hpp"
#include "sim/plans/flags.hpp"
#include "sim/world/world.hpp"

namespace sim::orders::accountant_orders {

void tick(world::Person&, world::World&, people::PeopleRun&) { base::not_built("sim::orders::accountant_orders::tick"); }

// The phase must reach the limit of its type. Type 19 in phase 3 passes without a target but needs
// 4 with one; types 20, 24 and 26 fail without a target, and unlisted types fail in any phase.
bool far_enough(std::uint8_t type, std::uint16_t flags, bool has_target, std::uint8_t target_type) {
  const std::uint16_t p = plans::flags::phase_of(flags);
  switch (type) {
    case 0: case 1: case 2: case 9: case 41: return p >= 2;
    case 8: case 31: case 36: return p >= 3;
    case 6: case 7: case 12: case 17: case 18: case 21: return p >= 4;
    case 25: case 27: case 28: return p >= ((flags & plans::flags::REPEAT) != 0 ? 4 : 3);
    case 19: return p >= (has_target ? 4 : 3);
    case 15: return p >= (has_target ? 2 : 5);
    case 20: return has_target && p >= 7;
    case 26: return has_target && p >= 2;
    case 24: return has_target && p >= (target_type == 15 ? 4 : 5);
    default: return false;
  }
}

std::pair<bool, world::object::ObjId> car_of(const world::World& w, world::object::ObjId id) {
  const auto cars = w.obj(id).child_list("vehicle");
  if (cars.empty()) return {false, 0};
  return {!w.is_dead(cars.front()), cars.front()};
}

}  // namespace sim::orders::accountant_orders
