#pragma once
// Small queries of the goal handlers' block and business choices, and the
// serials of a block order that made no job.
#include <cstdint>
#include <utility>
#include <vector>

#include "sim/ai/jobs.hpp"

namespace sim::world {
struct World;
}

namespace sim::ai::picks {

// The set bits of the gang's territory grid.
std::uint32_t blocks(const world::World& world, std::uint32_t slot);
// The group byte of the business on the tile, 0 when there is none.
std::uint8_t business_group(const world::World& world, std::int32_t x, std::int32_t y);
// The slot's legal business tiles.
std::vector<std::pair<std::int16_t, std::int16_t>> legal_business_tiles(const world::World& world,
                                                                        std::uint32_t slot);
// A block order without a job still spends two serials; the first is
// recorded on the innermost running node.
void record_empty_block_order_serial(std::vector<jobs::SerialRecord>& records, std::uint16_t serial,
                                     std::uint32_t count);

}  // namespace sim::ai::picks
