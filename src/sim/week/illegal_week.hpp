#pragma once
// The weekly run of an illegal business tile (body Kind2 or Kind4): a dead
// controller is released, a gang collects the takings and is paid its
// shares, the building may be sold, the FBI may open a crime event against
// the gang, and the week's goods are made.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "formats/save/objects/record.hpp"
#include "sim/economy/legal_week.hpp"
#include "sim/week/access.hpp"
#include "sim/world/object.hpp"

namespace sim::world::map {
struct Map;
}

namespace sim::map {
}
namespace sim::world {
struct World;
}

namespace sim::week::illegal_week {

// Only added to.
struct Kind2WeekCounts {
  std::int64_t sale_money = 0;
  std::uint32_t gang_tiles = 0;
  std::uint32_t payout_tiles = 0;
  std::uint32_t takings_tiles = 0;
  std::uint32_t sold = 0;
  std::uint32_t not_sold = 0;
  std::uint32_t suspicion_moves = 0;
  std::uint32_t events_created = 0;
  std::uint32_t events_found = 0;
  std::uint32_t productions = 0;
  TVN_FIELDS(Kind2WeekCounts, sale_money, gang_tiles, payout_tiles, takings_tiles, sold, not_sold, suspicion_moves,
             events_created, events_found, productions)
};

// The week's goods: (added, new stock). `word` has bit 0 set for a squad
// member, whose two skill bytes are its bits 8 to 15 and 16 to 23. A stock
// above the cap is lowered to it (added is then negative).
std::pair<std::int32_t, std::uint32_t> production(bool big, bool producing, std::uint32_t word, std::uint8_t factor,
                                                  std::uint16_t stock);

// The weekly run of one existing tile.
void week_tile(world::World& w, std::size_t block, std::size_t tile, economy::legal_week::LegalWeekTally& tally,
               Kind2WeekCounts& counts);

// The crime type of a new event against a business of that type; none for
// type 10 and types of 15 and up.
std::optional<std::uint8_t> crime_type_of(std::uint8_t business_type);

}  // namespace sim::week::illegal_week
