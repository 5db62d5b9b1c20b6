#pragma once
// Giving a road vehicle a new destination: its starting heading and lane,
// the manoeuvre markers it keeps, the route search and the closing
// waypoint; the destination marks on the map; and the interface through
// which the parking code gives up and retakes a vehicle's lane slots.
#include <cstdint>
#include <utility>
#include <vector>

#include "sim/map/path/path.hpp"
#include "sim/vehicles/vehicle_route/road_map.hpp"

namespace sim::world::map {
struct Map;
}

namespace sim::map {
}
namespace sim::core::rng {
struct GameRng;
}

namespace sim::vehicles::vehicle_route {

// The vehicle as set_destination sees it.
struct DriveRecord {
  std::int64_t method = 0;  // of the last successful search
  std::uint64_t aux = 0;
  std::vector<world::Waypoint> route;
  std::uint32_t flags158 = 0;  // only bits 3 and 4 are read
  Pos dest;
  std::uint8_t heading = 0;  // a step of `dirs` clockwise from north
  std::uint8_t dirs = 0;
  std::uint8_t tile_kind = 0;  // street kind under the vehicle
};

// Whoever keeps the vehicle's lane slots.
class SetDestSlots {
 public:
  virtual ~SetDestSlots() = default;
  // Gives up the slot marks held for the current route.
  virtual void release(world::map::Map& map, const Pos& pos, const std::vector<world::Waypoint>& route) = 0;
  // Takes the slots along the new route; `code` goes to the slot lookups.
  virtual void fill(world::map::Map& map, core::rng::GameRng& rng, const Pos& pos, const std::vector<world::Waypoint>& route,
                    std::uint8_t code) = 0;
};

// Slots kept by nobody.
class NoSlots final : public SetDestSlots {
 public:
  void release(world::map::Map&, const Pos&, const std::vector<world::Waypoint>&) override {}
  void fill(world::map::Map&, core::rng::GameRng&, const Pos&, const std::vector<world::Waypoint>&, std::uint8_t) override {}
};

// The heading a new route starts with, from the vehicle's first drive point
// (taking its lane into `pos`), else from the street kind under it or its
// facing (snapping `pos` onto the lanes).
std::pair<std::int8_t, std::int8_t> start_heading(const DriveRecord& rec, Pos& pos);
// Closes a route whose last drive point can be reached one tile earlier:
// that point moves back a tile and a copy of it as it was is appended.
void close_route(const world::map::Map& map, std::vector<world::Waypoint>& route);

// True when the vehicle has a route (or already stands on the destination
// tile); false when the search failed (method, aux and dest then unchanged).
bool set_destination(const RoadMap& rm, core::rng::GameRng& rng, DriveRecord& rec, Pos pos, Pos& dest);

// Moves the destination mark (0x40, with 0x20 when `plan` is set) from the
// old street tile to the new one.
void dest_marks(world::map::Map& map, std::int16_t old_x, std::int16_t old_y, std::int16_t new_x, std::int16_t new_y,
                bool plan);

// Sets a tile's flags2c through the map's write access, keeping its kind copy.
void write_flags2c(world::map::Map& map, std::int32_t x, std::int32_t y, std::uint32_t clear, std::uint32_t set);

}  // namespace sim::vehicles::vehicle_route
