#include "sim/plans/street_order.hpp"

#include "base/fatal.hpp"

namespace sim::plans::street_order {

void drop_order(world::World&, ObjId) { base::not_built("sim::plans::street_order::drop_order"); }
std::optional<ObjId> from_hood(world::World&, people::PeopleRun&, ObjId) {
  base::not_built("sim::plans::street_order::from_hood");
}
std::optional<ObjId> hood_copy(world::World&, people::PeopleRun&, ObjId) {
  base::not_built("sim::plans::street_order::hood_copy");
}
std::vector<ObjId> hoods(const world::World&, ObjId) { base::not_built("sim::plans::street_order::hoods"); }
bool regroup_lists(world::World&, people::PeopleRun&, ObjId) {
  base::not_built("sim::plans::street_order::regroup_lists");
}
void retire(world::World&, people::PeopleRun&, ObjId) { base::not_built("sim::plans::street_order::retire"); }

}  // namespace sim::plans::street_order
