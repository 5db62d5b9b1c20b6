#pragma once
// Weekly tallies of the gangs: the business tiles each gang holds and the
// FBI's suspicion of a gang's illegal income.
#include <cstdint>
#include <vector>

#include "formats/save/objects/heads.hpp"
#include "sim/week/city_week.hpp"

#include "sim/week/report.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::week {

// One item per business building tile, blocks and tiles in order: its
// place in the business records (the legal ones, then the 15 illegal
// types), the gang slot of its owner link and of its controller link.
std::vector<city_week::TallyItem> tally_items(const world::World& w);
// Writes into every business record the tiles each gang holds of it through
// the controller links and through the owner links, and the gangs' totals.
Outcome business_tally(world::World& w);
// Empties every junction slot: the vehicles queued there lose their queue
// links and their waiting bit; the number of them.
std::uint32_t junctions_clear_week(world::World& w);

// Raises the gang's suspicion by what its illegal income says of it and
// records the week's rise with the FBI (when `fbi` is its record); Skipped
// for a gang whose leader is no longer in play.
Outcome fbi_suspicion_week(world::World& w, std::uint32_t slot, world::object::ObjId fbi);

// The FBI's weekly figure of a gang, and its entry of a kind and a value
// (kind in the first byte, the value in the last four of the slot's eight).
std::int32_t fbi_figure(const formats::save::objects::person::Type22& fbi, std::uint32_t slot);
struct FbiEntry {
  std::uint8_t kind = 0;
  std::int32_t value = 0;
  bool operator==(const FbiEntry&) const = default;
};
FbiEntry fbi_entry(const formats::save::objects::person::Type22& fbi, std::uint32_t slot);

}  // namespace sim::week
