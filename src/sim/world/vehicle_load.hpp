#pragma once
// The goods a car or a truck carries: its capacity by model and its load.
// Neither has a known place in the saved records (the vehicle model rows
// are known only by the bytes the car makers read, and the vehicle record
// names no load byte), so no vehicle has a capacity and none carries goods.
#include <cstdint>
#include <optional>

#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::world::vehicle_load {

// The capacity of a vehicle: none for every object.
std::optional<std::int32_t> capacity(const World& world, object::ObjId vehicle);
// The load of a vehicle: always 0.
std::int32_t load(const World& world, object::ObjId vehicle);
// Keeps no load: changes nothing.
void set_load(World& world, object::ObjId vehicle, std::int32_t load);

}  // namespace sim::world::vehicle_load
