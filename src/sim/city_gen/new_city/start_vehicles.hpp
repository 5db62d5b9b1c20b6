#pragma once
// The start trucks and cars of a new city: where each is bound, where it
// stands and how it looks, drawn before any is placed.
#include <cstdint>
#include <optional>
#include <vector>

#include "sim/vehicles/vehicle_start.hpp"
#include "sim/world/pos.hpp"

namespace sim::world::map {
struct Map;
}
namespace sim::core::rng {
struct GameRng;
}

namespace sim::city_gen::new_city::start_vehicles {

struct VehicleStart {
  std::optional<world::Pos> destination;
  world::Pos position;  // after the door step and the lane spot
  world::Pos found;     // the stop as the search found it
  vehicles::vehicle_start::VehicleStart start;  // type, the stop's tile with its lane offsets, flags, heading
  bool operator==(const VehicleStart&) const = default;
};

// `count` start vehicles; `frames` holds the facing frame counts of cars of
// type 9 (byte 0), of type 14 (byte 1) and of trucks (byte 2). Marks each
// stop's tile on the map.
std::vector<VehicleStart> spawn_vehicles(core::rng::GameRng& rng, world::map::Map& map, std::int32_t count,
                                         std::uint32_t frames);

}  // namespace sim::city_gen::new_city::start_vehicles
