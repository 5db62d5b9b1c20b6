#pragma once
// Whether a building can be entered from the street, asked over any view
// of the city map, and the fixed order in which people look around.
#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace sim::world::map {
struct Map;
}

namespace sim::map {
}
namespace sim::core::rng {
struct GameRng;
}

namespace sim::map::behaviour {

// A tile as the behaviour rules see it: the tile, with the building
// fields of its anchor tile where it has one on the map.
struct TileView {
  std::uint32_t bits = 0;  // (anchor bits38 >> 3) & 0x1FFF07FF
  std::pair<std::int16_t, std::int16_t> main{};
  std::uint16_t building_type = 0;
  std::uint8_t kind = 0;      // the anchor's kind
  std::uint8_t low_bits = 0;  // anchor bits38 & 7
  std::uint8_t street_kind = 0;
  bool walkable = false;  // flags28 bit 0
  bool operator==(const TileView&) const = default;
};

// The view of a map tile, none off the map.
std::optional<TileView> view_tile(const world::map::Map& map, std::int32_t x, std::int32_t y);

using DoorSides = std::array<std::uint8_t, 4>;  // x-1, y+1, y-1, x+1; 255 none

// A view of the street map. Views may record or limit what they are asked.
class StreetMap {
 public:
  virtual ~StreetMap() = default;
  // (200, 160) for cities up to 40 by 32 blocks, else the map in tiles.
  virtual std::pair<std::int32_t, std::int32_t> rule_tiles() const = 0;
  // The street kind has pavement in one of its quarters.
  virtual bool street_kind_used(std::uint8_t street_kind) const = 0;
  virtual std::optional<TileView> tile(std::int32_t x, std::int32_t y) = 0;
  // The door entry of a building type, none beyond the door table.
  virtual std::optional<DoorSides> door_sides(std::uint16_t type) const = 0;
};

// The plain view of a map; other views build on it.
class MapStreets : public StreetMap {
 public:
  explicit MapStreets(const world::map::Map& map) : map_(&map) {}
  std::pair<std::int32_t, std::int32_t> rule_tiles() const override;
  bool street_kind_used(std::uint8_t street_kind) const override;
  std::optional<TileView> tile(std::int32_t x, std::int32_t y) override;
  std::optional<DoorSides> door_sides(std::uint16_t type) const override;
  const world::map::Map& map() const { return *map_; }

 private:
  const world::map::Map* map_;
};

// A person can enter the building at (x, y) from a pavement street. One
// draw once the building passed its tests.
bool building_enterable(core::rng::GameRng& rng, StreetMap& view, std::int32_t x, std::int32_t y);
// Whether one of the doors of the building (its view at (x, y)) opens onto
// a pavement street; one draw.
bool door_scan(core::rng::GameRng& rng, StreetMap& view, const TileView& building, std::int32_t x, std::int32_t y);

// Offsets of the square -9..9 around a person, ring by ring (361 entries).
std::vector<std::pair<std::int16_t, std::int16_t>> look_around_order();

}  // namespace sim::map::behaviour
