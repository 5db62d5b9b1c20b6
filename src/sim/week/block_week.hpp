#pragma once
// The week of a city block: lot countdowns, lots rebuilt by the lot
// builder, the business week of each business tile, legal businesses in
// debt cleared from their tiles, and the district byte rescaled by the
// change in the block's number of businesses.
#include <cstdint>
#include <memory>

#include "sim/week/report.hpp"
#include "sim/world/fast_hash.hpp"

namespace sim::world {
struct World;
}

namespace sim::week {

// The shared tile-link map the block week reads; replaced by the world's
// current one after every lot build or clearing.
using LinkMapHandle = std::shared_ptr<const world::fast_hash::LinkMap>;

// One block's week (a block out of range stops the program): the block's
// business count, or the rescaled district value when it was rescaled.
std::uint16_t block_week_one(world::World& w, std::uint32_t block, LinkMapHandle& links, Figures& figures);
// One block on its own, with fresh figures.
Figures block_week_single(world::World& w, std::uint32_t block);

}  // namespace sim::week
