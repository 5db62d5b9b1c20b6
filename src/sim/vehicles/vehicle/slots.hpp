#pragma once
// Lane slots: the street tiles a road vehicle reserves ahead of it (its own
// tile and up to eleven along its route), each with the lane quadrants it
// uses there; their counts on the map's tiles, the vehicle's own tile, and
// the one random draw of a refill.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "sim/world/pos.hpp"
#include "sim/map/path/path.hpp"
#include "sim/world/object.hpp"

namespace sim::world::map {
struct Map;
struct Tile;
}

namespace sim::map {
}  // namespace sim::map
namespace sim::core::rng {
struct GameRng;
}

namespace sim::vehicles::vehicle::slots {

using world::Pos;
using world::Waypoint;
using world::object::ObjId;

// Quadrant bits: 1 upper left, 2 lower right, 4 upper right, 8 lower left.
inline constexpr std::uint32_t QUADRANTS = 0xF;
inline constexpr std::size_t SLOTS = 12;

struct Slot {
  std::uint32_t bits = 0;  // 0-3 quadrants, 9-10 turn code, the others carried
  std::int16_t x = -1;     // -1: empty
  std::int16_t y = -1;
  bool on_road = false;  // on the map and a street tile
  bool operator==(const Slot&) const = default;
};
using Slots = std::array<Slot, SLOTS>;

// Lane word bits (the junction protocol's fields).
namespace lane {
inline constexpr std::uint32_t QUEUED = 1u << 6;
inline constexpr std::uint32_t GRANTED = 1u << 7;
constexpr std::uint32_t way(std::uint32_t w) { return w & 3; }
constexpr std::uint32_t side(std::uint32_t w) { return (w >> 2) & 3; }
constexpr std::uint32_t stage(std::uint32_t w) { return (w >> 4) & 3; }
}  // namespace lane

// The working lane state of one vehicle while it is driven.
struct SlotSet {
  bool blocked = false;
  ObjId blocker = 0;  // the vehicle waited behind, while blocked
  Slots slots{};
  std::uint32_t b0_word = 0;  // bits 3-6 redrawn by a fill
  std::uint32_t lane_word = 0;
  std::uint32_t b158_word = 0;  // bit 2: the blocker search goes on past a blocker
  std::int32_t junction = -1;   // queued at, -1 none
  std::uint8_t depth = 0;       // leading slots counted on the map
  bool operator==(const SlotSet&) const = default;
};

// An object standing on a tile, for the blocker search.
struct TileObj {
  ObjId id = 0;
  std::uint8_t kind = 0;  // its entity kind
  std::uint8_t mark = 0;  // `motion` byte 7 (stop code) of a tram, truck or car
  bool operator==(const TileObj&) const = default;
};

// What a fill asks of the world.
class Lookups {
 public:
  virtual ~Lookups() = default;
  // The kind of junction `index`, none when there is none.
  virtual std::optional<std::uint8_t> junction_kind(std::uint32_t index) = 0;
  // The objects on a tile; valid until the next call.
  virtual std::span<const TileObj> tile_objects(std::int16_t x, std::int16_t y) = 0;
};

// The lane quadrants on a tile from the position's offsets, the direction
// of travel and the next drive waypoint (none: straight on).
std::uint8_t slot_lanes(const Pos& pos, std::int8_t dx, std::int8_t dy, const Waypoint* next);
// 0 straight on, 1 and 2 the two turns.
std::uint8_t turn_code(std::int8_t dx, std::int8_t dy, std::int8_t next_dx, std::int8_t next_dy);

// The reservation counter of one quadrant bit in a tile's flag word.
std::uint32_t quadrant_count(std::uint32_t flags2c, std::uint32_t quadrant);
// Whether any of the quadrants is reserved on the tile.
bool reserved(const world::map::Tile& tile, std::uint32_t quadrants);

// Adds (take) or removes the set's counted reservations on the map.
void count_slots(const SlotSet& set, world::map::Map& map, bool take);
void slot0_take(const SlotSet& set, const Pos& pos, std::span<const Waypoint> route, world::map::Map& map);
void slot0_release(const SlotSet& set, const Pos& pos, std::span<const Waypoint> route, world::map::Map& map);
// Recomputes the twelve slots; (true, junction) when the vehicle has left
// the junction it was queued at.
std::pair<bool, std::int32_t> fill_slots(SlotSet& set, const Pos& pos, std::span<const Waypoint> route,
                                         world::map::Map& map, Lookups& lookups, core::rng::GameRng& rng);
// Releases everything the vehicle holds when it leaves the map at (x, y).
void leave_world(const SlotSet& set, const Pos& pos, std::span<const Waypoint> route, std::int32_t x,
                 std::int32_t y, world::map::Map& map);
// Empties a slot, keeping its carried bits.
void clear_slot(Slot& s);

}  // namespace sim::vehicles::vehicle::slots
