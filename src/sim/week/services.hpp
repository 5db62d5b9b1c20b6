#pragma once
// The weekly turn's calls into the other subsystems, one function reference
// each, grouped by the subsystem that builds it. `standard()` holds the real
// function where it is built and a stop naming it where it is not; tests
// hand in recording doubles.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "sim/lifecycle/fix_refs.hpp"
#include "sim/week/options.hpp"
#include "sim/week/report.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::week {

using world::World;
using world::object::ObjId;

// The mayor's election hook: called with the world when an election starts.
using ElectionHook = std::function<void(World&)>;
// The patrol planner's probe hook: the played game's address of a sub-step.
using ProbeHook = std::function<void(std::uint32_t)>;

struct WeekServices {
  // City generation: the attitude columns of the extension slots.
  void (*mirror_columns)(World&, bool);

  // Reference repair and weekly upkeep.
  lifecycle::fix_refs::FixCounts (*week_fix_references)(World&);
  void (*fbi_week_fix)(World&, ObjId fbi);
  void (*gang_fix)(World&, ObjId gang);
  // Nothing: no game assets; else whether some classes' weekly work is not
  // implemented (`objects_week`, then `lists_weekly` of the given rows).
  std::optional<bool> (*objects_week)(World&);
  std::optional<bool> (*lists_weekly)(World&, std::span<const std::uint8_t>);
  void (*tram_week)(World&);

  // People's week.
  void (*clear_most_wanted)(World&);
  void (*most_wanted_week)(World&);
  void (*world_cleanup_week)(World&);

  // World model and economy.
  void (*week_heat_map)(World&);
  void (*economy_week_drift)(World&);
  bool (*create_judge)(World&);
  bool (*create_attorney)(World&);
  // The sales missed: tried and not done, plus anchors without their gang.
  std::int32_t (*property_flags_week)(World&);
  void (*block_week_one)(World&, std::uint32_t block, Figures&);
  void (*building_remove_week_tiles)(World&, bool k7);
  // Civilians created.
  std::int32_t (*create_civilians)(World&, std::int32_t);
  bool (*spawn_informer)(World&);

  // Gang roster and gang state.
  void (*retire)(World&, ObjId);
  // The merger's result kind (4: an offer to a human gang is pending).
  std::uint8_t (*gang_merger_week_end)(World&, std::uint32_t slot);
  // The succession's result code (2: no gang object in the slot).
  std::uint8_t (*world_succession_with_clock)(World&, std::uint32_t slot, std::uint64_t clock);
  void (*rebuild_property_lists)(World&, std::uint32_t slot);

  // Elections, police, FBI and courts.
  void (*election_week)(World&);
  std::optional<std::string> (*election_start_world)(World&);
  // 0 done, 1 the hook started an election, 2 no mayor.
  std::uint8_t (*mayor_week_with)(World&, const ElectionHook&);
  bool (*police_hostility_drift)(World&);
  bool (*delete_police_cars)(World&);
  // The detectives' third and sixth counts, or nothing.
  std::optional<std::array<std::int32_t, 2>> (*detectives_week_with)(World&, bool gp1, bool gp2, bool gp7);
  bool (*custody_week)(World&, bool fbi);
  std::int32_t (*force_size)(World&);
  bool (*new_policemen)(World&);
  bool (*drop_dead_tile_entries)(World&);
  bool (*clear_detective_orders)(World&);
  // The detectives placed by the assignment (0 when none was kept), or
  // nothing when the planner failed.
  std::optional<std::int32_t> (*patrols_week_hooks)(World&, bool gp5, const ProbeHook&);
  bool (*fbi_cars_week)(World&);
  bool (*fbi_leaders_week)(World&);
  bool (*clear_leader_orders)(World&);
  bool (*fbi_investigations)(World&);
  // The sum of the first two counts of the court result.
  std::int32_t (*court_cases_week_opts)(World&, bool gl1, bool gl2, bool gl3);

  // Weekly turn, this subsystem's other share.
  Outcome (*crime_events_week)(World&, ObjId owner, Figures&, bool gw5);
  Outcome (*gang_week_update)(World&, std::uint32_t slot, Figures&, bool g8, bool gw6);
  Outcome (*fbi_suspicion_week)(World&, std::uint32_t slot, ObjId fbi);
  Outcome (*business_tally)(World&);
  void (*junctions_clear_week)(World&);
  Outcome (*power_share)(World&);
  Outcome (*history_week)(World&);
  // Nothing, or the error's flag (set: no template object for a new person).
  std::optional<bool> (*population_week_with)(World&, bool g7);
  void (*junction_week)(World&, Figures&);
  // The game-end check with its inputs and the hold-city ending: the ending.
  std::uint8_t (*game_end_week)(World&, bool g4);

  // Vehicles and goods.
  void (*free_vehicles_week)(World&);
  bool (*goods_update_world)(World&, std::uint32_t slot, std::uint32_t delivery);
  void (*goods_week_storage)(World&, std::uint32_t slot);
  // The first of the recalculation's notes, if any.
  std::optional<std::string> (*goods_ledger_recalc)(World&, std::uint32_t slot);
  void (*retire_vehicle)(World&, ObjId, bool);

  // Newspaper and message logs.
  void (*message_logs_week_clear)(World&, std::uint8_t player_gang);
  void (*news_build)(World&, bool ge1);

  // Fights: the map markers.
  void (*map_markers_week_clear)(World&);

  // Police and FBI processing, the human and computer turns.
  void (*prune_event_texts)(World&);
  bool (*fbi_week_processing)(World&);
  bool (*police_week_processing)(World&);
  void (*human_turn)(World&, std::uint32_t slot);
  // Phase `phase` (1 to 11) of a computer gang's turn.
  Outcome (*ai_turn_phase)(World&, std::uint32_t slot, std::uint32_t phase, const WeekOptions&);

  static WeekServices standard();
};

}  // namespace sim::week
