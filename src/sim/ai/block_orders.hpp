#pragma once
// Cutting a set of tiles into order areas around the headquarters: each
// area grown tile by tile, nearest first, while its order time stays at or
// below 12000 units, at most ten areas a pass.
#include <cstdint>
#include <functional>
#include <span>
#include <utility>
#include <vector>

#include "formats/save/objects/field_types.hpp"
#include "sim/world/pos.hpp"

namespace sim::world {
struct World;
}
namespace formats::save::objects::person {
struct Gang;
}
namespace sim::world::map {
struct Map;
}

namespace sim::ai::block_orders {

using formats::save::objects::BitGrid;
using Xy = std::pair<std::int32_t, std::int32_t>;
using AnchorFn = std::function<Xy(std::int32_t, std::int32_t)>;
using TimeFn = std::function<std::uint32_t(const BitGrid&)>;

inline constexpr std::uint32_t AREA_TIME_LIMIT = 12000;
inline constexpr std::size_t MAX_AREAS = 10;

// The areas of a pass, and the serials an empty block order still spends
// (0, or 2 when the pass ended on an area that came out empty).
struct BlockOrders {
  std::vector<BitGrid> areas;
  std::uint16_t extra = 0;
};

// Cuts `tiles` (consumed: it keeps what no area took) into areas grown from
// (cx, cy).
BlockOrders block_orders_counted(std::int32_t w, std::int32_t h, BitGrid& tiles, std::int32_t cx, std::int32_t cy,
                                 const AnchorFn& anchor, const TimeFn& time);
BlockOrders block_orders(std::int32_t w, std::int32_t h, BitGrid& tiles, std::int32_t cx, std::int32_t cy,
                         const AnchorFn& anchor, const TimeFn& time);
// The pass of gang `slot` for order type t, from its headquarters.
BlockOrders block_orders_world(world::World& world, std::uint32_t slot, std::uint8_t t, const BitGrid& tiles);

// Grows one area from (x, y): the nearest remaining tile each step.
void fill_order_area(BitGrid& tiles, BitGrid& area, std::int32_t x, std::int32_t y, const TimeFn& time);
// Clears the inner cells of each block that are not their building's anchor
// (only on a grid of exactly 5w by 5h cells).
void anchor_tiles_only(std::int32_t w, std::int32_t h, BitGrid& tiles, const AnchorFn& anchor);
// Clears the area's first cells (column by column) while its time is above the limit.
void trim_area(BitGrid& area, const TimeFn& time);
// The time of one order of type t over the area, started at `start`.
std::uint32_t area_time(const world::map::Map& map, std::span<const std::int32_t> crime_values, std::uint8_t t,
                        const BitGrid& area, const world::Pos& start);

// The first integer of every row of the world's crime table.
std::vector<std::int32_t> crime_values(const world::World& world);
// (40, 32) blocks unless the world's city is large, else its size.
std::pair<std::int32_t, std::int32_t> rule_blocks(const world::World& world);
// The headquarters position of the gang in the slot; an internal error
// when the slot holds none.
world::Pos hq_pos(const world::World& world, std::uint32_t slot);
const formats::save::objects::person::Gang& gang_record(const world::World& world, std::uint32_t slot);
formats::save::objects::person::Gang& gang_record_mut(world::World& world, std::uint32_t slot);

}  // namespace sim::ai::block_orders
