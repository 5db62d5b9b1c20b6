#pragma once
// The headquarters of a new city's gangs: the start record of a gang
// person, the controller tiles' start attitudes and the random start move.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "sim/map/behaviour/street_map.hpp"

namespace sim::world::map {
struct Map;
}
namespace sim::core::rng {
struct GameRng;
}

namespace sim::city_gen::new_city::hq {

// The start record of one gang person.
struct HoodInit {
  std::uint64_t roll_head = 0;
  std::uint32_t game_id = 0;
  std::uint32_t body = 0;
  std::array<std::uint8_t, 4> hostility{};
  std::array<std::uint8_t, 4> fear{};
  std::uint8_t face = 0;
  std::uint8_t face_part = 0;
  std::uint16_t sprite = 0;
  std::array<std::uint8_t, 10> skills{};
  std::array<std::uint8_t, 12> base_extra{};
  std::uint8_t body_flag = 0;  // bit 0 female, bits 1 to 7 name group
  std::uint8_t variant = 0;
  std::uint8_t nickname = 0;
  std::uint8_t loyalty_bonus = 0;
  std::uint8_t intelligence = 0;
  std::uint8_t tick_counter = 0;
  bool operator==(const HoodInit&) const = default;
};

// The start attitude of the controller tile (x, y) toward a headquarters.
struct HqAttitude {
  std::int32_t x = 0, y = 0, value = 0, weight = 0;
  bool operator==(const HqAttitude&) const = default;
};

// What the random start move looked at and where it went.
struct StartMove {
  std::vector<std::pair<std::uint16_t, std::uint16_t>> tiles;
  std::int32_t from_x = 0, from_y = 0;
  std::int32_t to_x = 0, to_y = 0;
  std::uint32_t rng_before = 0, rng_after = 0;
  bool operator==(const StartMove&) const = default;
};

using Xy = std::pair<std::int32_t, std::int32_t>;

// What the search needs of the business tables: a class byte per building
// type from the first business type, and per block style / 16 the class
// values by class byte (15 to 17 can house a headquarters).
struct HqContext {
  std::vector<std::uint8_t> class_of_type;
  std::int32_t first_business_type = 0;
  std::vector<std::vector<std::int16_t>> class_table;
};

// A headquarters tile, the centre tile of its block and its class.
struct HqSpot {
  std::int32_t x = 0, y = 0, cx = 0, cy = 0;
  std::int16_t business_class = 0;
  bool operator==(const HqSpot&) const = default;
};

// The frame the searches lay their cells in: 40 x 32 blocks for a city
// within 40 x 32, else the city.
std::pair<std::int32_t, std::int32_t> frame(const world::map::Map& map);
// The start point of a cell (0 to 3 the quadrants, 16 to 23 the eight
// cells); a quadrant without a landmark tile has none.
std::optional<Xy> start_cell(const world::map::Map& map, const HqContext& ctx, std::uint64_t cell);

// The street map of the random start move: records every tile asked for.
class Recording : public map::behaviour::StreetMap {
 public:
  explicit Recording(const world::map::Map& map) : streets_(map) {}
  std::pair<std::int32_t, std::int32_t> rule_tiles() const override { return streets_.rule_tiles(); }
  bool street_kind_used(std::uint8_t group) const override { return streets_.street_kind_used(group); }
  std::optional<map::behaviour::TileView> tile(std::int32_t x, std::int32_t y) override;
  std::optional<map::behaviour::DoorSides> door_sides(std::uint16_t type) const override {
    return streets_.door_sides(type);
  }
  std::vector<std::pair<std::uint16_t, std::uint16_t>> tiles;

 private:
  map::behaviour::MapStreets streets_;
};

// The random move of a start point within `radius`.
StartMove start_move(const world::map::Map& map, std::int32_t x, std::int32_t y, std::uint8_t radius,
                     core::rng::GameRng& rng);
// With a trace the start point is moved first.
struct Trace {
  core::rng::GameRng* rng = nullptr;
  std::uint8_t radius = 0;
  StartMove* record = nullptr;
};
std::optional<HqSpot> find_hq_near(const world::map::Map& map, const HqContext& ctx, std::uint64_t cell,
                                   std::span<const Xy> placed, const std::optional<Trace>& trace);
inline std::optional<HqSpot> find_hq(const world::map::Map& map, const HqContext& ctx, std::uint64_t cell,
                                     std::span<const Xy> placed) {
  return find_hq_near(map, ctx, cell, placed, std::nullopt);
}

// The tiles that can carry a controller, in scan order, less `excluded`.
std::vector<Xy> controllers(const world::map::Map& map, std::span<const Xy> excluded);
// One start attitude per tile toward the headquarters centre (cx, cy);
// a tile within ten fortieths of the city width draws once.
std::vector<HqAttitude> attitude_pass(std::span<const Xy> tiles, std::int16_t cx, std::int16_t cy,
                                      std::int32_t width, std::int32_t height, core::rng::GameRng& rng);
// The main tile of the building at (x, y).
Xy map_tile_anchor(const world::map::Map& map, std::int32_t x, std::int32_t y);
// The low two bits of a - b.
constexpr std::uint64_t quadrant_of(std::uint64_t a, std::uint64_t b) { return (a - b) & 3; }

}  // namespace sim::city_gen::new_city::hq
