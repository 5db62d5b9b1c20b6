/*
 * Turns pool agents into leaders and back, and runs each leader's week. A change of rank makes a
 * new object: the record is rebuilt, the old object retired and the links carried over, so an id
 * held across the change no longer names the person in service. The weekly walk steps a leader and
 * his team, hands over whoever he caught and puts his latest order in force; he then works on his
 * case or returns to the pool, and the pool's agents are stepped last. Separately,
 * fbi_week_processing ages the officers' marks per gang and the FBI's alert levels.
 */
#include "sim/law/police_week/fbi_leaders.hpp"

#include <algorithm>
#include <vector>

#include "sim/combat/gangster_die/heir.hpp"
#include "sim/gangs/actions.hpp"
#include "sim/law/event_links.hpp"
#include "sim/law/force_links.hpp"
#include "sim/law/police_week.hpp"
#include "sim/law/court_week/linked.hpp"
#include "sim/law/crime_events.hpp"
#include "sim/law/patrol/arrest/custody.hpp"
#include "sim/law/police_week/cleanup.hpp"
#include "sim/law/police_week/custody.hpp"
#include "sim/law/police_week/detectives.hpp"
#include "sim/law/police_week/fbi_investigations.hpp"
#include "sim/law/police_week/force_lists.hpp"
#include "sim/law/police_week/mayor.hpp"
#include "sim/map/person_place.hpp"
#include "sim/world/life_state.hpp"
#include "sim/world/map.hpp"
#include "sim/map/gang_bits/wide.hpp"
#include "sim/vehicles/vehicle_retire.hpp"
#include "sim/world/route_fields.hpp"
#include "sim/world/world.hpp"

namespace sim::law::police_week {

using world::object::Class;
using world::object::ObjId;

namespace {

constexpr std::uint8_t SAME_GANG_TWICE = 10;

std::vector<ObjId> ids(std::span<const ObjId> s) { return {s.begin(), s.end()}; }

// The officer's stored bits: the flag byte of policemen and detectives, the
// 24 bits of agents and leaders.
void cool_officer(world::World& w, ObjId id) {
  auto& data = w.obj_mut(id).data;
  if (auto* p = data.part<formats::save::objects::person::Type11>()) {
    // Only eight bits are stored here, so the counters that cool_down builds from bit 8 up are cut
    // off.
    p->bits_90 = static_cast<std::uint8_t>(cool_down(p->bits_90));
  } else if (auto* a = data.part<formats::save::objects::person::Type13>()) {
    auto& b = a->bits_90;
    const std::uint32_t v = cool_down(b[0] | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16);
    b = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16)};
  }
}

using formats::save::objects::person::Type13;

constexpr std::uint8_t AGENT_KIND = 19, LEADER_KIND = 20;

// The agent part a rebuilt agent or leader takes. The order serial counter
// rises by the routes carried over.
Type13 rebuilt(world::World& w, const Type13& a, std::uint8_t kind) {
  // Starts from a fresh record, so whatever is not copied below falls back to its default.
  Type13 out;
  out.base = a.base;
  out.base.base.base.base.kind = kind;
  out.grade = a.grade;
  out.weapon = a.weapon;
  out.bits_90 = a.bits_90;
  out.routes = a.routes;
  // Two queued routes and a current one raise the serial by 3; it wraps at 16 bits.
  const std::size_t carried = a.routes.size() + (a.base.base.route ? 1 : 0);
  w.order_serial = static_cast<std::uint16_t>(w.order_serial + carried);
  return out;
}

void drop_children(world::object::Object& o, std::initializer_list<std::string_view> names) {
  std::erase_if(o.children, [&](const world::object::ChildList& c) {
    return std::find(names.begin(), names.end(), c.field) != names.end();
  });
}

}  // namespace

// A real leader is rebuilt as a new agent in the pool, so his old id must not be used for him
// afterwards. Any other class is moved into the pool as it is.
void leader_to_pool(world::World& w, ObjId fbi, ObjId leader, bool keep_cars) {
  gangs::actions::clear_links(w, leader, {force_links::FBI_CASE, force_links::FBI_TARGET, force_links::SQUAD});
  // Walks a copy, because each branch below can take the car out of the leader's list.
  for (const ObjId car : ids(w.obj(leader).child_list(world::link_names::VEHICLE))) {
    if (!keep_cars) {
      vehicles::vehicle_retire::retire_vehicle(w, car, false);
    } else if (w.obj(car).owner && w.obj(car).owner->id == leader) {
      combat::gangster_die::leave_owner(w, car);
    } else {
      // The car belongs to someone else, so only the leader's list entry goes.
      for (auto& c : w.obj_mut(leader).children)
        if (c.field == world::link_names::VEHICLE) std::erase(c.ids, car);
    }
  }
  const auto* part = w.obj(leader).cls == Class::FbiLeader ? w.obj(leader).data.part<Type13>() : nullptr;
  if (!part) {
    combat::gangster_die::move_child(w, leader, fbi, world::link_names::TYPE13);
    return;
  }
  Type13 agent = rebuilt(w, *part, AGENT_KIND);
  // Copied after the case, target and squad links were cleared, so the new agent does not inherit
  // them.
  auto links = w.obj(leader).links;
  gangs::actions::retire(w, leader);
  // The retired object must not go on listing agents and cars that live on elsewhere.
  drop_children(w.obj_mut(leader), {world::link_names::MEMBERS, world::link_names::VEHICLE});
  const ObjId id = w.add_object(Class::FbiAgent, world::object::ObjData(std::move(agent)), world::object::Owner{fbi, world::link_names::TYPE13});
  w.obj_mut(id).links = std::move(links);
}

// The leader comes back without an owner and the caller has to put him in a list. An empty pool
// gives none without a draw; a drawn person who is no agent gives none after one.
std::optional<ObjId> fbi_new_leader(world::World& w, ObjId fbi) {
  const auto pool = w.obj(fbi).child_list(world::link_names::TYPE13);
  if (pool.empty()) return std::nullopt;
  const std::uint32_t r = w.rng.next();
  const ObjId agent = pool[r % pool.size()];
  const auto* part = w.obj(agent).cls == Class::FbiAgent ? w.obj(agent).data.part<Type13>() : nullptr;
  if (!part) return std::nullopt;
  formats::save::objects::person::Type14 leader;
  leader.base = rebuilt(w, *part, LEADER_KIND);
  auto& route = leader.base.base.base.route;
  // A route with destination x -1 and order type 0 counts as no order. Its route links are left
  // out below too, since they would refer to a route that is gone.
  const bool dropped = route && world::destination(route->head).x == -1 && route->head.order_type == 0;
  if (dropped) route.reset();
  std::vector<world::object::Link> links;
  for (const auto& l : w.obj(agent).links)
    if (l.field != force_links::SQUAD && !(dropped && l.field.starts_with(world::link_names::ROUTE_PREFIX))) links.push_back(l);
  // Takes him out of the pool before he is retired, so that a later draw cannot pick him again.
  combat::gangster_die::leave_owner(w, agent);
  gangs::actions::retire(w, agent);
  const ObjId id = w.add_object(Class::FbiLeader, world::object::ObjData(std::move(leader)));
  auto& o = w.obj_mut(id);
  o.links = std::move(links);
  o.children.push_back({world::link_names::MEMBERS, {}});
  return id;
}

// Bits 0 to 3 are this period's marks per gang, bits 4 to 7 the last period's, and four counters
// of four bits follow from bit 8. The new marks move up into the old ones' place; a gang marked in
// both periods has its counter set to 10, otherwise it falls by one. So 0x311 becomes 0xA10, and
// the call after that gives 0x900.
std::uint32_t cool_down(std::uint32_t bits) {
  std::uint32_t out = (bits & 0x0F) << 4;
  for (std::uint32_t i = 0; i < 4; ++i) {
    std::uint32_t c = bits >> (8 + 4 * i) & 15;
    if ((bits >> i & 1) && (bits >> (4 + i) & 1)) {
      c = SAME_GANG_TWICE;
    } else if (c > 0) {
      --c;
    }
    out |= c << (8 + 4 * i);
  }
  return out;
}

// The callback may take the leader out of the list, so the list is read again each time. If he
// stays, the index moves on; if he left from the first place, the next leader has moved into index
// 0. After a departure from a later place the walk ends unless qz10 is set: with A, B and C, B
// leaving means C is not visited.
void walk_leaders(world::World& w, ObjId fbi, const std::function<void(ObjId)>& week) {
  for (std::size_t i = 0;;) {
    const auto before = w.obj(fbi).child_list(world::link_names::TYPE14);
    if (i >= before.size()) return;
    const ObjId l = before[i];
    week(l);
    const auto after = w.obj(fbi).child_list(world::link_names::TYPE14);
    if (std::find(after.begin(), after.end(), l) != after.end()) {
      ++i;
    } else if (!w.faults.qz10 && i != 0) {
      return;
    }
  }
}

// Appended to the queue; the leader's week takes the last entry and drops the others, so the
// newest order wins.
void leader_give_order(world::World& w, ObjId leader, const formats::save::objects::person::RouteHead& head) {
  if (w.obj(leader).cls != Class::FbiLeader) return;
  if (auto* a = w.obj_mut(leader).data.part<formats::save::objects::person::Type13>())
    a->routes.push_back({head, {}});
}

bool clear_leader_orders(world::World& w) {
  if (!w.lists.fbi) return false;
  for (const ObjId l : ids(w.obj(*w.lists.fbi).child_list(world::link_names::TYPE14))) clear_orders(w, l);
  return true;
}

bool fbi_week_processing(world::World& w) {
  if (!w.lists.fbi) return false;
  const ObjId fbi = *w.lists.fbi;
  std::vector<ObjId> people;
  for (const ObjId l : w.obj(fbi).child_list(world::link_names::TYPE14)) {
    people.push_back(l);
    for (const ObjId m : w.obj(l).child_list(world::link_names::MEMBERS)) people.push_back(m);
  }
  for (const ObjId a : w.obj(fbi).child_list(world::link_names::TYPE13)) people.push_back(a);
  for (const ObjId id : people) {
    const Class c = w.obj(id).cls;
    if (c >= Class::Policeman && c <= Class::FbiLeader) cool_officer(w, id);
    map::gang_bits::fbi_cool_down(w, id);
  }
  if (auto* r = w.obj(fbi).cls == Class::FbiHead ? w.obj_mut(fbi).data.get<Class::FbiHead>() : nullptr)
    for (std::size_t g = 0; g < 8; ++g) {
      auto& alert = r->gang_alert[g];
      // Two periods in a row with at least 2 each set the alert to 5, otherwise it falls by one
      // towards 0. Counts of 2 and then 3 give 5, and a quiet period after that gives 4.
      if (r->f_15e[g] >= 2 && r->f_162[g] >= 2) {
        alert = 5;
      } else if (alert > 0) {
        --alert;
      }
      // Shifted only after the test, which needs both periods' counts.
      r->f_15e[g] = r->f_162[g];
      r->f_162[g] = 0;
    }
  return true;
}

namespace {

namespace p = formats::save::objects::person;

constexpr std::uint8_t CASE_ORDER = 33, CLOSED = 3, SOLVED = 4;
constexpr std::uint16_t ORDER_BITS = 0x7C00;

// Clears bits 10 to 14 of the two bytes read as one number, all of them in the second byte: 0xFF
// there becomes 0x83.
void clear_order_bits(p::Route& r) {
  const auto v = static_cast<std::uint16_t>((r.head.bits_0c[0] | r.head.bits_0c[1] << 8) & ~ORDER_BITS);
  r.head.bits_0c = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
}

formats::save::objects::Pos fbi_pos(const world::World& w, ObjId fbi) {
  const auto* r = fbi < w.objects.size() ? w.obj(fbi).data.get<Class::FbiHead>() : nullptr;
  return r ? r->pos : formats::save::objects::Pos{-1, -1, 48, 48};
}

// Holds what one leader's week needs, with references to the world, the map and the caller's
// counts, so it must not outlive them.
struct LeaderWeek {
  world::World& w;
  const world::map::Map& map;
  ObjId fbi;
  LeadersWeekCounts& n;

  void weekly(ObjId id) { agent_weekly(w, id, map, n.stepped); }
  void pool(ObjId leader, bool keep_cars) {
    leader_to_pool(w, fbi, leader, keep_cars);
    ++n.pooled;
  }
  // Each agent is stepped once more while still under the leader, then moved to the pool and cut
  // loose from the squad.
  void release(const std::vector<ObjId>& members) {
    for (const ObjId m : members) {
      weekly(m);
      move_child(w, m, fbi, world::link_names::TYPE13);
      clear_link(w, m, force_links::SQUAD);
    }
  }
  void close(p::CrimeEvent& e) {
    e.weeks_left = 1;
    e.bits_14a = CLOSED;
  }
  void run(ObjId leader);
  void case_week(ObjId leader);
};

void LeaderWeek::run(ObjId leader) {
  ++n.leaders;
  weekly(leader);
  // Copied now, because the members are released only after the leader may have been rebuilt and
  // his own list dropped.
  const std::vector<ObjId> members = ids(w.obj(leader).child_list(world::link_names::MEMBERS));
  for (const ObjId m : members) weekly(m);
  n.handed_over += leader_hand_over(w, map, fbi, leader);
  if (w.obj(leader).cls == Class::FbiLeader)
    if (auto* a = w.obj_mut(leader).data.part<Type13>(); a && !a->routes.empty()) {
      // The last queued order replaces the current route and the rest are thrown away. With an
      // empty queue the current route stays, which is how an investigation lasts from week to
      // week.
      p::Route taken = std::move(a->routes.back());
      a->routes.clear();
      clear_order_bits(taken);
      a->base.base.route = std::move(taken);
    }
  // Read after the weekly step, which puts the person back in action.
  const auto* actor = w.obj(leader).data.actor();
  const bool away = actor && world::life_state(*actor) != 0;
  auto* person = w.obj_mut(leader).data.part<p::Person>();
  // With no order, or out of action, he goes back to the pool and his cars are kept in service.
  if (!person || !person->route || away) {
    weekly(leader);
    pool(leader, true);
    release(members);
    return;
  }
  clear_order_bits(*person->route);
  // Read before the weekly step below, which gets the leader and could change his route.
  const std::uint8_t kind = person->route->head.order_type;
  weekly(leader);
  // Any order other than an investigation, such as a raid, ends here after one week, and the
  // leader's cars are retired with it.
  if (kind != CASE_ORDER) {
    pool(leader, false);
    release(members);
    return;
  }
  // An investigating leader keeps his post but not his agents.
  release(members);
  case_week(leader);
}

// Leaves the leader in place only when the case stays open; every other way out sends him to the
// pool.
void LeaderWeek::case_week(ObjId leader) {
  const auto e = force_links::case_of(w, leader, true);
  if (!e || w.obj(*e).cls != Class::CrimeEvent || !w.obj(*e).data.get<Class::CrimeEvent>()) {
    pool(leader, false);
    return;
  }
  auto* rec = w.obj_mut(*e).data.get<Class::CrimeEvent>();
  const auto lead = event_links::investigator_link(w.obj(*e));
  // Another investigator on the event, or none, closes the case for this leader.
  if (!lead || lead->to() != leader) close(*rec);
  if (rec->bits_14a == CLOSED) {
    ++n.closed;
    pool(leader, false);
    return;
  }
  const auto racket = fbi_racket(w, fbi, map, rec->crime_type, rec->pos.x, rec->pos.y);
  const auto* a = w.obj(leader).data.part<Type13>();
  const bool solved = crime_events::fbi_leader_solves(rec->crime_type, a ? a->grade : 0,
                                                      static_cast<std::int32_t>(rec->evidence), racket, w.rng);
  rec = w.obj_mut(*e).data.get<Class::CrimeEvent>();
  if (!solved) {
    // While weeks are left the leader stays on and tries again next week; the count is not lowered
    // here.
    if (rec->weeks_left != 0) {
      ++n.unsolved;
      return;
    }
    ++n.closed;
    close(*rec);
    pool(leader, false);
    return;
  }
  ++n.solved;
  rec->bits_14a = SOLVED;
  const auto& types = w.tables.crime_types;
  const std::uint8_t weeks = rec->crime_type < types.size() ? types[rec->crime_type].byte6 : 0;
  mark_officer_killers(w, *e, court_week::linked(w, *e, world::link_names::PERPETRATORS));
  // Fetched afresh, as the marking call in between was given the whole world. The weeks come from
  // the crime type's row, or are 0 past the table.
  w.obj_mut(*e).data.get<Class::CrimeEvent>()->weeks_left = weeks;
  clear_link(w, leader, force_links::FBI_CASE);
  pool(leader, false);
}

}  // namespace

// With a case of his own, everyone he caught becomes a perpetrator of it. Without one, a person is
// taken only if the police have an event for him. Returns how many went into custody.
std::uint32_t leader_hand_over(world::World& w, const world::map::Map& map, ObjId fbi, ObjId leader) {
  const auto caught = force_links::target_of(w, leader, true);
  if (!caught) return 0;
  const std::vector<ObjId> people = caught_people(w, *caught);
  const auto case_event = force_links::case_of(w, leader, true);
  const ObjId police = w.lists.police.value_or(0);
  const bool has_police = w.lists.police && police < w.objects.size();
  // Past this line the police id is read only when there is no case, and then it is known to be
  // valid.
  if (!case_event && !has_police) return 0;
  const std::uint64_t at = packed_pos(fbi_pos(w, fbi));
  std::uint32_t count = 0;
  for (const ObjId id : people) {
    if (id >= w.objects.size()) continue;
    const std::uint32_t gid = w.obj(id).data.game_id().value_or(0);
    std::optional<ObjId> event = case_event;
    if (event) {
      custody_add(w, fbi, true, id);
      event_add_perp(w, *event, id);
    } else {
      event = patrol::arrest::event_of_person(w, police, gid);
      // Nothing to hold this person for, so he is neither taken nor counted.
      if (!event) continue;
      custody_add(w, fbi, true, id);
    }
    patrol::arrest::add_custody_report(w, gid, true, *event);
    map::person_place::person_set_pos(w, map, id, at);
    ++count;
  }
  // Cleared so that the same people are not handed over again next week.
  clear_link(w, leader, force_links::FBI_TARGET);
  return count;
}

void leader_week(world::World& w, const world::map::Map& map, ObjId fbi, ObjId leader, LeadersWeekCounts& n) {
  LeaderWeek{w, map, fbi, n}.run(leader);
}

std::optional<LeadersWeekCounts> fbi_leaders_week(world::World& w) {
  if (!w.assets || !w.lists.fbi || *w.lists.fbi >= w.objects.size()) return std::nullopt;
  const ObjId fbi = *w.lists.fbi;
  const auto map = w.place_map_shared();
  map::person_place::person_set_pos(w, *map, fbi, packed_pos(fbi_pos(w, fbi)));
  LeadersWeekCounts n;
  LeaderWeek week{w, *map, fbi, n};
  walk_leaders(w, fbi, [&](ObjId l) { week.run(l); });
  // Runs after the walk, so it takes in the agents whom the leaders released this week.
  for (const ObjId a : ids(w.obj(fbi).child_list(world::link_names::TYPE13))) week.weekly(a);
  return n;
}

}  // namespace sim::law::police_week
