#pragma once
// The tiles the organiser marks on its maps: the footprint of the building
// on a tile, areas grown to whole buildings, block grids turned into tile
// grids, the set cells of a grid and the eleven police kind areas of a
// gang's planned jobs. Everything reads the world and returns new values.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "formats/save/objects/field_types.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace game::organiser::money {

using BitGrid = formats::save::objects::BitGrid;
using Xy = std::pair<std::int32_t, std::int32_t>;

inline constexpr std::size_t POLICE_KINDS = 11;
// The lieutenants' plan kind that feeds each police kind.
inline constexpr std::array<std::uint8_t, POLICE_KINDS> POLICE_PLAN_KINDS = {41, 18, 19, 20, 21, 23,
                                                                           24, 25, 26, 27, 28};

// An empty grid of the whole map's tiles: 5 a block across, and 5 a row of
// blocks down (the block count over the blocks across, at least 1).
BitGrid tiles_grid(const sim::world::World& w);
// The set cells, rows top to bottom, each row left to right; empty for a
// grid without width or height.
std::vector<Xy> grid_tiles(const BitGrid& g);
// The other tiles of the building on (x, y), ending with its main tile for
// a building of part tiles; empty off the map or without a building.
std::vector<Xy> building_vt70(const sim::world::World& w, std::int32_t x, std::int32_t y);
// (x, y) first, then the footprint's tiles not yet listed.
std::vector<Xy> building_tiles(const sim::world::World& w, std::int32_t x, std::int32_t y);
// Grows the area to whole buildings, in one step: the footprints of the set
// cells are collected first and set afterwards.
void grow_buildings(const sim::world::World& w, BitGrid& g);
// A whole-map tile grid with the inner 3 by 3 tiles of every set block set.
BitGrid blocks_to_tiles(const sim::world::World& w, const BitGrid& blocks);

struct PoliceKinds {
  std::array<BitGrid, POLICE_KINDS> areas;
  // 0 where a planned job feeds the kind, 2 where none does.
  std::array<std::uint8_t, POLICE_KINDS> present{};
};
// The areas of the gang's lieutenants' planned jobs by police kind, grown
// to whole buildings. Reads the first 8 ids of the gang's lieutenant lists.
PoliceKinds police_kinds(const sim::world::World& w, sim::world::object::ObjId gang);

// Bit 0 of the actor byte 10 after the world's sex field index; false
// without an actor part or with a shorter actor record.
bool person_sex_female(const sim::world::World& w, sim::world::object::ObjId person);

}  // namespace game::organiser::money
