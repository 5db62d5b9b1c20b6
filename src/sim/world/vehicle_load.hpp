#pragma once
// The goods a car or a truck carries: its capacity by model and its load.
#include <cstdint>
#include <optional>

#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::world::vehicle_load {

// The capacity of a car by its model (0 for models past the table), of a
// truck by model 3; none for other objects.
std::optional<std::int32_t> capacity(const World& world, object::ObjId vehicle);
// The load byte of a car or a truck.
std::int32_t load(const World& world, object::ObjId vehicle);
void set_load(World& world, object::ObjId vehicle, std::int32_t load);

}  // namespace sim::world::vehicle_load
