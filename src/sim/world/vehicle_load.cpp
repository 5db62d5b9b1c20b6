#include "sim/world/vehicle_load.hpp"

#include "base/fatal.hpp"

namespace sim::world::vehicle_load {

std::optional<std::int32_t> capacity(const World&, object::ObjId) {
  base::not_built("sim::world::vehicle_load::capacity");
}
std::int32_t load(const World&, object::ObjId) { base::not_built("sim::world::vehicle_load::load"); }
void set_load(World&, object::ObjId, std::int32_t) { base::not_built("sim::world::vehicle_load::set_load"); }

}  // namespace sim::world::vehicle_load
