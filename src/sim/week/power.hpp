#pragma once
// The weekly power shares and the eight-week gang history of the world,
// with the small figures they are made of.
#include <array>
#include <cstdint>
#include <optional>
#include <utility>

#include "formats/save/economy.hpp"
#include "formats/save/objects/field_types.hpp"
#include "sim/week/report.hpp"
#include "sim/week/weekly_report.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::week {

// Stores every gang's power share into the world's power values of slots
// 0 to G - 1.
Outcome power_share(world::World& w);
// Appends this week's rows to the stored history; Missing with a note when
// the stored count is beyond 8.
Outcome history_week(world::World& w);
// The city's blocks counted in one pass: per gang column the blocks where
// the gang is present, and the business blocks (types 1 to 18).
struct BlockCounts {
  std::array<std::uint32_t, 8> present{};
  std::uint32_t business = 0;
};
BlockCounts block_counts(const world::World& w);
// This week's figures of one gang slot, with its blocks from `counts`.
weekly_report::HistoryRow history_row(world::World& w, std::uint32_t slot, const BlockCounts& counts);
// Net worth, blocks and members of the slot in the latest stored week.
std::array<std::int32_t, 3> last_history_row(const world::World& w, std::uint32_t slot);
// The slot's row of the latest stored week; none with no week stored.
std::optional<weekly_report::HistoryRow> saved_history_row(const world::World& w, std::uint32_t slot);
// Empties the history, then runs this week's.
Outcome new_city_history(world::World& w);

// A business's tally of gang number n among c gangs, and min(c, 8).
std::pair<std::uint16_t, std::uint32_t> share(const formats::save::economy::Business& b, bool present,
                                              std::uint32_t n, std::uint32_t c);
// Credits a business's takings to its owner: a gang's legal or illegal
// income and cash, a squad's takings.
void credit(world::World& w, std::optional<world::object::ObjId> owner, std::int16_t amount, bool legal);
// The set cells of a bit grid, first cell in the top bit of byte 0.
std::int32_t grid_count(const formats::save::objects::BitGrid& grid);

// What the net worth reads of one tile.
struct TileWorth {
  std::uint32_t kind = 0;    // the controller's kind (0 to 3) and its two skill bytes above it
  std::uint16_t value = 0;   // the controller's wage paid
  bool owner_linked = false; // the second link points at an object
  std::uint16_t share = 0;   // the controller's tally of the tile's legal business
  bool operator==(const TileWorth&) const = default;
};
TileWorth tile_worth(const world::World& w, std::uint32_t block, std::uint32_t tile);

}  // namespace sim::week
