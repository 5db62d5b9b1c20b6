#pragma once
// Last week's report kept in step with the world: its entries and the world
// links named "report." whose first place is an entry's index.
//
// The report's header words as the record holds them: the entries flag is
// "entries are held", the mark index is `cursor`, the extra flag is whether
// `cursor_value` is held and the extra value is `cursor_value`.
#include <cstdint>
#include <vector>

#include "formats/save/objects/record.hpp"

namespace sim::world {
struct World;
}

namespace sim::lifecycle::last_week_report {

struct ReportUpdate {
  std::int32_t relinked = 0;
  std::int32_t removed = 0;
  std::int32_t kept_stale = 0;
  TVN_FIELDS(ReportUpdate, relinked, removed, kept_stale)
};

// Empties the report and drops its links.
void clear_entries(world::World& w);

// Re-points "report.object" links of replaced people to their successors
// and removes the kind-9 entries whose event is gone, as the walk of
// kind9_removals picks them.
ReportUpdate last_week_report_update(world::World& w);

// The positions the walk removes, in the order removed, for the liveness
// flags of the kind-9 entries.
std::vector<std::uint32_t> kind9_removals(const std::vector<bool>& live);

}  // namespace sim::lifecycle::last_week_report
