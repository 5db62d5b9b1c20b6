#pragma once
// What one street frame draws besides the bare tiles: a flat record per
// world object, bird, tile sub record, map-marker effect or smoke puff,
// holding what ordering and drawing need and no reference into the world.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}
namespace sim::world::map_markers {
struct Effect;
}
namespace formats::save::objects {
struct Entity;
}
namespace formats::save::objects::chunks {
struct Marker;
}
namespace formats::save::city {
struct TileSub;
}

namespace game::views::street {

using sim::world::object::ObjId;

// The identity of what is drawn. Sub numbers below 0x4000 are tile sub
// records, 0x4000 + j smoke puff j, 0x8000 + j map-marker effect j.
struct Thing {
  enum class Tag : std::uint8_t { Tile, Obj, Sub, Bird };
  Tag tag = Tag::Tile;
  std::int16_t x = 0, y = 0;  // Tile, Sub
  std::uint16_t n = 0;        // Sub
  ObjId id = 0;               // Obj; the junction of a Bird
  std::uint8_t index = 0;     // Bird

  static Thing tile(std::int16_t x, std::int16_t y) { return {Tag::Tile, x, y, 0, 0, 0}; }
  static Thing obj(ObjId id) { return {Tag::Obj, 0, 0, 0, id, 0}; }
  static Thing sub(std::int16_t x, std::int16_t y, std::uint16_t n) { return {Tag::Sub, x, y, n, 0, 0}; }
  static Thing bird(ObjId junction, std::uint8_t i) { return {Tag::Bird, 0, 0, 0, junction, i}; }
  bool operator==(const Thing&) const = default;
};
// "Tile(3, 4)", "Obj(ObjId(7))", "Sub(3, 4, 32768)", "Bird(ObjId(5), 1)".
std::string debug(const Thing& t);

inline constexpr std::uint16_t SUB_PUFF = 0x4000;
inline constexpr std::uint16_t SUB_EFFECT = 0x8000;

// The occupant shown in a vehicle.
struct Rider {
  ObjId id = 0;
  std::uint32_t show = 0;
  std::uint32_t seen = 0;
  bool operator==(const Rider&) const = default;
};

struct Drawable {
  std::optional<Rider> rider;
  Thing thing;
  std::uint32_t state = 0;  // an actor's presence bits << 27; an effect's word
  std::uint32_t game_id = 0;
  std::uint32_t show = 0;  // the hood record's flags; an effect's visibility
  std::uint32_t seen = 0;  // the civilian part's seen bytes of gangs 0 to 3
  std::uint8_t vehicle_bits = 0;
  std::uint32_t aux = 0;      // a junction's or bird's altitude word
  std::uint64_t payload = 0;  // an effect's pixel offsets (x low, y high)
  std::uint32_t uid = 0;
  std::uint8_t has_goal = 0, goal_kind = 0, goal13 = 0, goal_a = 0;
  std::int16_t x = 0, y = 0;
  std::uint16_t sprite = 0;
  std::uint8_t route_flag = 0;
  std::uint8_t kind = 0;
  std::int8_t sub_x = 0, sub_y = 0;
  std::uint8_t heading = 0, frame = 0, back_heading = 0, action = 0;
  std::uint8_t anim = 0, weapon = 0, shot = 0, goal_b = 0;
  bool operator==(const Drawable&) const = default;
};

struct TileKey {
  std::int16_t x = 0, y = 0;
  bool operator==(const TileKey&) const = default;
};
struct TileKeyHash {
  std::size_t operator()(const TileKey& t) const {
    return std::size_t(std::uint32_t(std::uint16_t(t.x)) << 16 | std::uint16_t(t.y)) * 0x9E3779B97F4A7C15ull >> 16;
  }
};

// One frame's drawables: the index in `items` is the drawable index.
struct Objects {
  std::vector<Drawable> items;
  std::unordered_map<TileKey, std::vector<std::uint32_t>, TileKeyHash> by_tile;  // drawn with the tile
  std::unordered_map<TileKey, std::vector<std::uint32_t>, TileKeyHash> bodies;   // lying on the tile

  void add_at(std::int16_t x, std::int16_t y, const Drawable& d);
  // The tile's entries; empty when it has none.
  const std::vector<std::uint32_t>& at(std::int16_t x, std::int16_t y) const;
  const std::vector<std::uint32_t>& bodies_at(std::int16_t x, std::int16_t y) const;
};

// The object's drawable, or none when it is dead, has no entity head, is of
// no drawn kind, stands off the W x H tile map or is an actor not shown.
// An id beyond the object store stops the program.
std::optional<Drawable> object_drawable(const sim::world::World& w, std::int32_t width, std::int32_t height,
                                        std::uint32_t id);

// The drawables that are not world objects.
Drawable bird_drawable(ObjId junction, std::uint8_t i, const formats::save::objects::chunks::Marker& m);
Drawable effect_drawable(std::size_t j, const sim::world::map_markers::Effect& e);
Drawable puff_drawable(std::size_t j, const formats::save::objects::Entity& e, std::optional<std::uint64_t> stamp);
// Sub record c of the tile at (x, y), whose own position is (own_x, own_y).
Drawable sub_drawable(std::int16_t x, std::int16_t y, std::int16_t own_x, std::int16_t own_y, std::uint16_t c,
                      const formats::save::city::TileSub& s, std::uint32_t uid);

}  // namespace game::views::street
