/*
 * Draws each start vehicle in one pass: a random destination, a position worked out from it by a
 * door step and a lane spot, a type, then a stop searched for from that position. All draws share
 * one generator, so adding or moving one changes every vehicle after it. A stop's tile is marked
 * before the next vehicle is drawn.
 */
#include "sim/city_gen/new_city/start_vehicles.hpp"

#include <array>

#include "sim/core/rng.hpp"
#include "sim/law/police_car/new_car.hpp"
#include "sim/map/path/doors.hpp"
#include "sim/map/path/lanes.hpp"
#include "sim/world/map.hpp"

namespace sim::city_gen::new_city::start_vehicles {

namespace {

constexpr std::uint32_t DESTINATION_TRIES = 1000000;
constexpr std::uint8_t STREET_DOOR = 1;
constexpr std::array<std::uint16_t, 4> TRUCK_TYPES{8, 16, 17, 18};

}  // namespace

std::vector<VehicleStart> spawn_vehicles(core::rng::GameRng& rng, world::map::Map& map, std::int32_t count,
                                         std::uint32_t frames) {
  std::vector<VehicleStart> out;
  for (std::int32_t i = 0; i < count; ++i) {
    VehicleStart v;
    // Drawn ahead of the destination, though only its parity is used, further down, to split
    // trucks from cars.
    const std::uint32_t g = rng.next();
    v.destination = map::path::random_vehicle_destination(map, rng, std::nullopt, DESTINATION_TRIES);
    v.position = v.destination ? *v.destination : world::Pos::none();
    map::path::door_step(map, rng, v.position, STREET_DOOR);
    map::path::lane_spot(map, rng, v.position);
    auto& s = v.start;
    s.nibble = static_cast<std::uint8_t>(rng.next() & 15);
    std::uint8_t dirs = 0;
    if (g % 2 == 0) {
      s.type = TRUCK_TYPES[rng.next() & 3];
      s.truck = 1;
      dirs = static_cast<std::uint8_t>(frames >> 16);
    } else if (static_cast<std::uint16_t>(rng.next()) % 10 == 0) {
      // About one in ten of the odd draws, tested on the low 16 bits: 65546 becomes 10 and passes,
      // though 65546 itself is no multiple of ten.
      s.type = 14;
      s.car_kind = 1;
      dirs = static_cast<std::uint8_t>(frames >> 8);
    } else {
      s.type = 9;
      dirs = static_cast<std::uint8_t>(frames);
    }
    const auto stop = law::police_car::place_stop(map, rng, dirs, v.position);
    v.found = stop.stop;
    if (auto t = map.tile_mut(stop.stop.x, stop.stop.y)) {
      t.tile->flags2c |= 0x80;
      if (t.kind) *t.kind = {t.tile->kind, t.tile->street_kind};
    }
    s.state_bits = static_cast<std::uint16_t>(rng.next()) % 7 == 0 ? 1 : 0;
    s.x = stop.start.x;
    s.y = stop.start.y;
    s.sx = static_cast<std::uint8_t>(stop.start.sx);
    s.sy = static_cast<std::uint8_t>(stop.start.sy);
    s.heading = stop.heading;
    out.push_back(v);
  }
  return out;
}

}  // namespace sim::city_gen::new_city::start_vehicles
