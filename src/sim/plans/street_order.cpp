/*
 * Takes a selection of people, splits them out of their squads and puts them under one leader who
 * carries a copy of an order. Control runs from give, which groups the selection by leader, to
 * form, which detaches the dead, takes the old squads apart, remakes or picks a leader, joins the
 * rest and calls give_copy and gather. A change of rank is done by adding a new object from the
 * old record and retiring the old one, so ids held across such a step go stale. Squad membership
 * lives in three places that must agree: the leader's hood list, the member's leader link, and the
 * marker map with its member lists. regroup does the reverse check, splitting a squad whose
 * members stand under different markers.
 */
#include "sim/plans/street_order.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "base/fatal.hpp"
#include "formats/save/objects/person_people.hpp"
#include "formats/save/objects/person_staff.hpp"
#include "sim/combat/arrest_marker.hpp"
#include "sim/gangs/actions.hpp"
#include "sim/gangs/roster.hpp"
#include "sim/law/patrol/answer.hpp"
#include "sim/map/path/network.hpp"
#include "sim/map/spot.hpp"
#include "sim/orders/gangster_orders.hpp"
#include "sim/orders/order_wait.hpp"
#include "sim/people/people_run.hpp"
#include "sim/people/sounds.hpp"
#include "sim/world/sounds.hpp"
#include "sim/people/stubs.hpp"
#include "sim/world/order_flags.hpp"
#include "sim/gangs/squad_lists.hpp"
#include "sim/world/map.hpp"
#include "sim/world/person.hpp"
#include "sim/world/world.hpp"
#include "sim/people/services.hpp"
#include "sim/world/person_links.hpp"
#include "sim/world/route_fields.hpp"

namespace sim::plans::street_order {

namespace {
using world::object::Class;
namespace rec = formats::save::objects::person;

namespace act = gangs::actions;
namespace am = combat::arrest_marker;

bool squad_person(Class c) { return c == Class::Gangster || c == Class::Hood || c == Class::Lieutenant; }
bool leader_class(Class c) { return c == Class::Gangster || c == Class::Lieutenant; }
// Tests the class number, not named classes, so the range 20 to 25 depends on the numbering of
// Class.
bool gang_person(Class c) {
  const auto n = static_cast<std::uint8_t>(c);
  return n >= 20 && n <= 25;
}

bool holds(const std::vector<ObjId>& ids, ObjId id) { return std::ranges::find(ids, id) != ids.end(); }
// Keeps first-seen order, which matters because the first entry of a list can become the head of a
// squad.
void push_unique(std::vector<ObjId>& ids, ObjId id) {
  if (!holds(ids, id)) ids.push_back(id);
}
void note(const people::PeopleRun& run, const char* text) {
  if (run.stubs) run.stubs->hit(text);
}

// A person whose life byte is set (dead, arrested, retired, ...).
bool gone(const world::World& w, ObjId id) { return w.obj(id).data.life_state().value_or(0) != 0; }

// Clears the 5-bit field (bits 12 to 16) of a gang person's flag word.
void clear_order_field(world::World& w, ObjId id) {
  // The field mask is 0x1F000. Only saved bytes 5, 6 and 7 are written back, so the other bytes of
  // the word keep their stored values whatever the conversion yields.
  if (!gang_person(w.obj(id).cls)) return;
  auto* civ = world::person_part(w.obj_mut(id).data);
  if (!civ) return;
  auto flags = world::flags64_from_saved(civ->bits_64);
  flags &= ~(0x1Fu << 12);
  const auto bytes = world::flags64_to_saved(flags);
  for (std::size_t i : {5, 6, 7}) civ->bits_64[i] = bytes[i];
}

// A hood stands for the leader his "+0xBC" link names.
std::optional<ObjId> leader_of(const world::World& w, ObjId id) {
  // Anyone who is not a hood stands for himself, even a member of another group. A hood without a
  // live leader gives none, and callers then skip him.
  if (w.obj(id).cls != Class::Hood) return id;
  return world::person_links::live_squad_leader_of(w, id);
}

std::optional<ObjId> live_lieutenant(const world::World& w, ObjId id) {
  // The link alone is not enough here: the object it names must also still have the class
  // Lieutenant.
  const auto lt = world::person_links::live_lieutenant_of(w, id);
  if (lt && w.obj(*lt).cls == Class::Lieutenant) return lt;
  return std::nullopt;
}
// Hangs the gangster under his lieutenant's TYPE1C list, the same place lt_remove looks for him.
// Without a lieutenant he stays unattached and only a note is left.
void to_lieutenant(world::World& w, const people::PeopleRun& run, ObjId gangster) {
  if (const auto lt = live_lieutenant(w, gangster))
    act::attach(w, gangster, *lt, world::link_names::TYPE1C);
  else
    note(run, NOTE_NO_LIEUTENANT);
}
// Sets both sides of the membership: the leader's hood list and the member's link back. Setting
// one without the other would make hoods and leader_of disagree.
void join(world::World& w, ObjId member, ObjId leader) {
  act::attach(w, member, leader, world::link_names::HOODS);
  world::person_links::set_squad_leader(w, member, leader);
}

// Gives an index into run.markers->markers, not a pointer, so it stays usable when that vector
// grows. None means either no marker store or no entry for the person.
std::optional<std::size_t> marker_of(const people::PeopleRun& run, ObjId id) {
  if (!run.markers) return std::nullopt;
  const auto it = run.markers->person_marker.find(id);
  if (it == run.markers->person_marker.end()) return std::nullopt;
  return it->second;
}
// Writes only the person-to-marker map. The marker's own member list is filled separately by
// squad_add, so callers that need both make both calls.
void list_under(people::PeopleRun& run, ObjId id, std::size_t index) {
  if (run.markers) run.markers->person_marker[id] = index;
}
// Adds the person to the member list of his marker; false when he has none.
bool to_own_marker(world::World& w, people::PeopleRun& run, ObjId id) {
  const auto index = marker_of(run, id);
  if (!index) return false;
  run.markers->squad_add(w, *index, id);
  return true;
}
// Undoes both sides: the map entry and the place in the marker's people. The bounds test lets an
// index past the end of the marker list drop the map entry alone.
void unmark(people::PeopleRun& run, ObjId person) {
  const auto index = marker_of(run, person);
  if (!index) return;
  auto& ms = *run.markers;
  ms.person_marker.erase(person);
  if (*index < ms.markers.size()) std::erase(ms.markers[*index].people, person);
}

// The counter is 16 bits wide and wraps: 65535 advanced by 1 becomes 0.
void advance(const people::PeopleRun& run, std::size_t by = 1) {
  if (run.route_counter) *run.route_counter = static_cast<std::uint16_t>(*run.route_counter + by);
}

world::Pos map_pos(const world::World& w, ObjId id) {
  const auto* a = w.obj(id).data.actor();
  return a ? world::Pos::from_saved(a->base.pos) : world::Pos::none();
}

// Starts the head goal with the starter of the person's record kind.
void start_head(world::Person& p, world::World& w, people::PeopleRun& run) {
  law::patrol::answer::start_head_goal(p, w, run);
}

// Returns a copy, so the caller may clear the record's own list afterwards. The second list exists
// only in the Type1C part and is empty for a plain hood.
std::vector<formats::save::objects::person::Route> route_list(const world::World& w, ObjId id, bool second) {
  const auto& o = w.obj(id);
  if (second) {
    if (!leader_class(o.cls)) return {};
    const auto* r = o.data.part<rec::Type1C>();
    return r ? r->routes : std::vector<formats::save::objects::person::Route>{};
  }
  const auto* hb = o.data.part<rec::HoodBase>();
  return hb ? hb->routes : std::vector<formats::save::objects::person::Route>{};
}

// Gives the new object the old one's marker entry but does not add it to the marker's people;
// to_own_marker does that. It has to run before the old person is retired, because retire erases
// the entry being read.
void mirror_marker(people::PeopleRun& run, ObjId from, ObjId to) {
  if (!run.markers) return;
  auto& index = run.markers->person_marker;
  if (const auto it = index.find(from); it != index.end()) index[to] = it->second;
}
}  // namespace

// The route and its links go together, since a link left behind would belong to an order the
// person no longer has. The link sweep runs for every class, the route reset only for class
// numbers 11 to 30.
void drop_order(world::World& world, ObjId person) {
  auto& o = world.obj_mut(person);
  const auto n = static_cast<std::uint8_t>(o.cls);
  if (n >= 11 && n <= 30)
    if (auto* p = o.data.part<rec::Person>()) p->route.reset();
  std::erase_if(o.links, [](const world::object::Link& l) { return l.field.starts_with(world::link_names::ROUTE_PREFIX); });
}
// Builds a gangster around a copy of the person's Hood part and returns the new id. The old person
// is left in the world, so the caller must retire him; none comes back when he is no squad person
// or has no such part.
std::optional<ObjId> from_hood(world::World& world, people::PeopleRun& run, ObjId person) {
  world.obj_mut(person);  // writes back the person's kept goals
  if (!squad_person(world.obj(person).cls)) return std::nullopt;
  const auto* carried = world.obj(person).data.part<rec::Hood>();
  if (!carried) return std::nullopt;
  rec::Type1C g;
  g.base = *carried;
  g.base.base.base.base.base.base.kind = 0x1C;
  auto& route = g.base.base.base.base.route;
  const bool had_route = route.has_value();
  // Remembered before the reset below, because the counter moves for a copied route even when an
  // order of type 0 without a destination is then dropped.
  if (had_route) {
    if (run.route_counter) ++*run.route_counter;
    if (route->head.order_type == 0 && world::destination(route->head).x == -1) route.reset();
  }
  // Links are gathered before add_object and put on the new object afterwards, when its id is
  // known. The squad leader link is not among them: a gangster made here leads.
  auto links = gangs::actions::copied_links(world, person, {world::person_links::GANG, world::person_links::FORMER_GANG, world::person_links::LIEUTENANT});
  if (had_route)
    for (const auto& l : world.obj(person).links)
      if (l.field.starts_with(world::link_names::ROUTE_PREFIX)) links.push_back(l);
  const ObjId id = world.add_object(Class::Gangster, world::object::ObjData(std::move(g)));
  gangs::actions::copy_flags64(world, id);
  auto& o = world.obj_mut(id);
  o.links.insert(o.links.end(), links.begin(), links.end());
  // The new leader starts with empty lists, as the person's own hoods are not carried over; join
  // fills them later.
  for (std::string_view list : {world::link_names::HOODS, world::link_names::CARS, world::link_names::TRUCKS}) o.children.push_back(world::object::ChildList{list, {}});
  world.reindex();
  gangs::roster::refresh_attitudes(world, id);
  world.sync_tile(id);
  mirror_marker(run, person, id);
  return id;
}
// The opposite of from_hood: only the Hood part is copied, so what a Type1C record adds, such as
// its second route list, is left behind. The squad leader link is copied too, but route links are
// not. The source person must still be retired by the caller.
std::optional<ObjId> hood_copy(world::World& world, people::PeopleRun& run, ObjId person) {
  if (!squad_person(world.obj(person).cls)) return std::nullopt;
  const auto* carried = world.obj(person).data.part<rec::Hood>();
  if (!carried) return std::nullopt;
  rec::Hood hood = *carried;
  hood.base.base.base.base.base.kind = 0x1D;
  if (hood.base.base.base.route && run.route_counter) ++*run.route_counter;
  auto links = gangs::actions::copied_links(world, person, {world::person_links::GANG, world::person_links::FORMER_GANG, world::person_links::SQUAD_LEADER, world::person_links::LIEUTENANT});
  const ObjId id = world.add_object(Class::Hood, world::object::ObjData(std::move(hood)));
  gangs::actions::copy_flags64(world, id);
  auto& own = world.obj_mut(id).links;
  own.insert(own.end(), links.begin(), links.end());
  world.reindex();
  gangs::roster::refresh_attitudes(world, id);
  mirror_marker(run, person, id);
  return id;
}
// Returns a copy of the ids, because callers detach or move hoods while they loop over them.
std::vector<ObjId> hoods(const world::World& world, ObjId leader) {
  const auto l = world.obj(leader).child_list(world::link_names::HOODS);
  return {l.begin(), l.end()};
}
// Splits a squad by marker and gives each group its own head. True means the leader still heads
// the first group; false means another took his place or the work stopped early.
bool regroup_lists(world::World& w, people::PeopleRun& run, ObjId leader) {
  const std::vector<ObjId> members = hoods(w, leader);
  struct Group {
    std::optional<std::size_t> marker;
    std::vector<ObjId> people;
  };
  // The leader's group is always first, and people without a marker share one group. A leader
  // under marker 2 with hoods under 2, 5, 5 and none gives three groups: the leader and one hood,
  // two hoods, and one hood.
  std::vector<Group> groups{{marker_of(run, leader), {leader}}};
  for (ObjId h : members) {
    const auto at = marker_of(run, h);
    const auto g = std::ranges::find_if(groups, [&](const Group& x) { return x.marker == at; });
    if (g != groups.end())
      g->people.push_back(h);
    else
      groups.push_back({at, {h}});
  }
  // With one group nothing has to move; the leader links are only set again so that they match the
  // list.
  if (groups.size() < 2) {
    for (ObjId h : members) world::person_links::set_squad_leader(w, h, leader);
    return true;
  }
  // Everyone is detached before the heads are chosen, so that join can put each member under his
  // new head.
  for (ObjId h : members) act::detach(w, h);
  bool kept = false;
  for (std::size_t gi = 0; gi < groups.size(); ++gi) {
    std::vector<ObjId> people = groups[gi].people;
    if (people.empty()) continue;
    if (!squad_person(w.obj(people.front()).cls)) {
      note(run, NOTE_OTHER_KIND);
      return kept;
    }
    // The first person heads the group unless a lieutenant is in it; with several lieutenants the
    // last one wins. Gangsters who lose out are first taken off their lieutenant's list, as they
    // will become hoods.
    ObjId pick = people.front();
    for (std::size_t i = 1; i < people.size(); ++i) {
      const ObjId m = people[i];
      switch (w.obj(m).cls) {
        case Class::Gangster: lt_remove(w, run.stubs, m); break;
        case Class::Hood: break;
        case Class::Lieutenant:
          if (w.obj(pick).cls == Class::Gangster) lt_remove(w, run.stubs, pick);
          pick = m;
          break;
        default: note(run, NOTE_OTHER_KIND); return kept;
      }
    }
    std::erase(people, pick);
    ObjId head = pick;
    // A hood cannot head a squad, so he is remade as a gangster. The copy inherits his queue and
    // order, which are cleared, and his marker entry, which is why the marker lookup below uses
    // the new id.
    if (w.obj(pick).cls == Class::Hood) {
      const auto made = from_hood(w, run, pick);
      if (!made) continue;
      head = *made;
      orders::order_wait::clear_queue_88(w, head);
      drop_order(w, head);
      retire(w, run, pick);
      to_lieutenant(w, run, head);
      auto index = marker_of(run, head);
      // A head without a marker gets a fresh one with no position yet. Without a marker store,
      // index stays none and the squad_add below is skipped.
      if (!index && run.markers) {
        am::Marker m;
        m.spot.pos = world::Pos::none();
        m.squad = am::SquadParts{};
        m.street = true;
        run.markers->markers.push_back(std::move(m));
        index = run.markers->markers.size() - 1;
        list_under(run, head, *index);
      }
      if (index) run.markers->squad_add(w, *index, head);
    } else if (w.obj(pick).cls == Class::Lieutenant) {
      // A lieutenant who heads a squad is his own lieutenant.
      world::person_links::set_lieutenant(w, pick, pick);
    }
    if (leader_class(w.obj(head).cls)) am::set_street_state(w, head, 1);
    drop_order(w, head);
    for (ObjId m : people) {
      // A leader who was not picked goes back to being a hood. The copy is made before retire,
      // since it reads the old record and marker entry, and the loop variable then takes the new
      // id so that join gets the living object.
      if (leader_class(w.obj(m).cls)) {
        const auto copy = hood_copy(w, run, m);
        if (!copy) continue;
        retire(w, run, m);
        w.sync_tile(*copy);
        if (!to_own_marker(w, run, *copy)) note(run, NOTE_REMADE_NO_MARKER);
        m = *copy;
      }
      join(w, m, head);
    }
    // The id must be unchanged: a lieutenant picked over the leader in his own group means the
    // leader lost his squad.
    if (gi == 0 && head == leader) kept = true;
  }
  return kept;
}
bool regroup(world::World& w, people::PeopleRun& run, ObjId leader) {
  return gangs::squad_lists::keep(w, [&](world::World& ww) { return regroup_lists(ww, run, leader); });
}
// Anything the successor needs, such as the record, links or marker entry, has to be copied before
// this call.
void retire(world::World& world, people::PeopleRun& run, ObjId person) {
  gangs::actions::retire(world, person);
  unmark(run, person);
}

void lt_remove(world::World& w, people::Stubs* notes, ObjId gangster) {
  const auto lt = world::person_links::live_lieutenant_of(w, gangster);
  if (!lt) {
    if (notes) notes->hit(NOTE_LT_NONE);
    return;
  }
  // The owner and the list name are both tested, so a gangster who hangs somewhere else is not
  // pulled out of that place.
  const auto& owner = w.obj(gangster).owner;
  if (w.obj(*lt).cls == Class::Lieutenant && owner && owner->id == *lt && owner->field == world::link_names::TYPE1C) act::detach(w, gangster);
}

// Works on a loaded person and stores him back, so the changes reach the world only at the end. A
// car goal at the front is taken off before the current order is queued.
void take_no_order(world::World& w, people::PeopleRun& run, ObjId person) {
  auto p = run.load(w, person);
  if (!p) return;
  if (p->head && !p->goals.empty() && p->goals.front().kind() == world::goals::kind::CAR) {
    note(run, NOTE_VEHICLE_HEAD);
    p->goals.pop_front();
  }
  orders::gangster_orders::queue_current(*p, w, run);
  run.store(w, *p);
}

// Releases the selected members of one squad and leaves the rest as a working squad. With
// new_marker the squad first gets a marker holding its orders; otherwise the leader must already
// have one, or nothing is done. The selection is changed when a selected leader is remade under a
// new id.
void take_apart(world::World& w, people::PeopleRun& run, std::vector<ObjId>& selection, ObjId leader, bool new_marker) {
  if (!run.markers) return;
  auto& ms = *run.markers;
  std::size_t index = 0;
  if (new_marker) {
    am::Marker m;
    m.spot.pos = map_pos(w, leader);
    map::path::spiral_to_street(*run.tables.map, w.rng, m.spot.pos);
    m.phase = ms.next_phase++;
    ms.markers.push_back(std::move(m));
    index = ms.markers.size() - 1;
    // Runs before the route lists are read, so the marker's copy reflects the record after the
    // current order was queued. The queues are cleared only further down, once the copy is taken.
    take_no_order(w, run, leader);
    am::SquadParts parts;
    parts.routes_a = route_list(w, leader, false);
    parts.routes_b = route_list(w, leader, true);
    advance(run, parts.routes_a.size() + parts.routes_b.size());
    const auto& o = w.obj(leader);
    parts.links_a = am::get_targets(o, world::link_names::ROUTES_88_AT_1C, 0, static_cast<std::uint32_t>(parts.routes_a.size()));
    parts.links_b = am::get_targets(o, world::link_names::ROUTES_140_AT_1C, 0, static_cast<std::uint32_t>(parts.routes_b.size()));
    // The need is the largest of the first list's orders, not their sum: orders needing 2, 5 and 3
    // men give at least 5.
    for (const auto& r : parts.routes_a)
      parts.manpower_needed = std::max(parts.manpower_needed, am::manpower(w, r.head.order_type));
    ms.markers[index].squad = std::move(parts);
  } else {
    const auto at = marker_of(run, leader);
    if (!at) return;
    index = *at;
    take_no_order(w, run, leader);
  }
  orders::order_wait::clear_queue_88(w, leader);
  if (leader_class(w.obj(leader).cls)) {
    auto& o = w.obj_mut(leader);
    if (auto* r = o.data.part<rec::Type1C>()) r->routes.clear();
    std::erase_if(o.links, [](const world::object::Link& l) { return l.field.starts_with(world::link_names::ROUTES_140_PREFIX); });
  }
  for (ObjId h : hoods(w, leader)) {
    // With a new marker every hood is entered, selected or not. With a kept marker they are left
    // as they are, and only the selected ones are detached.
    if (new_marker) {
      list_under(run, h, index);
      ms.squad_add(w, index, h);
    }
    if (holds(selection, h)) {
      act::detach(w, h);
      world::person_links::set_squad_leader(w, h, std::nullopt);
    }
  }
  // The squad loses its leader, so the first remaining hood is promoted and the others join him.
  // With leader L, hoods a, b, c and the selection L, a: a is released, b becomes the gangster, c
  // joins him, and L becomes a hood copy, leaving the selection as a and the copy of L.
  if (holds(selection, leader)) {
    const auto rest = hoods(w, leader);
    if (!rest.empty()) {
      const ObjId first = rest.front();
      act::detach(w, first);
      if (const auto made = from_hood(w, run, first)) {
        const ObjId g = *made;
        to_lieutenant(w, run, g);
        retire(w, run, first);
        if (!to_own_marker(w, run, g)) note(run, NOTE_PROMOTED_NO_MARKER);
        if (leader_class(w.obj(g).cls)) am::set_street_state(w, g, 1);
        orders::order_wait::clear_queue_88(w, g);
        drop_order(w, g);
        for (std::size_t i = 1; i < rest.size(); ++i) join(w, rest[i], g);
      }
    }
    // A lieutenant keeps his object and id, while any other leader is turned into a hood. His
    // lieutenant is looked up first, while the old object still carries the link.
    if (w.obj(leader).cls != Class::Lieutenant) {
      const auto lt = live_lieutenant(w, leader);
      const auto copy = hood_copy(w, run, leader);
      if (!copy) return;
      list_under(run, *copy, index);
      ms.squad_add(w, index, *copy);
      // The selection must name the copy, because the caller goes on to pick and join from it
      // after the old leader is retired.
      std::erase(selection, leader);
      selection.push_back(*copy);
      const auto& owner = w.obj(leader).owner;
      if (lt && owner && owner->id == *lt && owner->field == world::link_names::TYPE1C) act::detach(w, leader);
      retire(w, run, leader);
      w.sync_tile(*copy);
    } else {
      list_under(run, leader, index);
      ms.squad_add(w, index, leader);
    }
    return;
  }
  // An unselected leader keeps his object and his remaining hoods.
  list_under(run, leader, index);
  if (new_marker) ms.squad_add(w, index, leader);
  if (leader_class(w.obj(leader).cls)) am::set_street_state(w, leader, 1);
}

std::uint8_t kind(const world::World& w, ObjId id) {
  static constexpr std::array<std::uint8_t, 32> KINDS = {0,  7,  0,  0,  8,  9,  10, 11, 12, 13, 15,
                                                         16, 17, 18, 19, 20, 21, 22, 24, 25, 26, 27,
                                                         28, 29, 30, 31, 32, 33, 34, 35, 36, 0};
  const auto c = static_cast<std::size_t>(w.obj(id).cls);
  // A class number beyond the table gives 0, the same answer as a class whose entry is 0.
  return c < KINDS.size() ? KINDS[c] : 0;
}

// Takes one number from the caller's counter for a new order. With serial 7, order_id and serial
// are 7, g_79d59c is 8 and the counter ends at 8. The record fields are signed, so 40000 is stored
// as -25536, and the counter wraps from 65535 to 0.
Order order_template(std::uint16_t& serial, std::uint8_t type, bool flag, const std::optional<world::Pos>& at) {
  const std::uint16_t s = serial;
  serial = static_cast<std::uint16_t>(s + 1);
  Order h;
  // 416 is 256 + 128 + 32, so the bit of value 32 is set in both cases and the flag adds the other
  // two.
  world::order_flags::set(h, flag ? 416 : 32);
  h.order_id = h.serial = static_cast<std::int16_t>(s);
  h.g_79d59c = static_cast<std::int16_t>(s + 1);
  h.countdown = 0;
  world::destination(h) = at.value_or(world::Pos::none()).to_saved();
  h.pos_4a = world::Pos::none().to_saved();
  h.order_type = type;
  h.men = 0;
  h.hire_kind = 16;
  h.f_49 = 0;
  h.setup_kind = 13;
  h.f_12 = 0;
  return h;
}

// Hands one leader his own copy, so the caller's order stays unchanged. With gather_squad the
// squad is also brought together, which needs its members joined beforehand, as gather walks the
// leader's hood list.
void give_copy(world::World& w, people::PeopleRun& run, ObjId leader, const Order& order, std::optional<ObjId> target,
               bool gather_squad) {
  advance(run);
  Order copy = order;
  // Only an order of type 0 has its destination moved to a street, and only when the squad
  // gathers; other orders keep the place they were given.
  if (gather_squad && copy.order_type == 0) {
    auto at = world::Pos::from_saved(world::destination(copy));
    map::path::spiral_to_street(*run.tables.map, w.rng, at);
    world::destination(copy) = at.to_saved();
  }
  world::order_flags::set(copy, static_cast<std::uint16_t>(world::order_flags::get(copy) | 1));
  auto p = run.load(w, leader);
  if (!p) return;
  orders::gangster_orders::take_order(*p, w, run, orders::gangster_orders::TakenOrder{{}, target, std::move(copy)});
  // Stored before gather, which loads the leader again and gives up when he has no head order.
  run.store(w, *p);
  if (!gather_squad) return;
  if (leader_class(w.obj(leader).cls)) am::set_street_state(w, leader, 1);
  gather(w, run, leader);
}

namespace {
// A cell is 96 fine units wide, so cell 10 with offset 48 is 1008.
std::int32_t fine(std::int32_t cell, std::int32_t offset) { return cell * 96 + offset; }

// The distance in fine units, with the sums wrapping in 32 bits.
std::int32_t fine_distance(const world::Pos& a, const world::Pos& b) {
  const auto dx = static_cast<std::uint32_t>(fine(a.x, a.sx) - fine(b.x, b.sx));
  const auto dy = static_cast<std::uint32_t>(fine(a.y, a.sy) - fine(b.y, b.sy));
  const auto sum = static_cast<std::int32_t>(dx * dx + dy * dy);
  // A sum past the signed limit reads as negative and counts as distance 0: a difference of 50000
  // on one axis squares to 2500000000, above 2147483647. Otherwise 60 and 80 give 100; fractions
  // are cut off.
  if (sum < 0) return 0;
  return static_cast<std::int32_t>(std::sqrt(static_cast<double>(sum)));
}
}  // namespace

// Brings the leader to a street spot and sends his hoods to it. One spot serves the whole squad,
// and the random draws come from w.rng in a fixed order, so moving a step changes every later
// draw.
void gather(world::World& w, people::PeopleRun& run, ObjId leader) {
  auto l = run.load(w, leader);
  if (!l || !l->head) {
    note(run, NOTE_GATHER_NO_ORDER);
    return;
  }
  const world::map::Map& map = *run.tables.map;
  const auto from = world::Pos::from_saved(l->pos);
  l->goals.push_front(world::goals::Goal::make(world::goals::kind::STAND));
  am::Spot spot;
  // A leader already on pavement just stands, and his place is the meeting spot. Otherwise he is
  // led to a street, towards his destination when he has one, and gets a path there.
  if (map.on_pavement(from.x, from.y, static_cast<std::uint8_t>(from.sx), static_cast<std::uint8_t>(from.sy))) {
    spot.sign = w.rng.next() % 2 == 0 ? 1 : -1;
    spot.pos = from;
  } else {
    auto moved = from;
    const auto target = world::Pos::from_saved(world::destination(*l->head));
    if (target.x == -1)
      map::path::spiral_to_street(map, w.rng, moved);
    else
      map::path::snap_to_street(map, w.rng, moved, target);
    spot.sign = w.rng.next() % 2 == 0 ? 1 : -1;
    spot.pos = moved;
    const auto to = map::spot::next_spot(spot, map, w.rng);
    people::plan_path(map, w.rng, *l, from, to, 0, 0, w.faults.gm2);
  }
  start_head(*l, w, run);
  run.store(w, *l);
  // Hoods without an order are left as they are, with a note.
  for (ObjId id : hoods(w, leader)) {
    auto m = run.load(w, id);
    if (!m) continue;
    if (!m->head) {
      note(run, NOTE_GATHER_HOOD_NO_ORDER);
      continue;
    }
    const auto at = world::Pos::from_saved(m->pos);
    // More than one cell away, a hood walks; otherwise he stands. From 1008, a hood at 1116 on the
    // same row is 108 away and walks, one at 1096 is 88 away and stays.
    if (fine_distance(from, at) > 96) {
      const auto to = map::spot::next_spot(spot, map, w.rng);
      people::plan_path(map, w.rng, *m, at, to, 0, 0, w.faults.gm2);
    } else {
      m->goals.push_front(world::goals::Goal::make(world::goals::kind::STAND));
    }
    start_head(*m, w, run);
    run.store(w, *m);
  }
}

namespace {
// Only weapon values 1 to 3, 9 and 10 count; a person of another class, or without the Hood part,
// is unarmed.
bool armed(const world::World& w, ObjId id) {
  if (!squad_person(w.obj(id).cls)) return false;
  const auto* h = w.obj(id).data.part<rec::Hood>();
  if (!h) return false;
  const std::uint8_t k = h->weapon;
  return (k >= 1 && k <= 3) || k == 9 || k == 10;
}

void say(world::World& w, ObjId id, std::uint8_t sample) {
  const auto at = map_pos(w, id);
  // Someone without a map position makes no sound, though callers have already listed the sample
  // in their voices.
  if (at.x != -1) people::sounds::say1(w, id, at.to_saved(), sample);
}

// The person drives (head goal, or the first of a compound head, a
// vehicle goal not at sub-step 3).
bool driving(const world::Person& p) {
  // Only one level of a compound goal is opened. A car goal at sub-step 3 no longer counts as
  // driving.
  if (!p.head || p.goals.empty()) return false;
  const world::goals::Goal* g = &p.goals.front();
  if (g->kind() == world::goals::kind::COMPOUND && !g->sub.empty()) g = &g->sub.front();
  return g->kind() == world::goals::kind::CAR && g->sub_step() != 3;
}
}  // namespace

// Each leader found behind the selection forms a squad of his own, so people chosen from three
// squads can end in up to three results. Refused leaders and spoken samples are reported in the
// return value.
Given give(world::World& w, people::PeopleRun& run, bool voice, const std::vector<ObjId>& selection, const Order& order,
           std::optional<ObjId> target) {
  Given out;
  std::vector<ObjId> leaders;
  for (ObjId id : selection) {
    clear_order_field(w, id);
    if (const auto l = leader_of(w, id)) push_unique(leaders, *l);
  }
  std::vector<ObjId> work;
  for (ObjId l : leaders) {
    // Only the leader's weapon is looked at for ORDER_KILL; when he is unarmed, his selected hoods
    // are passed over with him.
    if (order.order_type == ORDER_KILL && !armed(w, l)) {
      out.refused.push_back(l);
      if (voice) {
        out.voices.push_back(SAY_REFUSED);
        say(w, l, SAY_REFUSED);
      }
      continue;
    }
    // The hoods go in ahead of their leader, and this order counts: the first entry of work
    // becomes the head unless a lieutenant is present.
    for (ObjId h : hoods(w, l))
      if (holds(selection, h)) push_unique(work, h);
    if (holds(selection, l)) push_unique(work, l);
    const Formed f = form(w, run, voice, work, order, target, out.voices);
    if (f.done) out.formed.push_back(f.leader);
  }
  return out;
}

namespace {
Formed form_lists(world::World& w, people::PeopleRun& run, bool voice, std::vector<ObjId>& work, const Order& order,
                  std::optional<ObjId> target, std::vector<std::uint8_t>& voices, std::optional<ObjId>& made_from) {
  // A copy, because work loses entries while the loops run.
  const std::vector<ObjId> entry = work;
  for (ObjId id : entry) {
    if (!leader_class(w.obj(id).cls)) continue;
    for (ObjId h : hoods(w, id)) {
      const auto n = static_cast<std::uint8_t>(w.obj(h).cls);
      // Dead hoods outside the selection are detached too, so that none of them can be promoted or
      // joined when the squad is taken apart.
      if (n < 10 || n > 30 || !gone(w, h) || holds(work, h)) continue;
      act::detach(w, h);
      w.list_add_unique(15, h);
    }
  }
  for (ObjId id : entry) {
    if (!gone(w, id)) continue;
    std::erase(work, id);
    act::detach(w, id);
    w.list_add_unique(15, id);
  }
  std::vector<ObjId> leaders;
  for (ObjId id : work)
    if (leader_class(w.obj(id).cls)) leaders.push_back(id);
  // Only hoods are left, so the first is remade as a gangster. His old id goes out through
  // made_from for form to clean up, and the new one goes to the end of work.
  if (leaders.empty()) {
    if (work.empty()) return {};
    const ObjId r = work.front();
    work.erase(work.begin());
    const auto made = from_hood(w, run, r);
    if (!made) return {};
    made_from = r;
    const ObjId g = *made;
    act::detach(w, r);
    to_lieutenant(w, run, g);
    retire(w, run, r);
    world::person_links::set_squad_leader(w, g, std::nullopt);
    work.push_back(g);
  } else if (leaders.size() == 1) {
    // A lone leader who is driving just receives the order: his squad is neither split nor
    // gathered.
    const auto a = run.load(w, leaders.front());
    if (a && driving(*a)) {
      give_copy(w, run, a->id, order, target, false);
      return {true, a->id};
    }
  }
  std::vector<ObjId> apart_new, apart_kept;
  std::optional<ObjId> linked;
  // Read the leaders and their car before take_apart, which can replace those very objects. When
  // several leaders have a live car, the last one found is used.
  for (ObjId x : work) {
    clear_order_field(w, x);
    const auto l = leader_of(w, x);
    if (!l) continue;
    if (const auto t = world::person_links::live_car_of(w, *l)) linked = t;
    push_unique(marker_of(run, *l) ? apart_kept : apart_new, *l);
  }
  // Leaders without a marker get one first, then those who have one are handled. Both calls may
  // swap ids inside work, so the head is picked only afterwards.
  for (ObjId l : apart_new) take_apart(w, run, work, l, true);
  for (ObjId l : apart_kept) take_apart(w, run, work, l, false);
  if (work.empty()) return {};
  ObjId r = work.front();
  // The first lieutenant in work becomes the head, and any further lieutenant is put under him.
  for (std::size_t i = 1; i < work.size(); ++i) {
    const ObjId m = work[i];
    if (w.obj(m).cls != Class::Lieutenant) continue;
    if (w.obj(r).cls == Class::Lieutenant)
      world::person_links::set_lieutenant(w, m, r);
    else
      r = m;
  }
  ObjId n = r;
  // Any head other than a lieutenant is remade as a gangster with an empty queue and no order. The
  // marker entry passes to him in from_hood, so retiring the old person does not lose it.
  if (w.obj(r).cls != Class::Lieutenant) {
    const auto made = from_hood(w, run, r);
    if (!made) return {};
    n = *made;
    orders::order_wait::clear_queue_88(w, n);
    drop_order(w, n);
    retire(w, run, r);
    if (!to_own_marker(w, run, n)) note(run, NOTE_LEADER_NO_MARKER);
    to_lieutenant(w, run, n);
  }
  world::person_links::set_car(w, n, linked);
  std::erase(work, r);
  // Empties the caller's list while joining. The members must be joined before give_copy, or
  // gather would find no hoods to call in.
  for (ObjId m : std::exchange(work, {})) join(w, m, n);
  give_copy(w, run, n, order, target, true);
  if (voice) {
    std::uint8_t sample = 8;
    // One draw in four keeps sample 8; the others draw again for 49 to 51. Draws of 5 and then 7
    // give 5 % 4 = 1 and 7 % 3 + 49 = 50.
    if (world::sounds::draw(w) % 4 != 0) sample = static_cast<std::uint8_t>(world::sounds::draw(w) % 3 + 49);
    voices.push_back(sample);
    say(w, n, sample);
  }
  return {true, n};
}
}  // namespace

Formed form(world::World& w, people::PeopleRun& run, bool voice, std::vector<ObjId>& work, const Order& order,
            std::optional<ObjId> target, std::vector<std::uint8_t>& voices) {
  std::optional<ObjId> made_from;
  const Formed f =
      gangs::squad_lists::keep(w, [&](world::World& ww) { return form_lists(ww, run, voice, work, order, target, voices, made_from); });
  // Done after keep has returned, and also when forming failed later on, since the promoted hood
  // is retired by then.
  if (made_from) gangs::squad_lists::remove(w, *made_from);
  return f;
}

}  // namespace sim::plans::street_order
