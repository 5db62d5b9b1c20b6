#pragma once
// Questions about the building on a tile, following anchors: its kind
// byte and its controller.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}
namespace sim::world::map {
struct Map;
}
namespace formats::save::city {
struct Tile;
}

namespace sim::map::tile_virtuals {

// A saved city tile by its block and cell.
struct SavedCell {
  std::size_t block = 0, cell = 0;
  const formats::save::city::Tile* tile = nullptr;
};
// The saved tile at (x, y); none off the city grid or without a record.
std::optional<SavedCell> saved_cell(const world::World& world, std::int32_t x, std::int32_t y);
// The kind byte (`own_kind`) of the tile itself, not of its anchor; 0 off the map.
std::uint8_t own_kind(const world::World& world, std::int32_t x, std::int32_t y);

// The kind byte (`own_kind`) of the building at the tile, read at the anchor of
// a part tile; none off the map.
std::optional<std::uint8_t> kind_20(const world::World& world, std::int32_t x, std::int32_t y);
// `kind_20` from the map's copy of the saved tiles where that copy is
// current for the tile's block; checked against `kind_20` under
// QZ_KINDS_VERIFY.
std::optional<std::uint8_t> kind_20_world(const world::World& world, const world::map::Map& map, std::int16_t x,
                                          std::int16_t y);
// The same without a map at hand: answered from the saved tiles.
std::optional<std::uint8_t> kind_20_world(const world::World& world, std::int16_t x, std::int16_t y);

// The anchor tile of the building at (x, y): a part's linked anchor, the
// anchor of kinds 6 and 7, a kind-8 group's door tile; else (x, y).
std::pair<std::int32_t, std::int32_t> anchor(const world::World& world, const world::map::Map& map, std::int32_t x,
                                             std::int32_t y);

// The controller of the building at the tile, following at most `depth`
// anchor steps.
std::optional<world::object::ObjId> controller_depth(const world::World& world, const world::map::Map& map,
                                                     std::int32_t x, std::int32_t y, std::uint8_t depth);
inline std::optional<world::object::ObjId> controller_xy(const world::World& world, const world::map::Map& map,
                                                         std::int16_t x, std::int16_t y) {
  return controller_depth(world, map, x, y, 8);
}

// The controller question for callers without a map at hand: the map a
// creator hands in, else one loaded on the first tile that needs it and
// kept for the object's lifetime.
class LazyAnchors {
 public:
  explicit LazyAnchors(const world::map::Map* map = nullptr) : given_(map) {}
  std::optional<world::object::ObjId> controller(const world::World& world, std::int16_t x, std::int16_t y);
  // Loads the map where controller() would load it for this tile, for a
  // caller that asks controller() of some tiles only.
  void load_for(const world::World& world, std::int16_t x, std::int16_t y);
  bool loaded() const { return shared_ != nullptr; }

 private:
  const world::map::Map* given_;
  std::shared_ptr<const world::map::Map> shared_;
};

}  // namespace sim::map::tile_virtuals
