/*
 * Runs the police week for squads and unassigned policemen, and gives open crime events their
 * detectives. For each squad, Week::run hands over caught people, retires cars, reduces queued
 * orders to one and then branches on that order's type; squads with nothing to go on are dissolved
 * into the TYPE11 pool, which is walked last. assign_detectives draws on that same pool: it queues
 * an order of type 33, which collapse_queue later makes current and Week::investigate works on. A
 * detective and his event are tied by two links, one on each object, and dissolve has to undo
 * both. The random draws share w.rng, so moving a step that draws changes the results after it.
 */
#include "sim/law/police_week/detectives.hpp"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>
#include <array>
#include <string_view>
#include <vector>

#include "base/fatal.hpp"
#include "sim/combat/arrest_marker/spot.hpp"
#include "sim/core/rand_sort.hpp"
#include "sim/gangs/actions.hpp"
#include "sim/law/court_week/linked.hpp"
#include "sim/law/crime_events.hpp"
#include "sim/law/event_links.hpp"
#include "sim/law/force_links.hpp"
#include "sim/law/patrol/arrest/custody.hpp"
#include "sim/law/patrol/boss.hpp"
#include "sim/law/patrol/points.hpp"
#include "sim/law/police_week/attitudes.hpp"
#include "sim/law/police_week/cleanup.hpp"
#include "sim/law/police_week/custody.hpp"
#include "sim/law/police_week/force_lists.hpp"
#include "sim/law/police_week/guards.hpp"
#include "sim/law/police_week/squad_record.hpp"
#include "sim/map/path/grid.hpp"
#include "sim/vehicles/vehicle_leave/week_map.hpp"
#include "sim/map/spot.hpp"
#include "sim/map/person_place.hpp"
#include "sim/vehicles/vehicle_retire.hpp"
#include "sim/week/crime_events_week.hpp"
#include "sim/world/life_state.hpp"
#include "sim/world/map.hpp"
#include "sim/world/person_links.hpp"
#include "sim/world/probes.hpp"
#include "sim/world/route_fields.hpp"
#include "sim/world/world.hpp"

namespace sim::law::police_week {

namespace {

using world::object::Class;
using world::object::Link;
using world::object::ObjId;
namespace o = formats::save::objects;
namespace p = formats::save::objects::person;

// Values of a route head's order_type that let a squad go on; a squad with another value is
// dissolved.
constexpr std::uint8_t GUARD = 1, AREA_PATROL = 14, INVESTIGATE = 33;
// Masks for and_flags. The first clears bits 10 to 14 of the flag word, the second clears bit 6 as
// well.
constexpr std::uint16_t PHASE_CLEARED = 0x83FF, GUARD_CLEARED = 0x83BF;
constexpr std::uint8_t KILLING = 26;
constexpr std::uint32_t START_TRIES = 100000;
// Indexed by the position in SQUAD_LISTS, so the two arrays must keep the same order and this one
// may not be shorter.
constexpr std::array<std::uint32_t, 5> LIST_TAGS = {0x56D922, 0x56D9A1, 0x56DA20, 0x56DA9F, 0x56DB1E};
constexpr std::uint32_t POOL_TAG = 0x56DB9B;

// The first link of that name decides, even when it has no target; later links of the same name
// are not looked at.
std::optional<ObjId> first_target(const world::World& w, ObjId id, std::string_view name) {
  for (const auto& l : w.obj(id).links)
    if (l.field == name) return l.target.to();
  return std::nullopt;
}

std::optional<ObjId> to_of(const std::optional<world::object::Ref>& link) { return link ? link->to() : std::nullopt; }

void drop_named(world::World& w, ObjId id, std::string_view name) {
  std::erase_if(w.obj_mut(id).links, [&](const Link& l) { return l.field == name; });
}

// The flag word is stored as two bytes, low byte first, so it is joined, masked and split again.
// With PHASE_CLEARED, 0x7C41 becomes 0x0041 and is stored as 0x41, 0x00.
void and_flags(p::Route& r, std::uint16_t mask) {
  const auto v = static_cast<std::uint16_t>((r.head.bits_0c[0] | r.head.bits_0c[1] << 8) & mask);
  r.head.bits_0c = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
}

bool gang_person(Class c) {
  return c == Class::Accountant || c == Class::Lawyer || c == Class::Gangster || c == Class::Hood || c == Class::Gang ||
         c == Class::Lieutenant;
}

void set_pos(world::World& w, const world::map::Map& map, ObjId id, const o::Pos& at) {
  map::person_place::person_set_pos(w, map, id, packed_pos(at));
}

// The last queued order becomes the current one; the links of the others
// and every step link go.
void collapse_queue(world::World& w, ObjId squad) {
  // An empty queue leaves the squad as it is, with its current route and links untouched.
  auto& obj = w.obj_mut(squad);
  auto* s = obj.data.get<Class::PoliceSquad>();
  if (!s || s->base.routes.empty()) return;
  // The first index of a QUEUED_TARGET link is the order's place in the queue. With three queued
  // orders last is 2: the targets at 0 and 1 are erased, and the one at 2 is renamed to the
  // current route's target with index 0.
  const auto last = static_cast<std::uint32_t>(s->base.routes.size() - 1);
  // The erase runs before the rename below, so its field tests still see the surviving target
  // under its queued name.
  std::erase_if(obj.links, [&](const Link& l) {
    return l.field.starts_with(world::link_names::ROUTE_PREFIX) || l.field == world::link_names::ROUTES_78_STEP ||
           (l.field == force_links::QUEUED_TARGET && l.at[0] != last);
  });
  for (auto& l : obj.links)
    if (l.field == force_links::QUEUED_TARGET) {
      l.field = world::person_links::ROUTE_TARGET;
      l.at[0] = 0;
    }
  // Moved out before the clear, which would otherwise destroy it.
  p::Route route = std::move(s->base.routes.back());
  s->base.routes.clear();
  and_flags(route, PHASE_CLEARED);
  s->base.base.base.route = std::move(route);
}

// State of one run. It holds references to the world and the map, so both must outlive it; the
// business cache is shared by the area patrols of the whole run.
struct Week {
  world::World& w;
  ObjId police;
  const world::map::Map& map;
  bool gp1, gp2, gp7;
  DetectivesWeekCounts n;
  patrol::point::BusinessCache business;

  // policeman_weekly reports its runs through the last argument, which starts at 0 for each person
  // so that the sum counts each call once.
  void weekly(ObjId id) {
    std::int32_t runs = 0;
    policeman_weekly(w, id, map, runs);
    n.weekly_runs += static_cast<std::uint32_t>(runs);
  }
  void to_pool(ObjId id) { move_child(w, id, police, world::link_names::TYPE11); }
  // The squad's own week comes before dissolve, because dissolve may retire the object and put a
  // new one in its place. The members must be passed as a copy taken earlier, since dissolve
  // erases the squad's member list.
  void dissolve_squad(ObjId s, const std::vector<ObjId>& members) {
    weekly(s);
    dissolve(w, police, s);
    for (const ObjId m : members) {
      weekly(m);
      to_pool(m);
    }
    ++n.dissolved;
  }
  // Needs a current route, which run checks before it calls. The squad stays together and is set
  // down at the route's destination.
  void guard(ObjId s, const std::vector<ObjId>& members) {
    auto& route = *w.obj_mut(s).data.part<p::Person>()->route;
    and_flags(route, GUARD_CLEARED);
    // Copied before the weekly calls, so the place does not depend on what they do to the route.
    const o::Pos target = world::destination(route.head);
    weekly(s);
    for (const ObjId m : members) weekly(m);
    // A destination off the map gives a null tile instead of a lookup outside the grid.
    const auto* tile = w.on_map(target.x, target.y) ? map.tile(target.x, target.y) : nullptr;
    std::vector<ObjId> all = {s};
    all.insert(all.end(), members.begin(), members.end());
    // In a building everybody gets the same position. Elsewhere one search with a random direction
    // from 0 to 3 is shared by the group, and each person takes its next spot; the direction is
    // drawn in this case only.
    if (sim::map::path::is_building(tile)) {
      for (const ObjId id : all) set_pos(w, map, id, target);
    } else {
      const auto direction = static_cast<std::int32_t>(w.rng.next() & 3);
      combat::arrest_marker::Spot spot;
      spot.reset(world::Pos::from_saved(target), direction, w.rng);
      for (const ObjId id : all) set_pos(w, map, id, sim::map::spot::next_spot(spot, map, w.rng).to_saved());
    }
    ++n.kept;
  }
  void area(ObjId s, const std::vector<ObjId>& members) {
    // A copy of the patrol grid, taken before the weekly calls can touch the route.
    const o::BitGrid grid = w.obj(s).data.part<p::Person>()->route->head.grid_28;
    weekly(s);
    for (const ObjId m : members) weekly(m);
    // Only the squad object itself is moved. When no start is found within the tries it keeps its
    // position, and it counts as kept either way.
    if (const auto at = patrol::point::start_pos(map, w.rng, grid, START_TRIES, &business)) {
      ++n.area_placed;
      set_pos(w, map, s, at->to_saved());
    } else {
      ++n.area_unplaced;
    }
    ++n.kept;
  }
  void investigate(ObjId s, const std::vector<ObjId>& members);
  void run();
};

// One week on a case. The event and its people are copied into a working model, detective_week
// changes the model, and the results are written back to the world.
void Week::investigate(ObjId s, const std::vector<ObjId>& members) {
  weekly(s);
  // The members go back to the pool whatever the outcome; only the squad object can stay on the
  // case.
  for (const ObjId m : members) {
    weekly(m);
    to_pool(m);
  }
  // A case link that is missing, out of range or aimed at something other than a crime event ends
  // the squad here, before the model is built.
  const auto event = to_of(force_links::case_link(w.obj(s), false));
  if (!event || *event >= w.objects.size() || !w.obj(*event).data.get<Class::CrimeEvent>()) {
    dissolve(w, police, s);
    ++n.dissolved;
    return;
  }
  const ObjId e = *event;
  // The model refers to people by index into this table. people.ids turns an index back into an
  // object id, which the write-back of the witnesses relies on.
  week::EventPeople people;
  crime_events::CrimeEvent model;
  // Kept as object ids besides the model's indices, because mark_officer_killers needs the ids
  // after the case is solved.
  const auto perps = court_week::linked(w, e, world::link_names::PERPETRATORS);
  for (const ObjId id : perps) model.perpetrators.push_back(week::EventPeople::of(people, w, id));
  for (const ObjId id : court_week::linked(w, e, world::link_names::WITNESSES)) model.witnesses.push_back(week::EventPeople::of(people, w, id));
  const std::uint32_t d = week::EventPeople::of(people, w, s);
  if (const auto lead = to_of(event_links::investigator_link(w.obj(e)))) model.lead = week::EventPeople::of(people, w, *lead);
  const auto& rec = *w.obj(e).data.get<Class::CrimeEvent>();
  model.state = rec.bits_14a;
  model.weeks_left = rec.weeks_left;
  model.evidence = rec.evidence;
  model.crime_type = rec.crime_type;
  model.event_id = rec.event_id;
  const auto& types = w.tables.crime_types;
  // A crime type past the table counts as 0 weeks.
  const std::uint8_t weeks = rec.crime_type < types.size() ? types[rec.crime_type].byte6 : 0;
  const auto* squad = w.obj(s).data.get<Class::PoliceSquad>();
  const std::uint8_t skill = squad ? squad->base.grade : 0;
  const std::uint32_t pay = squad ? squad->base.bits_90 : 0;
  // The payroll byte is kept outside the squad record, keyed by object id; no entry means 0.
  const auto wide = w.wide_bits.payroll_this_week.find(s);
  const std::uint8_t pay_wide = wide == w.wide_bits.payroll_this_week.end() ? 0 : wide->second;
  // The two switches share one word: gp1 is bit 0 and gp2 is bit 8, so both together give 0x101.
  const std::uint32_t options = (gp1 ? 1u : 0u) | (gp2 ? 0x100u : 0u);
  const auto outcome = crime_events::detective_week(model, people.views, d, skill, pay, pay_wide, weeks, w.rng, options);

  // State, weeks left and evidence are written back here and the witnesses below; the perpetrator
  // links stay as they were.
  if (auto* out = w.obj_mut(e).data.get<Class::CrimeEvent>()) {
    out->bits_14a = model.state;
    out->weeks_left = model.weeks_left;
    out->evidence = model.evidence;
  }
  // The witness links are written anew and numbered from 0, so the indices have no gaps if the
  // model's list got shorter.
  drop_named(w, e, world::link_names::WITNESSES);
  for (std::uint32_t k = 0; k < model.witnesses.size(); ++k)
    w.obj_mut(e).links.push_back({world::link_names::WITNESSES, {k, 0, 0}, world::object::To{people.ids[model.witnesses[k]]}});
  // Solved and ended are counted apart, but both dissolve the squad below; only GoesOn keeps it.
  if (outcome == crime_events::Detective::Solved) {
    ++n.solved;
    mark_officer_killers(w, e, perps);
  } else if (outcome != crime_events::Detective::GoesOn) {
    ++n.ended;
  }
  if (outcome == crime_events::Detective::GoesOn) {
    ++n.kept;
  } else {
    dissolve(w, police, s);
    ++n.dissolved;
  }
}

void Week::run() {
  for (std::size_t list = 0; list < SQUAD_LISTS.size(); ++list) {
    const std::string_view name = SQUAD_LISTS[list];
    std::size_t i = 0;
    for (;;) {
      // Read afresh on each pass, because handling a squad can take it off this list.
      const auto squads = w.obj(police).child_list(name);
      if (i >= squads.size()) break;
      const ObjId s = squads[i];
      world::probes::trace_obj(w, s);
      world::probes::mark_obj(LIST_TAGS[list], w, s);
      ++n.visited;
      // Done while the squad still has its target link, which dissolve would remove.
      n.handed_over += detective_hand_over(w, police, s);
      const auto cars = w.obj(s).child_list(world::link_names::VEHICLE);
      // The loop walks a copy, so retiring a car cannot disturb the list being walked.
      for (const ObjId car : std::vector<ObjId>(cars.begin(), cars.end())) vehicles::vehicle_retire::retire_vehicle(w, car, true);
      const auto* a = w.obj(s).data.actor();
      // Read before any weekly call on the squad, for the same reason as in the pool walk below.
      const bool out = a && world::life_state(*a) != 0;
      collapse_queue(w, s);
      auto* person = w.obj(s).cls == Class::PoliceSquad ? w.obj_mut(s).data.part<p::Person>() : nullptr;
      const bool active = person && !out && person->route;
      std::uint8_t kind = 0;
      if (active) {
        // Repeats the mask of collapse_queue because a squad with an empty queue returns from
        // there with its route unmasked.
        and_flags(*person->route, PHASE_CLEARED);
        kind = person->route->head.order_type;
      }
      // The copy outlives the member list, which dissolve erases while the handlers still use
      // these ids.
      const auto m = w.obj(s).child_list(world::link_names::MEMBERS);
      const std::vector<ObjId> members(m.begin(), m.end());
      // An area patrol goes on only in the second list; the same order in another list dissolves
      // the squad.
      if (!active) dissolve_squad(s, members);
      else if (kind == GUARD) guard(s, members);
      else if (kind == AREA_PATROL && list == 1) area(s, members);
      else if (kind == INVESTIGATE) investigate(s, members);
      else dissolve_squad(s, members);
      const auto after = w.obj(police).child_list(name);
      // The index moves on only if s is still in its place; otherwise the next squad has slid into
      // i. With A, B, C: A is dissolved at 0, so B is visited at 0 and kept, then C is dissolved
      // at 1. As i is now above 0, the list is cut there unless gp7 is set. With gp7 the loop goes
      // round again and ends on the size check.
      if (i < after.size() && after[i] == s) {
        ++i;
      } else if (i > 0 && !gp7) {
        ++n.lists_cut;
        break;
      }
    }
  }
  // Walked after the squad lists, so it also holds the people those lists have just returned. It
  // is copied because entries are erased on the way.
  const auto pool = w.obj(police).child_list(world::link_names::TYPE11);
  for (const ObjId id : std::vector<ObjId>(pool.begin(), pool.end())) {
    world::probes::trace_obj(w, id);
    world::probes::mark_obj(POOL_TAG, w, id);
    // The civilian week sets the life state to 0: it is read before.
    const auto* a = w.obj(id).data.actor();
    const bool out = a && world::life_state(*a) != 0;
    weekly(id);
    drop_named(w, id, force_links::SQUAD);
    // Takes the id off the pool list only; the object itself is not retired here.
    if (out) {
      std::erase(child_list_mut(w, police, world::link_names::TYPE11).ids, id);
      ++n.pool_removed;
    }
  }
}

}  // namespace

// Acts only on a KILLING event whose victim's class lies from Policeman to FbiLeader, a range that
// depends on the order of the enum. Without a valid victim, Class::Plain stands in.
void mark_officer_killers(world::World& w, ObjId e, std::span<const ObjId> perps) {
  const auto victim = first_target(w, e, world::link_names::VICTIM);
  const Class vc = victim && *victim < w.objects.size() ? w.obj(*victim).cls : Class::Plain;
  const auto* rec = w.obj(e).data.get<Class::CrimeEvent>();
  if (!rec || rec->crime_type != KILLING || vc < Class::Policeman || vc > Class::FbiLeader) return;
  for (const ObjId id : perps) {
    if (!gang_person(w.obj(id).cls)) continue;
    // The low five bits are a counter raised by 4 that wraps at 32, while the top three bits are
    // kept. From 0x5E the counter goes from 30 to 2, giving 0x42.
    if (auto* h = w.obj_mut(id).data.part<p::HoodBase>())
      h->bits_a0 = static_cast<std::uint8_t>((h->bits_a0 & 0xE0) | ((h->bits_a0 + 4) & 31));
  }
}

// Works on its own copy of the record and returns it. Only the low eight bits of attitude_base
// count, so 300 acts as 44.
p::Type11 policeman_record(p::Type11 r, std::int32_t attitude_base) {
  (void)detective_copy(r);
  r.base.base.base.base.kind = POLICEMAN_KIND;
  (void)officer_attitudes(r.base.base.base, static_cast<std::uint8_t>(attitude_base));
  return r;
}

// Not a plain query: it drops the current route of t and, unless t is a Gangster or Lieutenant,
// his job link too. The hoods come first and t is last, so the result is never empty.
std::vector<ObjId> caught_people(world::World& w, ObjId t) {
  drop_current_route(w, t);
  std::vector<ObjId> people;
  const Class tc = w.obj(t).cls;
  if (tc == Class::Gangster || tc == Class::Lieutenant) {
    const auto hoods = w.obj(t).child_list(world::link_names::HOODS);
    people.assign(hoods.begin(), hoods.end());
  } else {
    clear_job_link(w, t);
  }
  people.push_back(t);
  return people;
}

// Returns how many people went into custody. Without a valid target it returns 0 and changes
// nothing.
std::uint32_t detective_hand_over(world::World& w, ObjId police, ObjId squad) {
  const auto target = to_of(force_links::target_link(w.obj(squad), false));
  if (!target || *target >= w.objects.size()) return 0;
  const std::vector<ObjId> people = caught_people(w, *target);
  const auto* chief = w.obj(police).data.get<Class::PoliceHead>();
  // Without a PoliceHead record the people are given the tile -1, -1.
  const o::Pos station = chief ? chief->pos : o::Pos{-1, -1, 48, 48};
  const auto map = w.place_map_shared();
  std::uint32_t count = 0;
  for (const ObjId id : people) {
    if (id >= w.objects.size()) continue;
    const auto& obj = w.obj(id);
    // The id that events are matched by sits in a different field for events, vehicles and actors.
    // A person without one, or without a matching event, is passed over and not held.
    std::optional<std::uint32_t> gid;
    if (const auto* e = obj.data.get<Class::CrimeEvent>()) gid = e->event_id;
    else if (const auto* v = obj.data.vehicle()) gid = v->course[7];
    else if (const auto* a = obj.data.actor()) gid = a->game_id;
    if (!gid) continue;
    const auto event = patrol::arrest::event_of_person(w, police, *gid);
    if (!event) continue;
    custody_add(w, police, false, id);
    patrol::arrest::add_custody_report(w, *gid, true, *event);
    set_pos(w, *map, id, station);
    ++count;
  }
  // Dropped even if nobody was taken, so the same target is not handled again next week.
  drop_named(w, squad, force_links::POLICE_TARGET);
  return count;
}

// Turns a squad back into a policeman of the TYPE11 pool. The id passed in may be retired here, so
// callers must not use it afterwards.
void dissolve(world::World& w, ObjId police, ObjId squad) {
  // The event loses its investigator only if that link points back to this squad; a link to
  // another detective stays.
  if (const auto e = to_of(force_links::case_link(w.obj(squad), false)); e && *e < w.objects.size())
    if (to_of(event_links::investigator_link(w.obj(*e))) == squad) drop_named(w, *e, event_links::INVESTIGATOR);
  std::erase_if(w.obj_mut(squad).links,
                [](const Link& l) { return l.field == force_links::POLICE_CASE || l.field == force_links::POLICE_TARGET || l.field == force_links::SQUAD; });
  // Only the lists go, not the people in them, so the caller has to move the members himself.
  std::erase_if(w.obj_mut(squad).children, [](const world::object::ChildList& c) {
    return c.field == world::link_names::MEMBERS || c.field == world::link_names::VEHICLE;
  });
  // An object without a squad record needs no conversion and moves to the pool under its own id.
  const auto* s = w.obj(squad).data.get<Class::PoliceSquad>();
  if (!s) {
    move_child(w, squad, police, world::link_names::TYPE11);
    return;
  }
  // The record and, below, the links are copied out before retire, while the squad still holds
  // them. The new policeman starts without a current route and without queued orders.
  p::Type11 base = s->base;
  base.base.base.route.reset();
  base.routes.clear();
  p::Type11 record = policeman_record(std::move(base), w.tables.constants[ATTITUDE_CONSTANT]);
  std::vector<Link> links;
  for (const auto& l : w.obj(squad).links)
    if (!route_link_dropped(l)) links.push_back(l);
  gangs::actions::retire(w, squad);
  const ObjId id =
      w.add_object(Class::Policeman, world::object::ObjData(std::move(record)), world::object::Owner{police, world::link_names::TYPE11});
  w.obj_mut(id).links = std::move(links);
}

// Gives no result without assets or a police object. The local map pointer keeps the map alive for
// the reference held in Week.
std::optional<DetectivesWeekCounts> detectives_week_with(world::World& w, bool gp1, bool gp2, bool gp7) {
  const auto police = police_object(w);
  if (!w.assets || !police) return std::nullopt;
  const auto map = w.place_map_shared();
  Week week{w, *police, *map, gp1, gp2, gp7, {}, {}};
  week.run();
  return week.n;
}

std::optional<DetectivesWeekCounts> detectives_week(world::World& w) { return detectives_week_with(w, false, false, false); }

namespace {

constexpr std::array<std::uint8_t, 32> EVENT_KEYS = {30, 10, 30, 0,  30, 7, 30, 8, 30, 30, 30, 30, 12, 30, 11, 30,
                                                     30, 10, 9,  11, 6,  5, 30, 1, 7,  3,  2,  8,  4,  30, 30, 12};
constexpr std::string_view EVENT_LINK = event_links::INVESTIGATOR;
constexpr std::string_view CASE_LINK = force_links::POLICE_CASE;
constexpr std::uint8_t EVENT_NEW = 1, EVENT_OPEN = 2;
constexpr std::uint8_t INVESTIGATION_ORDER = 33;

// A link that exists but has no target counts as no detective.
bool has_detective(const world::World& w, ObjId event) {
  const auto l = w.obj(event).link(EVENT_LINK);
  return l && l->to().has_value();
}

// Replaces every link of that field, so exactly one is left afterwards.
void set_link(world::World& w, ObjId from, std::string_view field, ObjId to) {
  auto& links = w.obj_mut(from).links;
  std::erase_if(links, [&](const world::object::Link& l) { return l.field == field; });
  links.push_back({field, {0, 0, 0}, world::object::To{to}});
}

// (attitude, grade) of a candidate towards gang slot s.
std::pair<std::int32_t, std::int32_t> candidate(const world::World& w, ObjId id, std::uint8_t s) {
  // Somebody without a Policeman record is not ruled out; he is rated with attitude 128 and grade
  // 0.
  const auto* r = w.obj(id).data.get<Class::Policeman>();
  if (!r) return {128, 0};
  const auto& a = r->base.base.base;
  return {actor_attitude(a.hostility, a.fear, s), r->grade};
}

}  // namespace

// Types of 32 and above are past the table and give 0.
std::uint8_t event_priority(std::uint32_t crime_type) { return crime_type < EVENT_KEYS.size() ? EVENT_KEYS[crime_type] : 0; }

// Uses up two numbers of the caller's serial. From 100 the order gets id and serial 100, the
// caller's value becomes 102 and g_79d59c is 102 too; the counter wraps at 16 bits, so 65534 leads
// to 0. Both positions start at the tile -1, -1.
p::RouteHead template_order(std::uint16_t& serial) {
  p::RouteHead h;
  h.order_id = static_cast<std::int16_t>(serial);
  h.serial = static_cast<std::int16_t>(serial);
  world::destination(h) = {-1, -1, 48, 48};
  h.pos_4a = {-1, -1, 48, 48};
  h.hire_kind = 16;
  h.setup_kind = 13;
  serial = static_cast<std::uint16_t>(serial + 2);
  h.g_79d59c = static_cast<std::int16_t>(serial);
  return h;
}

// Two passes: the first gives new events a detective from the pool, the second links events of
// states 4 to 7 to a detective already listed.
std::optional<AssignCounts> assign_detectives(world::World& w) {
  const auto police = police_object(w);
  if (!police) return std::nullopt;
  AssignCounts n;
  const auto events_span = w.obj(*police).child_list(world::link_names::EVENTS);
  std::vector<ObjId> events(events_span.begin(), events_span.end());
  n.events = static_cast<std::uint32_t>(events.size());
  std::unordered_map<ObjId, std::uint8_t> keys;
  for (const ObjId id : events) {
    const auto* e = w.obj(id).data.get<Class::CrimeEvent>();
    keys[id] = event_priority(e ? e->crime_type : 0);
  }
  const auto key = [&](ObjId id) -> std::int32_t {
    const auto it = keys.find(id);
    if (it == keys.end()) base::fatal("crime event without a priority key");
    return it->second;
  };
  // The sorted order is also stored as the police's event list, so it lasts beyond this call. The
  // sort takes w.rng and so belongs to the sequence of draws.
  core::rand_sort::sort(events, w.rng, [&](ObjId pivot, ObjId x) { return key(pivot) - key(x); });
  child_list_mut(w, *police, world::link_names::EVENTS).ids = events;

  const auto* chief = w.obj(*police).data.actor();
  const auto hostility = chief ? chief->hostility : o::GangBytes{};
  const auto fear = chief ? chief->fear : o::GangBytes{};
  std::int32_t capacity = DETECTIVE_CAP - static_cast<std::int32_t>(w.obj(*police).child_list(world::link_names::TYPE12_2).size());
  // Counted in a local and stored at the end; an early return added between the two would lose the
  // numbers used.
  std::uint16_t serial = w.order_serial;
  vehicles::vehicle_leave::WeekMapCache cache;
  for (std::size_t i = 0; i < events.size(); ++i) {
    // The capacity is tested from the second event on, so the first one is looked at even when no
    // room is left.
    if (i > 0 && capacity <= 0) break;
    const ObjId event = events[i];
    const auto* e = w.obj(event).data.get<Class::CrimeEvent>();
    // Needs an event in state 1 with no detective and at least one perpetrator.
    if (!e || e->bits_14a != EVENT_NEW || has_detective(w, event) || court_week::linked(w, event, world::link_names::PERPETRATORS).empty())
      continue;
    const auto pool = w.obj(*police).child_list(world::link_names::TYPE11);
    if (pool.empty()) continue;
    const std::uint8_t s = e->room;
    // The chief's own attitude towards the event's gang slot is the mark that candidates are
    // measured against.
    const std::int32_t level = actor_attitude(hostility, fear, s);
    // Attitude and grade are both compared with the level. At level 40, attitude 50 and grade 30
    // give 10 + 10 = 20, and the smallest sum wins.
    const auto distance = [&](ObjId id) {
      const auto [att, f70] = candidate(w, id, s);
      return std::abs(att - level) + std::abs(f70 - level);
    };
    ObjId best = pool.front();
    std::int32_t best_d = distance(best);
    // The strict comparison leaves a tie with the one earlier in the pool.
    for (std::size_t k = 1; k < pool.size(); ++k)
      if (const std::int32_t d = distance(pool[k]); d < best_d) {
        best = pool[k];
        best_d = d;
      }
    std::uint16_t a = static_cast<std::uint16_t>(serial + routes_of(w, best));
    ObjId detective = best;
    // A policeman is turned into a squad, which can have another id, so everything below uses
    // detective and not best. Others are moved to the list as they are.
    if (policeman_part(w.obj(best).data)) {
      detective = listed_squad_from(w, *police, best, world::link_names::TYPE12_2).squad;
      // Slots 0 to 3 map to bits 4 to 7, so slot 2 sets 0x40. Higher slots have no bit here.
      if (s <= 3)
        if (auto* d = w.obj_mut(detective).data.get<Class::PoliceSquad>()) d->base.bits_90 |= static_cast<std::uint8_t>(1u << (4 + s));
    } else {
      std::erase_if(w.obj_mut(best).links, [](const world::object::Link& l) { return l.field == force_links::SQUAD; });
      move_child(w, best, *police, world::link_names::TYPE12_2);
    }
    // Both directions are set: investigate finds the event through the detective's link, and
    // dissolve checks the event's link before cutting it.
    set_link(w, event, EVENT_LINK, detective);
    set_link(w, detective, CASE_LINK, event);
    if (auto* ev = w.obj_mut(event).data.get<Class::CrimeEvent>()) ev->bits_14a = EVENT_OPEN;
    p::RouteHead head = template_order(a);
    head.order_type = INVESTIGATION_ORDER;
    // With serial 100 and routes_of giving 1, the order gets id 101 and the next event starts from
    // 103.
    serial = a;
    if (auto* d = w.obj_mut(detective).data.get<Class::PoliceSquad>()) d->base.routes.push_back(p::Route{head, {}});
    car_or_filler(w, cache.get(w), detective, patrol::squad::station(w));
    ++n.assigned;
    --capacity;
  }
  for (const ObjId event : events) {
    const auto* e = w.obj(event).data.get<Class::CrimeEvent>();
    if (!e || e->bits_14a < 4 || e->bits_14a > 7 || has_detective(w, event)) continue;
    const auto detectives = w.obj(*police).child_list(world::link_names::TYPE12_2);
    // Also guards the modulo below against a zero size.
    if (detectives.empty()) continue;
    const ObjId d = detectives[w.rng.next() % static_cast<std::uint32_t>(detectives.size())];
    // Only the event's side is linked; the detective's own case link stays on the case he has.
    set_link(w, event, EVENT_LINK, d);
    ++n.relinked;
    ++n.again;
  }
  w.order_serial = serial;
  return n;
}

}  // namespace sim::law::police_week
