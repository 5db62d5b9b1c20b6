#pragma once
// Where a clicked tile lies and what its building is worth.
#include <cstdint>
#include <optional>
#include <utility>

namespace sim::world {
struct World;
}

namespace sim::economy::building_window {

// (block, cell) of the tile; x and y are read as 16-bit values.
std::optional<std::pair<std::uint32_t, std::uint32_t>> tile_index(const world::World& world, std::int32_t x,
                                                                  std::int32_t y);

// The price of the building on the tile, valued at its anchor. A legal
// business is valued as a what-if: its trend word is put back, only the
// block's change stamp shows the valuation.
std::int64_t value(world::World& world, std::uint32_t block, std::uint32_t cell);

}  // namespace sim::economy::building_window
