#pragma once
// The tile that carries a building's controller link.
#include <cstdint>
#include <utility>

namespace sim::world::map {
struct Map;
}

namespace sim::map {
}
namespace sim::world {
struct World;
}

namespace sim::combat::building_attack {

// The steps a walk from a building part toward its main tile may take.
inline constexpr int MAX_PART_STEPS = 8;

// (block, tile) of the tile holding the controller link of the building at
// (block, tile): a part's virtual tile, the anchor of kinds 6 to 8, else
// the tile itself.
std::pair<std::uint32_t, std::uint32_t> controller_slot_tile(const world::World& world, const world::map::Map& map,
                                                             std::uint32_t block, std::uint32_t tile);

}  // namespace sim::combat::building_attack
