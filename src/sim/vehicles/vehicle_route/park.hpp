#pragma once
// Where a road vehicle stops: a free lane tile along its route, or one near
// it found by the spiral search; and parking built on it, which may send
// the vehicle to the stop, moves its parking marks and appends the stop
// waypoints, keeping the pool log in step.
#include <cstdint>
#include <string>
#include <vector>

#include "sim/map/path/path.hpp"
#include "sim/vehicles/vehicle_route/dest.hpp"
#include "sim/vehicles/vehicle_route/pool_log.hpp"

namespace formats::save::game {
struct GameState;
}
namespace sim::world::map {
struct Map;
struct Tile;
}

namespace sim::map {
}  // namespace sim::map
namespace sim::core::rng {
struct GameRng;
}

namespace sim::vehicles::vehicle_route {

// The vehicle as the stop search sees it.
struct StopVehicle {
  Pos pos;
  std::uint8_t heading = 0;
  std::uint8_t dirs = 0;
  const world::map::Tile* tile = nullptr;  // under the vehicle; none off the map
  std::uint32_t flags158 = 0;
  std::string debug() const;
};

struct StopFound {
  bool found = false;
  Pos pos = Pos::none();
  bool on_route = false;  // on the vehicle's route, not from the spiral
  bool operator==(const StopFound&) const = default;
};

// Finds a stop along the route (cutting the route there) or by the spiral
// around `dest`. With `avenue` the first junction tile met on the route
// sends the search to the spiral.
StopFound find_stop(const world::map::Map& map, core::rng::GameRng& rng, std::vector<world::Waypoint>& route, const StopVehicle& v,
                    const Pos& dest, bool avenue);

// The vehicle as the parking code sees it.
struct ParkRecord {
  std::vector<world::Waypoint> route;
  std::uint32_t vehicle_bits = 0;  // bit 1 a script runs, bit 2 the plan flag
  std::uint32_t state_bits = 0;    // bit 6 go-to-plan pending
  std::uint32_t flags158 = 0;      // bit 0 deferred, bit 1 parked, bits 3-6 two 2-bit shifts
  Pos pos;
  Pos stop;
  std::uint8_t heading = 0;
  std::uint8_t dirs = 0;
  std::uint8_t stop_code = 0;
};

struct MarkChange {
  std::uint32_t clear = 0;
  std::int16_t x = 0, y = 0;
  std::uint32_t set = 0;
  bool operator==(const MarkChange&) const = default;
};

struct Parked {
  std::vector<MarkChange> changes;
  PoolLog log;
  bool failed = false;      // a route search for parking failed
  std::uint8_t routes = 0;  // parking routes set
};

// The entry checks: they set or clear the deferred bit and tell whether
// parking may go on.
bool park_early(const world::map::Map& map, ParkRecord& r);
bool park_ownerless_early(const world::map::Map& map, ParkRecord& r, std::uint8_t type);

Parked park_with(world::map::Map& map, const formats::save::game::GameState& game, core::rng::GameRng& rng, ParkRecord& r,
                 SetDestSlots& slots);
inline Parked park(world::map::Map& map, const formats::save::game::GameState& game, core::rng::GameRng& rng, ParkRecord& r) {
  NoSlots none;
  return park_with(map, game, rng, r, none);
}
// Type 8 is never parked this way.
Parked park_ownerless_with(world::map::Map& map, const formats::save::game::GameState& game, core::rng::GameRng& rng,
                           ParkRecord& r, SetDestSlots& slots, std::uint8_t type);

// Sends the vehicle to stop s; false when the route search failed.
bool park_route(world::map::Map& map, const formats::save::game::GameState& game, core::rng::GameRng& rng, ParkRecord& r, Pos s,
                Parked& parked, SetDestSlots& slots);
// flags2c = set | (flags2c & ~clear) on a tile of the map, recorded.
void park_mark(world::map::Map& map, Parked& parked, const Pos& p, std::uint32_t clear, std::uint32_t set);

}  // namespace sim::vehicles::vehicle_route
