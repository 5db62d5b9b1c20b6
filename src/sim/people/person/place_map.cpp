#include "sim/people/person/place_map.hpp"

#include "sim/world/map.hpp"
#include "sim/map/path/doors.hpp"

namespace sim::people::person {

std::pair<std::uint32_t, std::uint32_t> MapPlaces::size_in_blocks() const { return map_.size_in_blocks(); }

std::optional<std::uint8_t> MapPlaces::tile_kind(std::int32_t x, std::int32_t y) const { return map_.tile_kind(x, y); }

std::optional<std::uint8_t> MapPlaces::land_value(std::int32_t x, std::int32_t y) const {
  return map_.land_value(x, y);
}

bool MapPlaces::street_door(std::int32_t x, std::int32_t y, core::rng::GameRng& rng) const {
  world::Pos centre{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 48, 48};
  return map::path::door_step(map_, rng, centre, 1);
}

}  // namespace sim::people::person
