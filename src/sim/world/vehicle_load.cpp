/*
 * Answers with constants that read no argument, so a load passed to set_load never shows in load.
 */
#include "sim/world/vehicle_load.hpp"

namespace sim::world::vehicle_load {

std::optional<std::int32_t> capacity(const World&, object::ObjId) { return std::nullopt; }
std::int32_t load(const World&, object::ObjId) { return 0; }
void set_load(World&, object::ObjId, std::int32_t) {}

}  // namespace sim::world::vehicle_load
