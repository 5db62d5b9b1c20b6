#pragma once
// Who holds the business on a block tile: the anchor cell of a building
// part, and the gang its tile link names as holder.
#include <cstdint>
#include <optional>

#include "formats/save/city.hpp"

namespace sim::world {
struct World;
}

namespace sim::map::block_owner {

// The anchor cell of a cell: a part tile's in-block anchor, else the cell.
std::uint32_t anchor_cell(const formats::save::city::Block& block, std::uint32_t cell);
// The anchor cell of (block, tile); none without the block.
std::optional<std::uint32_t> anchor_of(const world::World& world, std::uint32_t block, std::uint32_t tile);
// The anchor's building is held (its tile link's owner) by the gang of slot g.
bool owned_by(const world::World& world, std::uint32_t block, std::uint32_t tile, std::uint8_t g);

}  // namespace sim::map::block_owner
