#pragma once
// The weekly patrol planner: guards posted at businesses and special
// buildings, the stations, single officers on patrol, the detectives and
// car squads, and the area patrols, in that order.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "formats/save/objects/heads.hpp"
#include "sim/law/police_week/guards.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::law::police_week {

// Entries handled, records added, assignments, releases, area patrols
// placed, officers dismissed, placements without a start.
using PlanCounts = std::array<std::uint32_t, 7>;
using PlanHook = std::function<void(world::World&)>;

// The probe tags the weekly turn marks around its hooks.
inline constexpr std::uint32_t PROBE_STATIONS_IN = 0x56E72D, PROBE_STATIONS_OUT = 0x56E735,
                               PROBE_DETECTIVES_IN = 0x56E73D, PROBE_SWEEP_IN = 0x56E745,
                               PROBE_SWEEP_OUT = 0x56E74D;
inline constexpr std::string_view NOTE_NO_ROW = "police buildings: entry names a row the record lacks";
inline constexpr std::string_view NOTE_GUARD_NOT_OFFICER = "police buildings: guard link to someone not of the police";

// Business rows from the police record's item lists, each with no one
// assigned.
std::vector<Records> make_records(const formats::save::objects::person::Type21& police);
// The number of records of each row.
std::vector<std::size_t> group_sizes(const std::vector<Records>& rows);

// None (nothing changed, no hook called) without game assets or a police
// object of class `T21`. `flag` goes to the area patrols.
std::optional<PlanCounts> patrols_week_hooks(world::World& w, bool flag, const PlanHook& stations,
                                             const PlanHook& detectives);
std::optional<PlanCounts> patrols_week(world::World& w, bool flag);
std::optional<PlanCounts> patrols_week_with(world::World& w, bool flag, const PlanHook& detectives);

// The weekly turn's planner: the stations, then the detectives and the car
// squads' sweep, each marked with its probe tags (`probe` records one);
// the detectives assigned, or none.
std::optional<std::int32_t> patrols_week_turn(world::World& w, bool gp5, const std::function<void(std::uint32_t)>& probe);

}  // namespace sim::law::police_week
