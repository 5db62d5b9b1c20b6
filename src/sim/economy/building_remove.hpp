#pragma once
// Removal of buildings.
#include <cstdint>
#include <utility>

#include "sim/economy/legal_week.hpp"

namespace sim::world::map {
struct Map;
}

namespace sim::world {
struct World;
}

namespace sim::economy::building_remove {

// Whether the tile is its building's anchor tile. Reads only the city and
// the map (no state of its own): list workers call it side by side.
bool is_anchor(const world::World& world, const world::map::Map& map, std::uint32_t block, std::uint32_t tile);

// Whether the building at the cell (at its anchor for a part tile) is
// marked destroyed; false for a cell outside the block.
bool destroyed(const world::World& world, std::uint32_t block, std::uint32_t tile);

// Turns the destroyed building at the cell into vacant lots: (removed, lots
// made). An anchor link that leaves the block, an anchor of another kind or
// without a building removes nothing and changes nothing.
std::pair<bool, std::uint32_t> remove_destroyed(world::World& world, std::uint32_t block, std::uint32_t tile);

// Removes every destroyed building of the city; the number removed.
std::uint32_t week(world::World& world);

// The weekly steps of the tiles, given by the weekly turn: an illegal
// business's (kinds 2 and 4; the growth of its own counter) and every other
// building's (with the option byte).
struct TileSteps {
  std::uint32_t (*kind2)(world::World&, std::size_t block, std::size_t tile, legal_week::LegalWeekTally&);
  void (*legal)(world::World&, std::size_t block, std::size_t tile, std::uint8_t option, legal_week::LegalWeekTally&);
};

struct WeekTiles {
  legal_week::LegalWeekTally tally;
  std::uint32_t removed = 0;
  std::int64_t people_cleared = 0;  // on the anchors of kinds 0, 12 and 13
  std::int64_t kind2_grown = 0;
  bool operator==(const WeekTiles&) const = default;
};

// Every anchor's weekly step, then its removal when destroyed, block by block
// and column by column. Kind 11 and kinds above 13 take no step.
WeekTiles week_tiles(world::World& world, std::uint8_t option, const TileSteps& steps);
// The same for one block.
void week_tiles_block(world::World& world, std::uint32_t block, std::uint8_t option, const TileSteps& steps,
                      WeekTiles& out);

}  // namespace sim::economy::building_remove
