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
#include <utility>
#include <vector>

#include "formats/save/objects/field_types.hpp"
#include "sim/core/rng.hpp"
#include "sim/economy/net_worth.hpp"
#include "sim/lifecycle/fix_refs.hpp"
#include "sim/week/crime_events_week.hpp"
#include "sim/world/week_options.hpp"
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

// What the captives' walk of a gang hands on to its vehicles' week.
struct CaptivesWalk {
  std::vector<ObjId> people;
  bool operator==(const CaptivesWalk&) const = default;
};

// The member lists the lieutenants' week fills for the staff's week.
struct MemberLists {
  std::vector<ObjId> squads;
  std::vector<ObjId> gangsters;
  std::vector<ObjId> others;
  bool operator==(const MemberLists&) const = default;
};

// A gang's weekly books, as the closing of the books reads and writes them.
struct Books {
  std::uint32_t legal_income = 0, illegal_income = 0, other_income = 0, wages = 0;
  std::uint32_t f_500 = 0, f_504 = 0, f_508 = 0, cash = 0;
  bool operator==(const Books&) const = default;
};
struct BookFigures {
  bool running = false;            // runs for mayor
  std::int32_t campaign_sum = 0;   // U
  bool bribes = false;             // the lawyers' bribes were charged
  std::uint32_t bribe_amount = 0;  // added to the wages
  std::uint32_t campaign_divisor = 0;
  bool human = false;
  std::uint8_t difficulty_class = 0;  // 0, 1 or 2
  std::uint8_t accountant_flag = 2;   // 2: no accountant
  std::uint16_t accountant_word = 0;  // keeps the cut (0 or 1) + 256 x intelligence
  bool operator==(const BookFigures&) const = default;
};
struct ClosedBooks {
  Books books;
  std::uint32_t tax = 0, cut = 0, tax_paid = 0, allowance = 0;
  bool drop_out = false;  // a running gang could not pay the campaign
  bool operator==(const ClosedBooks&) const = default;
};

// The mayor race's candidate gangs: `count` - 2 of them stand.
struct RaceCandidates {
  std::array<std::optional<ObjId>, 4> gangs{};
  std::uint32_t count = 0;
  bool operator==(const RaceCandidates&) const = default;
};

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
  std::uint8_t (*game_end_week)(World&, std::uint8_t player_slot, bool g4);

  // The gang week's services of the gang roster, the captives and the race.
  void (*hostile_blocks)(World&, std::uint32_t slot);
  void (*intel_week)(World&, std::uint32_t slot);
  CaptivesWalk (*captives_walk)(World&, std::uint32_t slot, bool in_game);
  // 0 the headquarters stands, 1 it moved to a property tile, 2 no tile can take it.
  std::uint8_t (*hq_check)(World&, std::uint32_t slot);
  void (*gang_die)(World&, std::uint32_t slot);
  void (*vehicles_week)(World&, std::uint32_t slot, const CaptivesWalk&);
  void (*lawyer_weeks)(World&, std::uint32_t slot);
  // Puts the gang object at its stored position, tile lists and all.
  void (*set_gang_pos)(World&, ObjId gang, formats::save::objects::Pos);
  void (*gang_lists_week)(World&, std::uint32_t slot, bool g8, bool gw6, MemberLists&);
  void (*staff_week)(World&, std::uint32_t slot, const MemberLists&);
  bool (*new_recruit_needed)(World&, std::uint32_t slot);
  // 1 when a new hood was made.
  std::uint8_t (*new_recruit)(World&, std::uint32_t slot);
  std::int32_t (*gang_size)(World&, std::uint32_t slot);
  // Pays the wage bill; the hostility rise of the unpaid (0: all paid).
  std::uint32_t (*gang_pay_wages)(World&, ObjId gang);
  void (*wage_hostility)(World&, std::uint32_t slot, std::uint32_t unpaid);
  // The bribes' flag and amount.
  std::pair<bool, std::uint32_t> (*lawyer_bribes_week)(World&, std::uint32_t slot, std::uint32_t cash);
  ClosedBooks (*close_books)(World&, const Books&, const BookFigures&);
  // The divisor of a running gang's campaign cost, a value of the election's figures.
  std::uint32_t (*campaign_divisor)(World&);
  RaceCandidates (*race_load)(World&);
  void (*race_store)(World&, const RaceCandidates&);
  economy::net_worth::NetWorthParts (*net_worth)(World&, std::uint32_t slot);
  void (*gang_fix_member_links)(World&, ObjId gang);

  // The crime events' rules: one event's week (draws from `rng`), the
  // release of an ended event's people (the indices to retire) and of a witness.
  void (*crime_event_update)(World&, const EventContext&, crime_events::CrimeEvent&, core::rng::GameRng& rng,
                             bool in_court, bool lead_alive);
  std::vector<std::uint32_t> (*release_model)(World&, const crime_events::CrimeEvent&,
                                              std::vector<crime_events::Person>&, std::vector<OfficerEntry>& judges,
                                              std::vector<OfficerEntry>& attorneys);
  void (*release_witness)(World&, ObjId person);

  // Vehicles and goods.
  void (*free_vehicles_week)(World&);
  bool (*goods_update_world)(World&, std::uint32_t slot, std::uint32_t delivery);
  void (*goods_week_storage)(World&, std::uint32_t slot);
  void (*retire_vehicle)(World&, ObjId, bool);

  // Newspaper and message logs.
  void (*message_logs_week_clear)(World&, std::uint8_t player_gang);
  void (*news_build)(World&, bool ge1);

  // Fights: the map markers.
  void (*map_markers_week_clear)(World&);

  static WeekServices standard();
};

}  // namespace sim::week
