#pragma once
// The tile work of multi-tile businesses: part tiles, part looks, anchors
// with their owners, and the lot builders' tables.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <utility>

#include "formats/save/city.hpp"
#include "sim/core/rng.hpp"
#include "sim/economy/new_business/looks.hpp"
#include "sim/map/tile_controller.hpp"
#include "sim/world/assets.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::economy::building_construct {

// (column, row) within a block.
using Cell = std::pair<std::uint8_t, std::uint8_t>;

// The eight cells around the centre, top-left first, clockwise.
inline constexpr std::array<Cell, 8> RING = {
    Cell{1, 1}, Cell{2, 1}, Cell{3, 1}, Cell{3, 2}, Cell{3, 3}, Cell{2, 3}, Cell{1, 3}, Cell{1, 2}};
inline Cell ring_at(std::int32_t i) { return RING[static_cast<std::size_t>(((i % 8) + 8) % 8)]; }

// How a part's look is made.
enum class LookHow : std::uint8_t { Fresh, FromAnchor, None };

struct PartLook {
  std::int32_t look_class = 6;
  std::int32_t offset = 0;
  std::uint8_t middle = 2;
  std::uint8_t mode = 2;
  LookHow how = LookHow::Fresh;
  bool operator==(const PartLook&) const = default;
};

// The record every part tile carries.
formats::save::city::Kind3 part_record();

// Rewrites the cell (5 x row + column) as a part tile of kind 3 with the
// look; without anchor its a and b are -1.
void put_tile(world::World& world, std::uint32_t block, std::uint32_t cell, const new_business::Look& look,
              std::optional<Cell> anchor, const formats::save::city::Kind3& record);

// A part's look continuing the anchor's look; false when there is no such
// look. Falls back to a fresh look when the anchor's look is too short.
bool look_from(const world::assets::AssetViews& views, new_business::Look& out, std::uint32_t look_class,
               std::int32_t kind_offset, std::uint8_t middle, std::uint8_t mode, const new_business::Look& anchor,
               core::rng::GameRng& rng);

// The draws of a new business's owner, from the person kit's owner
// settings and head flags.
new_business::ActorInit owner_draw(world::assets::PersonKit& kit, const world::assets::AssetViews& views,
                                   core::rng::GameRng& rng);
// The owner person of a new business on the tile, copied from the first
// actor of the actor list; none when that list holds no actor.
std::optional<world::object::ObjId> add_owner(world::World& world, std::uint32_t block, std::uint32_t cell,
                                              const new_business::ActorInit& init);

// The anchor tile of a business with its owner; its look.
new_business::Look setup_anchor(world::World& world, world::assets::PersonKit& kit,
                                const world::assets::AssetViews& views, std::uint32_t block, Cell at,
                                std::uint8_t kind, std::uint8_t middle, std::uint8_t mode);

// Makes the part's look as described and puts the part tile.
void put_part(world::World& world, const world::assets::AssetViews& views, std::uint32_t block, Cell at, Cell anchor,
              const new_business::Look& anchor_look, const PartLook& part);

// The look of ring step `step` of a big building; none for no look.
std::optional<PartLook> big_part_look(std::uint8_t kind, std::uint8_t shape, std::uint32_t step, std::uint8_t size,
                                      std::uint8_t mode);

// The two look offsets of a shop row's parts.
std::optional<std::pair<std::uint8_t, std::uint8_t>> shop3_parts(std::uint8_t kind);

// Completes the anchor at (column, row) and its part tiles in the inner
// square: the kind byte, the works cost cleared, set-up bits.
void finish(world::World& world, std::uint32_t block, Cell anchor, std::uint8_t kind_byte);
// Removes every occurrence of the position from the first tile list of
// every gang slot.
void delete_old(world::World& world, map::tile_controller::ListPos key);
// Clears the controllers of the cells, in order, and takes their positions
// out of the gang slots' first tile lists.
void clear_cells(world::World& world, std::uint32_t block, std::span<const Cell> cells);

// The anchors the lot builders answer.
std::optional<Cell> group1(world::World& world, std::uint32_t block, std::uint8_t kind);
// The lot builders clear the anchor's links first; construction does not.
std::optional<Cell> big8(world::World& world, std::uint32_t block, std::uint8_t kind,
                         const std::array<std::uint8_t, 25>& marks, bool clear_anchor = true);
std::optional<Cell> shop_row(world::World& world, std::uint32_t block, std::int32_t first, std::int32_t step,
                             std::uint8_t kind);
// 2 without game assets or person kit, else whether the owner was made.
std::uint8_t charity(world::World& world, std::uint32_t block, std::uint32_t cell);

// The block type after a legal business of the code.
void block_type_tail(world::World& world, std::uint32_t block, std::uint32_t code);

// Whether block (column, row) is covered.
using CoverTest = std::function<bool(std::int32_t, std::int32_t)>;
std::uint8_t dock_quadrant_opt(const CoverTest& covered, std::int32_t bx, std::int32_t by, bool fixed);
inline std::uint8_t dock_quadrant(const CoverTest& covered, std::int32_t bx, std::int32_t by) {
  return dock_quadrant_opt(covered, bx, by, false);
}
bool dock_group(world::World& world, std::uint32_t block, std::int32_t x, std::int32_t y);

}  // namespace sim::economy::building_construct
