#pragma once
// A fresh road vehicle: its blank record, and its place on the street (its
// position, heading, motion words and flags), for the start vehicles and
// for bought trucks.
#include <cstdint>
#include <span>

#include "formats/save/objects/vehicle.hpp"

namespace sim::world::map {
struct Map;
}
namespace sim::core::trig {
struct Tables;
}

namespace sim::vehicles::vehicle_start {

// The blank road-vehicle record of a new vehicle: the kind in `flags` bits 1
// to 4, `sprite` the given value, entity kind 12, off the map.
formats::save::objects::vehicle::Vehicle new_truck(std::uint8_t kind, std::uint16_t base);

// Where and how a vehicle starts.
struct VehicleStart {
  std::uint16_t type = 0;  // the record kind, the `sprite`
  std::int16_t x = 0, y = 0;
  std::uint8_t sx = 0, sy = 0;
  std::uint8_t truck = 0;
  std::uint8_t state_bits = 0;
  std::uint8_t car_kind = 0;
  std::uint8_t nibble = 0;  // the look, `flags` bits 1 to 4
  std::uint8_t heading = 0;
  bool operator==(const VehicleStart&) const = default;
};

// Fills the record as a vehicle standing at the start; `spec` is the model's
// row of the vehicle model table (at least 8 bytes), `number` its vehicle
// number and `doors` the length of its door lists.
void place_new_base(formats::save::objects::vehicle::Vehicle& v, const world::map::Map& map,
                    const core::trig::Tables& tables, std::span<const std::uint8_t> spec, const VehicleStart& start,
                    std::uint32_t number, std::size_t doors);

}  // namespace sim::vehicles::vehicle_start
