#pragma once
// The police stations staffed from the free policemen: the first taken at
// a station becomes a squad of "type12.4" waiting at the door, the others
// its members, all spread in front of the door and facing the station.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "formats/save/city.hpp"

namespace sim::world {
struct World;
}

namespace sim::law::police_week {

struct StationEntry {
  std::int16_t x = 0, y = 0;
  std::uint8_t quota = 0;
  bool operator==(const StationEntry&) const = default;
};

struct StationCounts {
  std::uint32_t listed = 0;
  std::uint32_t squads = 0;
  std::uint32_t members = 0;
  std::uint32_t squads_too = 0;  // raised with `squads`
  bool operator==(const StationCounts&) const = default;
};

// Each tile of the city that its block holds with a kind-3 or kind-8
// business body, x outer and y inner.
void business_tiles(const world::World& w,
                    const std::function<void(std::int32_t x, std::int32_t y, const formats::save::city::Tile&)>& visit);

// Every station tile, x outer and y inner, with the quota of its business
// type (0 past the business table).
std::vector<StationEntry> station_tiles(const world::World& w);

// The facing (and its reverse) of a person at (dx, dy) signs from the
// station, with 8 or 16 directions.
std::pair<std::uint8_t, std::uint8_t> station_facing(std::int32_t dx, std::int32_t dy, bool sixteen);

// None without a police object.
std::optional<StationCounts> allocate_stations(world::World& w);

}  // namespace sim::law::police_week
