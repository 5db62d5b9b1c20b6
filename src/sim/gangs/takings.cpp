#include "sim/gangs/takings.hpp"

#include "base/fatal.hpp"

namespace sim::gangs::takings {

void member_week(world::World&, world::object::ObjId, MemberWeekRecord&) {
  base::not_built("sim::economy::takings::member_week");
}

}  // namespace sim::gangs::takings
