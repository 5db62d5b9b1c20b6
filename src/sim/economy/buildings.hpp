#pragma once
// The building record a city tile carries, found by tile position, and the
// building window's edits of it. Multi-tile buildings keep their state on
// their anchor tile; the state edits go from any part tile to the anchor.
#include <cstdint>
#include <optional>

#include "formats/save/city.hpp"

namespace sim::world {
struct World;
}

namespace sim::economy::buildings {

using Building = formats::save::city::Building;

// The building of a tile body; none for streets and plain tiles.
const Building* building_of(const formats::save::city::TileBody& body);
Building* building_of(formats::save::city::TileBody& body);

// The business part of a tile body (`Kind3`, `Kind5` and `Kind9`); none for others.
const formats::save::city::Kind3* business_of(const formats::save::city::TileBody& body);
formats::save::city::Kind3* business_of(formats::save::city::TileBody& body);

const Building* building_at(const world::World& world, std::int16_t x, std::int16_t y);
// For change: stamps the tile's block once the position lies on the map.
Building* building_at_mut(world::World& world, std::int16_t x, std::int16_t y);
// The flag word of the anchor's building.
std::optional<std::uint16_t> flags_at(const world::World& world, std::int16_t x, std::int16_t y);
bool sell(world::World& world, std::int16_t x, std::int16_t y);
bool set_open(world::World& world, std::int16_t x, std::int16_t y, bool open);
bool shut_down(world::World& world, std::int16_t x, std::int16_t y);
// Bit 6 of `bits_40_lo`, on the tile itself.
std::optional<bool> works_at(const world::World& world, std::int16_t x, std::int16_t y);
bool set_works(world::World& world, std::int16_t x, std::int16_t y, bool on);

}  // namespace sim::economy::buildings
