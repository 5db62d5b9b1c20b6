#pragma once
// The reference repair of one person, chosen by its kind, and of the lists
// of routes and messages that name other people.
//
// A person's single link N is its first link named N at (0, 0, 0); it is
// cleared or moved through patrol::officer::set_link. Gone people are
// dropped, replaced people (life state 3) are followed to the live object
// that now holds their game id, as each rule says.
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/save/objects/record.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::lifecycle::fix_refs_people {

using world::object::ObjId;

struct PersonFixCounts {
  std::uint32_t visited = 0;
  std::uint32_t seen_dropped = 0;
  std::uint32_t seen_moved = 0;
  std::uint32_t links_moved = 0;
  std::uint32_t links_cleared = 0;
  std::uint32_t routes_dropped = 0;
  std::uint32_t route_targets_moved = 0;
  std::uint32_t ids_removed = 0;
  std::uint32_t ids_added = 0;
  std::uint32_t messages_dropped = 0;
  std::uint32_t messages_moved = 0;
  TVN_FIELDS(PersonFixCounts, visited, seen_dropped, seen_moved, links_moved, links_cleared, routes_dropped,
             route_targets_moved, ids_removed, ids_added, messages_dropped, messages_moved)

  PersonFixCounts& operator+=(const PersonFixCounts& o);
};

// The repair of one object by its class; removed slots, ids beyond the
// store and classes outside 10 to 30 are left alone and not counted. The
// lists a person holds are repaired member by member; an id that is being
// repaired further up the same walk is not entered again.
void slot54(world::World& w, ObjId id, PersonFixCounts& c);

void actor_fix(world::World& w, ObjId id, PersonFixCounts& c);
void civilian_fix(world::World& w, ObjId id, PersonFixCounts& c);
void leader_fix(world::World& w, ObjId id, std::string_view own_link, std::string_view case_link, PersonFixCounts& c);
void hoodbase_fix(world::World& w, ObjId id, PersonFixCounts& c);
void hood_fix(world::World& w, ObjId id, PersonFixCounts& c);
void gangster_fix(world::World& w, ObjId id, PersonFixCounts& c);
void pairs_fix(world::World& w, ObjId id, PersonFixCounts& c);

// The three rules of one single link.
void fix_strict(world::World& w, ObjId id, std::string_view name, bool force, PersonFixCounts& c);
void fix_lenient(world::World& w, ObjId id, std::string_view name, PersonFixCounts& c);
void fix_follow_replaced(world::World& w, ObjId id, std::string_view name, PersonFixCounts& c);

// ---- routes and messages ----

struct RouteNames {
  std::string_view step;
  std::string_view target;
};
inline constexpr RouteNames ROUTES_78{world::link_names::ROUTES_78_STEP, world::link_names::ROUTES_78_AT_1C};
inline constexpr RouteNames ROUTES_88{world::link_names::ROUTES_88_STEP, world::link_names::ROUTES_88_AT_1C};

// Drops the routes whose target is gone and follows replaced targets.
void route_list_drop_dead(world::World& w, ObjId id, RouteNames names, PersonFixCounts& c);

// What becomes of one message naming `id`: none drops it.
std::optional<ObjId> msg_drop_dead(const world::World& w, bool is_to, ObjId id);
// A law officer's queued messages (links "patrol.msgq").
void msgq_drop_dead(world::World& w, ObjId id, PersonFixCounts& c);

// A gangster's messages of the street week: (sender, kind), oldest first.
using MessageStack = std::vector<std::pair<ObjId, std::uint8_t>>;
using MessageStacks = std::map<ObjId, MessageStack>;

void msg_stack_drop_dead(const world::World& w, MessageStack& stack, PersonFixCounts& c);
// Repairs the stacks of owners still in the world, then drops every empty
// stack; only the message counters are filled.
PersonFixCounts gangster_msgs_week_fix(const world::World& w, MessageStacks& stacks);
// Drops the stacks of the ids; the number of entries dropped.
std::uint32_t gangster_msgs_week_free(const std::vector<ObjId>& ids, MessageStacks& stacks);
// The gang's lieutenants, each followed by his gangsters, then its
// gangsters who are due, whose stacks are freed this week.
std::vector<ObjId> gangster_msgs_week_owners_of(const world::World& w, std::size_t slot);
std::vector<ObjId> gangster_msgs_week_owners(const world::World& w);

}  // namespace sim::lifecycle::fix_refs_people
