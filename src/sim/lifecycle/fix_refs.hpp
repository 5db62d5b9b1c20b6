#pragma once
// The weekly repair of references between the world's objects: after
// people died, were replaced by a successor (the live object that now
// holds their game id) or left, the lists and links that name them are
// brought up to date, in the order and by the rules of the played game.
//
// An object's state is 2 when its slot is removed, else its life state
// (the low three bits of a person's life byte: 0 alive, 1 dead, 3
// replaced), 0 for every other object. An id list is the set of an
// object's links of one name whose first place is one key; the second
// place is the position.
#include <array>
#include <cstdint>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "formats/save/objects/record.hpp"
#include "sim/world/victims.hpp"
#include "sim/lifecycle/fix_refs_people.hpp"
#include "sim/lifecycle/last_week_report.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::lifecycle::fix_refs {

using fix_refs_people::PersonFixCounts;
using world::object::ObjId;

struct FixCounts {
  PersonFixCounts people;
  std::uint32_t police_ids_removed = 0;
  std::uint32_t police_ids_added = 0;
  std::uint32_t fbi_ids_removed = 0;
  std::uint32_t fbi_ids_added = 0;
  std::uint32_t any_dropped = 0;
  std::uint32_t any_attached = 0;
  std::uint32_t events_visited = 0;
  std::uint32_t tree_repointed = 0;
  std::uint32_t tree_cleared = 0;
  std::uint32_t cases_closed = 0;
  std::uint32_t paths_removed = 0;
  std::uint32_t path_heads_moved = 0;
  std::uint32_t path_steps_dropped = 0;
  std::uint32_t staff_removed = 0;
  last_week_report::ReportUpdate report_counts;
  std::uint32_t perps_dropped = 0;
  std::uint32_t perps_moved = 0;
  std::uint32_t witnesses_dropped = 0;
  std::uint32_t jurors_dropped = 0;
  std::uint32_t jurors_moved = 0;
  std::uint32_t victims_moved = 0;
  std::uint32_t singles_dropped = 0;
  bool kind_lowered = false;
  bool mayor_cleared = false;
  TVN_FIELDS(FixCounts, people, police_ids_removed, police_ids_added, fbi_ids_removed, fbi_ids_added, any_dropped,
             any_attached, events_visited, tree_repointed, tree_cleared, cases_closed, paths_removed,
             path_heads_moved, path_steps_dropped, staff_removed, report_counts, perps_dropped, perps_moved,
             witnesses_dropped, jurors_dropped, jurors_moved, victims_moved, singles_dropped, kind_lowered,
             mayor_cleared)
};

struct GangFixCounts {
  PersonFixCounts people;
  std::uint32_t any_dropped = 0;
  std::uint32_t any_attached = 0;
  std::uint32_t paths_removed = 0;
  std::uint32_t path_heads_moved = 0;
  std::uint32_t path_steps_dropped = 0;
  std::uint32_t staff_removed = 0;
  std::uint32_t tree_repointed = 0;
  std::uint32_t tree_cleared = 0;
  std::uint32_t cases_closed = 0;
  TVN_FIELDS(GangFixCounts, people, any_dropped, any_attached, paths_removed, path_heads_moved, path_steps_dropped,
             staff_removed, tree_repointed, tree_cleared, cases_closed)
};

struct EventCleanupCounts {
  std::uint32_t perps_dropped = 0;
  std::uint32_t perps_moved = 0;
  std::uint32_t witnesses_dropped = 0;
  std::uint32_t jurors_dropped = 0;
  std::uint32_t jurors_moved = 0;
  std::uint32_t victims_moved = 0;
  std::uint32_t singles_dropped = 0;
  bool kind_lowered = false;
  TVN_FIELDS(EventCleanupCounts, perps_dropped, perps_moved, witnesses_dropped, jurors_dropped, jurors_moved,
             victims_moved, singles_dropped, kind_lowered)
};

// ---- the driver and the shared operations ----

// The whole repair: indexes, most-wanted list, mayor, police, FBI, gangs,
// last week's report and the world lists 8, 1, 9, 10, 3, 4, 5. Its only
// draws are the court-case verdicts of the gangs.
FixCounts week_fix_references(world::World& w);

std::uint8_t state(const world::World& w, ObjId id);
// Not removed and of state 0.
bool alive(const world::World& w, ObjId id);
// The live holder of the object's game id (may be the object itself);
// none for a removed slot or an object without game id.
std::optional<ObjId> lookup_self(const world::World& w, ObjId id);

// Repairs the id list (name, key): gone entries go, successors of replaced
// ones (of every dead one with `follow`) join at the end, unresolved and
// empty entries go with `drop_others`. (removed, added).
std::pair<std::uint32_t, std::uint32_t> id_list_fix(world::World& w, ObjId id, std::string_view name,
                                                   std::uint32_t key, bool follow, bool drop_others);

// (place k, second place, target) of each link of that name, stably
// ordered by place k.
std::vector<std::tuple<std::uint32_t, std::uint32_t, world::object::Ref>> entries(const world::World& w, ObjId id,
                                                                                 std::string_view name,
                                                                                 std::size_t k);

// Takes every occurrence of the member out of the owner's first list of
// that name; clears the member's owner when it is that owner.
void unown(world::World& w, ObjId owner, std::string_view name, ObjId member);

// ---- gangs ----

GangFixCounts gang_fix(world::World& w, ObjId gang);
// True when path k is to be removed.
bool path_fix(world::World& w, ObjId gang, std::uint32_t k, GangFixCounts& c);
// (tree_repointed, tree_cleared, cases_closed).
std::array<std::uint32_t, 3> gang_tree_fix(world::World& w, ObjId gang);

// ---- police and FBI ----

void police_week_fix(world::World& w, ObjId police, FixCounts& c);
void police_members_fix(world::World& w, ObjId police, FixCounts& c);
void fbi_week_fix(world::World& w, ObjId fbi, FixCounts& c);
// The id-list repairs alone, summed: "+0x70" and the 80 grid cells.
std::pair<std::uint32_t, std::uint32_t> police_fix(world::World& w, ObjId police);
// "+0xB0".
std::pair<std::uint32_t, std::uint32_t> fbi_fix(world::World& w, ObjId fbi);

// ---- crime events ----

EventCleanupCounts crime_event_cleanup(world::World& w, ObjId event);
void cleanup_events(world::World& w, ObjId holder, FixCounts& c);
// Clears the juror marks (bytes 5 and 6 of the actor bits, where present).
void release_juror(world::World& w, ObjId person);

}  // namespace sim::lifecycle::fix_refs
