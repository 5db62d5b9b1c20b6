#pragma once
// What person code asks of the tile map.
#include <cstdint>
#include <optional>
#include <utility>

namespace sim::core::rng {
struct GameRng;
}

namespace sim::world::map {
struct Map;
}

namespace sim::map {
}

namespace sim::people::person {

class PlaceMap {
 public:
  virtual ~PlaceMap() = default;

  // Width and height in blocks (`blocks` is the map's field of block cells).
  virtual std::pair<std::uint32_t, std::uint32_t> size_in_blocks() const = 0;
  // The tile's kind; for a building part (kind 3 or 9) whose anchor lies
  // on the map, the anchor's kind. Nothing off the map.
  virtual std::optional<std::uint8_t> tile_kind(std::int32_t x, std::int32_t y) const = 0;
  // The land value of the tile's block; nothing off the map.
  virtual std::optional<std::uint8_t> land_value(std::int32_t x, std::int32_t y) const = 0;
  // Whether a street spot in front of a door of the building at the tile
  // exists. Draws from the generator.
  virtual bool street_door(std::int32_t x, std::int32_t y, core::rng::GameRng& rng) const = 0;

 protected:
  PlaceMap() = default;
  PlaceMap(const PlaceMap&) = default;
  PlaceMap& operator=(const PlaceMap&) = default;
};

// The city's tile map as person code asks it.
class MapPlaces final : public PlaceMap {
 public:
  explicit MapPlaces(const world::map::Map& map) : map_(map) {}
  std::pair<std::uint32_t, std::uint32_t> size_in_blocks() const override;
  std::optional<std::uint8_t> tile_kind(std::int32_t x, std::int32_t y) const override;
  std::optional<std::uint8_t> land_value(std::int32_t x, std::int32_t y) const override;
  // A street spot before a door of the building at the tile centre.
  bool street_door(std::int32_t x, std::int32_t y, core::rng::GameRng& rng) const override;

 private:
  const world::map::Map& map_;
};

}  // namespace sim::people::person
