#pragma once
// Gathering one frame's drawables: people on tiles, birds, map-marker
// effects, smoke puffs, tile sub records, bodies and objects on no tile
// list, each tile's entries in the order of their occupancy stamps.
#include <cstdint>
#include <optional>
#include <vector>

#include "game/views/street/drawable.hpp"
#include "sim/world/block_stamps.hpp"

namespace sim::world {
struct World;
}
namespace formats::save::city {
class Blocks;
}

namespace game::views::street {

// Which tiles to gather: every tile, or an inclusive rectangle.
struct Filter {
  bool all = true;
  std::int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  static Filter every() { return {}; }
  static Filter rect(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    return {false, x0, y0, x1, y1};
  }
  bool passes(std::int64_t x, std::int64_t y) const { return all || (x0 <= x && x <= x1 && y0 <= y && y <= y1); }
};

Objects objects_where(const sim::world::World& w, std::int32_t width, std::int32_t height, const Filter& f);
// The whole map (width and height from the city's blocks).
Objects objects_by_tile(const sim::world::World& w);
Objects objects_in_rect(const sim::world::World& w, std::int32_t width, std::int32_t height, std::int32_t x0,
                        std::int32_t y0, std::int32_t x1, std::int32_t y1);

namespace sub_offsets {

// The numbering of the city's tile sub records, block by block, kept per
// thread and recounted only for blocks whose change stamp moved.
struct Cache {
  sim::world::BlockStamps stamps;
  std::vector<std::uint32_t> counts;
  std::vector<std::uint32_t> prefix;  // 0, then the running sums of counts
};

// Brings the thread's cache up to date with the blocks and gives it.
const Cache& updated(const formats::save::city::Blocks& blocks);
// The thread's cache as it stands (tests); none before the first update.
const std::optional<Cache>& current();

}  // namespace sub_offsets

}  // namespace game::views::street
