#pragma once
// The FBI's leaders: their queued orders and the FBI's part of the first
// weekly processing step.
#include <cstdint>
#include <functional>
#include <optional>

#include "formats/save/objects/person_route.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}
namespace sim::world::map {
struct Map;
}

namespace sim::law::police_week {

struct LeadersWeekCounts {
  std::uint32_t leaders = 0, unsolved = 0, pooled = 0, solved = 0, closed = 0, handed_over = 0;
  std::int32_t stepped = 0;  // agents and leaders given their weekly step
  bool operator==(const LeadersWeekCounts&) const = default;
};

// The FBI's leaders each take their week (cases kept, solved or closed),
// then every agent of the pool his weekly step. None without the street
// data or an FBI object.
std::optional<LeadersWeekCounts> fbi_leaders_week(world::World& w);
void leader_week(world::World& w, const world::map::Map& map, world::object::ObjId fbi, world::object::ObjId leader,
                 LeadersWeekCounts& n);
// The people the leader caught (his target) go into the FBI's custody: as
// perpetrators of his case, or without one only those a police event names.
std::uint32_t leader_hand_over(world::World& w, const world::map::Map& map, world::object::ObjId fbi,
                               world::object::ObjId leader);

// Each leader of the FBI's "type14" takes his last queued order as his
// current one; false without an FBI object.
bool clear_leader_orders(world::World& w);
// Officers' weekly flags and counters cool down; the FBI's gang counts
// move to last week's. False without an FBI object.
bool fbi_week_processing(world::World& w);
// One officer's flag byte and counters: bits 0 to 3 this week's flags, 4 to
// 7 last week's, then a 4-bit counter a gang slot 0 to 3.
std::uint32_t cool_down(std::uint32_t bits);

// Gives each leader of the FBI's "type14" his week, in list order. When a
// leader leaves the list during his week the walk goes on at his place with
// the QZ10 flag on; with it off only when he was first, else it stops.
void walk_leaders(world::World& w, world::object::ObjId fbi, const std::function<void(world::object::ObjId)>& week);
// Ends a leader's service: his case and catch links go, his cars are kept
// (unowned) or retired, an FBI leader is rebuilt as an agent, and the agent
// joins the FBI's "type13".
void leader_to_pool(world::World& w, world::object::ObjId fbi, world::object::ObjId leader, bool keep_cars);
// Makes a leader of a random agent of the FBI's "type13": none without a
// draw on an empty pool, none after the draw when the one drawn is no agent.
// The new leader is in no list yet.
std::optional<world::object::ObjId> fbi_new_leader(world::World& w, world::object::ObjId fbi);
// Queues a route with the given head and no steps for an FBI leader; for
// anyone else the head is dropped.
void leader_give_order(world::World& w, world::object::ObjId leader, const formats::save::objects::person::RouteHead& head);

}  // namespace sim::law::police_week
