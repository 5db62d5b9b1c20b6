/*
 * Keeps the places where arrested or dead people and street-order squads gather, and walks squads
 * through meeting, standing and going home. Markers live in one vector and are named by index;
 * `person_marker` maps a person to that index, so whatever drops or renumbers markers must mend
 * the map too. `planned` holds pairs of person and order number. A street squad runs through a
 * two-bit state on its leader: `street_no_order` moves it from 1 to 3, `squad_tick` gives the
 * stored orders back and closes the marker, and `street_done_with_order` or `street_no_order` then
 * resets the state to 0.
 */
#include "sim/combat/arrest_marker.hpp"

#include <algorithm>

#include "base/fatal.hpp"
#include "base/text.hpp"
#include "sim/gangs/actions.hpp"
#include "sim/law/patrol/officer/view.hpp"
#include "sim/map/path/network.hpp"
#include "sim/map/spot.hpp"
#include "sim/orders/gangster_orders.hpp"
#include "sim/orders/order_state.hpp"
#include "sim/orders/order_steps.hpp"
#include "sim/orders/order_wait.hpp"
#include "sim/people/gang_ticks.hpp"
#include "sim/people/pace.hpp"
#include "sim/people/people_run.hpp"
#include "sim/people/services.hpp"
#include "sim/world/order_flags.hpp"
#include "sim/gangs/squad_lists.hpp"
#include "sim/plans/street_order.hpp"
#include "sim/world/world.hpp"
#include "sim/people/hood_goals/hood_goals.hpp"
#include "sim/world/person_links.hpp"
#include "sim/world/route_fields.hpp"

namespace sim::combat::arrest_marker {

// Rebuilds kind, spot, closed flag and phase only. The people lists, `person_marker` and `planned`
// start empty here, so a caller that needs them must fill them separately.
Markers Markers::from_saved(const std::vector<formats::save::misc::Chunk20Entry>& entries) {
  Markers m;
  m.markers.reserve(entries.size());
  for (const auto& e : entries) {
    Marker k;
    // Kinds 1 and 2 are kept; any other stored value becomes 0, so a kind of 7 loads as 0.
    k.kind = e.kind == 1 || e.kind == 2 ? e.kind : 0;
    k.spot.pos = world::Pos{e.x, e.y, static_cast<std::int8_t>(e.sx), static_cast<std::int8_t>(e.sy)};
    k.spot.step = static_cast<std::int32_t>(e.step);
    k.spot.count = static_cast<std::int32_t>(e.count);
    k.spot.along_x = e.along_x;
    k.spot.sign = static_cast<std::int32_t>(e.sign);
    k.closed = e.closed != 0;
    k.phase = e.phase;
    m.markers.push_back(std::move(k));
  }
  // Each saved entry carries the same copy of the counter, so reading the last one is enough.
  // Without entries the counter starts again at 0.
  m.next_phase = entries.empty() ? 0 : entries.back().next_phase;
  return m;
}

// Street markers are left out, so positions in the saved list can differ from indices in
// `markers`. With markers 0, 1 and 2 and only 1 a street marker, marker 2 becomes entry 1.
formats::save::misc::Chunk20 Markers::to_saved() const {
  formats::save::misc::Chunk20 c;
  for (const Marker& k : markers) {
    if (k.street) continue;
    formats::save::misc::Chunk20Entry e;
    e.kind = k.kind;
    e.x = k.spot.pos.x;
    e.y = k.spot.pos.y;
    e.sx = static_cast<std::uint8_t>(k.spot.pos.sx);
    e.sy = static_cast<std::uint8_t>(k.spot.pos.sy);
    e.step = static_cast<std::uint32_t>(k.spot.step);
    e.count = static_cast<std::uint32_t>(k.spot.count);
    e.along_x = k.spot.along_x;
    e.sign = static_cast<std::uint32_t>(k.spot.sign);
    e.closed = k.closed ? 1 : 0;
    e.phase = k.phase;
    e.next_phase = next_phase;
    c.entries.push_back(e);
  }
  return c;
}

// Flattens the people of all non-street markers into one list. It must walk and skip markers just
// as `to_saved` does, or the ids no longer line up with the entries. The list holds no separators,
// and a person without a game id still takes a place, as 0.
std::vector<std::uint32_t> Markers::saved_people(
    const std::function<std::optional<std::uint32_t>(ObjId)>& game_id) const {
  std::vector<std::uint32_t> out;
  for (const Marker& k : markers) {
    if (k.street) continue;
    for (ObjId p : k.people) out.push_back(game_id(p).value_or(0));
  }
  return out;
}

void Markers::saved_refs(const world::World& w) {
  std::erase_if(person_marker, [&](const auto& e) { return !w.is_dead(e.first); });
}

namespace {

namespace rec = formats::save::objects::person;
using world::object::Class;
using world::object::Link;

constexpr std::string_view GQ3_NOTE =
    "arrest marker 0x521E10: a replaced person found himself again with others on the list (original bug GQ3: "
    "endless walk)";
constexpr std::string_view STEP_CAP_NOTE = "Marker::tick: step cap reached";

// The life state of a person with his record; none for anything else.
std::optional<std::uint8_t> life(const world::World& w, ObjId id) {
  const auto& o = w.obj(id);
  if (!world::object::is_actor(o.cls)) return std::nullopt;
  return o.data.life_state();
}

bool holds(const std::vector<ObjId>& ids, ObjId id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

bool leader_class(Class c) { return c == Class::Gangster || c == Class::Lieutenant; }

rec::Type1C* squad_record(world::World& w, ObjId id) {
  if (!leader_class(w.obj(id).cls)) return nullptr;
  return w.obj_mut(id).data.part<rec::Type1C>();
}

void erase_links(world::World& w, ObjId id, auto&& pred) {
  auto& links = w.obj_mut(id).links;
  std::erase_if(links, [&](const Link& l) { return pred(l.field); });
}

bool starts(std::string_view field, std::string_view prefix) { return field.starts_with(prefix); }

// The checked way to a marker: an index equal to the size is already fatal. Methods that call this
// first may then use `markers[index]` directly. The reference is lost as soon as `markers` grows
// or is rebuilt.
Marker& at(Markers& m, std::size_t index) {
  if (index >= m.markers.size()) base::fatal(base::cat("marker index ", index, " beyond ", m.markers.size()));
  return m.markers[index];
}

// A null `m` is accepted and does nothing, since a run may have no markers.
void insert_planned(Markers* m, ObjId id, const rec::RouteHead& head) {
  if (m) m->planned.insert({id, head.order_id});
}

// The largest manpower among the routes, or -1 for an empty list. As no squad size is below -1, a
// squad without orders never enters the trimming step of `squad_tick`.
std::int32_t manpower_of(const world::World& w, const std::vector<rec::Route>& routes) {
  std::int32_t most = -1;
  for (const auto& r : routes) most = std::max(most, manpower(w, r.head.order_type));
  return most;
}

}  // namespace

// Picks a random start on one edge of a square around `at`. Radius 2 with c = 0 gives f = 4; a
// draw of h = 6 then means along y, step 2, so dx = 2 and dy = 0, and `pos.sx` goes up by 32. The
// order of the draws (c, sign, h) is part of the result: changing it changes every later random
// number.
void Spot::reset(const world::Pos& at, std::int32_t radius, core::rng::GameRng& rng) {
  const std::int32_t c = static_cast<std::int32_t>(rng.next() % 2);
  step = 0;
  count = 0;
  along_x = 0;
  sign = 0;
  pos = at;
  sign = (rng.next() & 1) != 0 ? -1 : 1;
  const std::int32_t f = 2 * radius + c;
  // Happens only for radius 0 with c = 0. The spot stays on `at` with count 0, and the modulo by 2
  // * f below would otherwise divide by zero. The third draw is not made in this case.
  if (f == 0) return;
  count = f;
  // h covers two edges of f steps each: the lower half runs along x, the upper half along y with f
  // taken off. For f = 5, h = 3 is step 3 along x and h = 8 is step 3 along y.
  const std::int32_t h = static_cast<std::int32_t>(rng.next() % static_cast<std::uint32_t>(2 * f));
  std::int32_t dx = 0;
  std::int32_t dy = 0;
  if (h < f) {
    along_x = 1;
    step = h;
  } else {
    along_x = 0;
    step = h - f;
  }
  // c picks the pair of edges. For radius 2, c = 0 uses dy = 2 or dx = 2, and c = 1 uses dy = -2
  // or dx = -3, the odd side length pushing the square one step further out.
  if (c == 0) {
    if (along_x) dx = h - radius, dy = radius;
    else dx = radius, dy = radius - step;
  } else {
    if (along_x) dx = radius - h, dy = -radius;
    else dx = -(radius + 1), dy = step - radius;
  }
  pos.sx = static_cast<std::int8_t>(static_cast<std::uint8_t>(pos.sx) + 16 * dx);
  pos.sy = static_cast<std::int8_t>(static_cast<std::uint8_t>(pos.sy) + 16 * dy);
}

// Returns a copy, so callers may change lists or the world while going through it. Police squads
// and FBI leaders give their members, gangsters and lieutenants their hoods, and anyone else an
// empty list.
std::vector<ObjId> marker_squad_members(const world::World& w, ObjId person) {
  const auto& o = w.obj(person);
  std::span<const ObjId> list;
  if (o.cls == Class::PoliceSquad || o.cls == Class::FbiLeader) list = o.child_list(world::link_names::MEMBERS);
  else if (leader_class(o.cls)) list = o.child_list(world::link_names::HOODS);
  return {list.begin(), list.end()};
}

// One result per index in [from, to), with empty places kept so that positions match route
// numbers. Links at 0 and 2 asked for with from 0 and to 3 give target, none, target. If two links
// share an index, the first one wins.
std::vector<std::optional<ObjId>> get_targets(const world::object::Object& o, std::string_view field,
                                              std::uint32_t from, std::uint32_t to) {
  std::vector<std::optional<ObjId>> out;
  for (std::uint32_t i = from; i < to; ++i) {
    std::optional<ObjId> target;
    for (const Link& l : o.links)
      if (l.field == field && l.at[0] == i) {
        target = l.target.to();
        break;
      }
    out.push_back(target);
  }
  return out;
}

// An order type beyond the table needs 0 people, so it is never dropped for lack of manpower.
std::int32_t manpower(const world::World& w, std::size_t type) {
  const auto& rows = w.tables.crime_types;
  return type < rows.size() ? rows[type].manpower : 0;
}

// The person goes on the list before his squad, and nobody is listed twice, so adding the same
// person again changes nothing. A flag of 0 leaves the squad out.
void Marker::add_opt(world::World& w, ObjId person, std::uint8_t flag) {
  if (!holds(people, person)) people.push_back(person);
  if (flag == 0) return;
  for (ObjId m : marker_squad_members(w, person))
    if (!holds(people, m)) people.push_back(m);
}

// The squad is read from the world at this moment. Someone who was added with the squad but has
// since left it stays on the list.
void Marker::remove_opt(world::World& w, ObjId person, std::uint8_t flag) {
  std::erase(people, person);
  if (flag == 0) return;
  const auto squad = marker_squad_members(w, person);
  std::erase_if(people, [&](ObjId id) { return holds(squad, id); });
}

// Goes through the list by life state: 2 drops the person or, on a body marker, keeps him; 3 swaps
// him for the person who now has his game id; others are passed over. An empty list closes the
// marker only at the start of a tick, so a list emptied during this tick closes on the next.
void Marker::tick(world::World& w, people::Stubs& notes, bool squads) {
  if (people.empty()) {
    closed = true;
    return;
  }
  const std::uint8_t flag = squads ? 1 : 0;
  // A chain of people remade into each other walks for ever; no list of
  // live people takes more steps than there are object slots.
  const std::size_t cap = w.objects.size();
  std::size_t steps = 0;
  std::size_t i = 0;
  while (i < people.size()) {
    if (++steps > cap) {
      notes.hit(STEP_CAP_NOTE);
      return;
    }
    const ObjId id = people[i];
    const auto state = life(w, id);
    if (!state || (*state != 2 && *state != 3)) {
      ++i;
      continue;
    }
    if (*state == 2) {
      if (kind != KIND_BODY) {
        // `i` stays put because the removal moves the next person into this place.
        remove_opt(w, id, flag);
        continue;
      }
      const std::int32_t n = spot.count;
      // With count 4 the test value is 6, so a list of up to 6 people starts the spot anew around
      // the body; with count 5 it is 10. Every reset draws from the world's generator, once for
      // each person in state 2 that passes the test.
      if (((n * (n - 1)) >> 1) >= static_cast<std::int32_t>(people.size())) {
        const auto v = law::patrol::officer::view(w, id);
        spot.reset(v ? world::Pos::from_saved(v->pos) : spot.pos, 2, w.rng);
      }
      ++i;
      continue;
    }
    const auto* actor = w.obj(id).data.actor();
    // The game id has to be read before the removal and the lookup, as it is the only tie between
    // the old object and its replacement.
    const std::uint32_t gid = actor ? actor->game_id : 0;
    remove_opt(w, id, flag);
    const bool emptied = people.empty();
    // The index is refreshed right before the lookup so that the game id leads to the present
    // object and not to a stale one.
    w.refresh_index();
    const auto found = w.lookup(gid);
    if (found && *found < w.objects.size() && !w.is_dead(*found)) {
      add_opt(w, *found, flag);
      if (*found == id && people.size() > 1) {
        notes.hit(GQ3_NOTE);
        return;
      }
      // The replacement was added to an empty list and so sits at 0; starting at 1 passes over
      // him. In the other cases `i` is unchanged, and the replacement is reached later at the end
      // of the list.
      if (emptied && !people.empty()) i = 1;
    }
  }
}

void Markers::add_to_marker(world::World& w, std::size_t index, ObjId person) {
  if (at(*this, index).squad) return squad_add(w, index, person);
  markers[index].add_opt(w, person, whole_squads ? 1 : 0);
}

// `people` holds only those not yet under the squad's leader. The leader and his hoods are refused
// here because `squad_tick` counts them separately and would otherwise count them twice, and
// because the marker closes only once `people` is empty.
void Markers::squad_add(world::World& w, std::size_t index, ObjId person) {
  Marker& m = at(*this, index);
  if (m.squad && m.squad->leader) {
    const ObjId leader = *m.squad->leader;
    if (person == leader || holds(plans::street_order::hoods(w, leader), person)) return;
  }
  if (!holds(m.people, person)) m.people.push_back(person);
}

void Markers::remove_from_marker(world::World& w, std::size_t index, ObjId person) {
  if (!at(*this, index).squad) return markers[index].remove_opt(w, person, whole_squads ? 1 : 0);
  squad_remove(w, index, person);
}

// Does the work inside `squad_lists::keep`, as `squad_return` does; call this and not
// `squad_remove_lists` from outside such a wrapper.
void Markers::squad_remove(world::World& w, std::size_t index, ObjId person) {
  gangs::squad_lists::keep(w, [&](world::World& ww) { squad_remove_lists(ww, index, person); });
}

// A person still on `people` is just struck off. Otherwise only a hood owned by the squad's leader
// through his hoods list is moved: to his living lieutenant if he has one, else he is detached.
// The leader himself and strangers are left as they are.
void Markers::squad_remove_lists(world::World& w, std::size_t index, ObjId person) {
  Marker& m = at(*this, index);
  if (auto it = std::find(m.people.begin(), m.people.end(), person); it != m.people.end()) {
    m.people.erase(it);
    return;
  }
  if (!m.squad || !m.squad->leader) return;
  const auto& o = w.obj(person);
  if (o.cls != Class::Hood || !o.owner || o.owner->id != *m.squad->leader || o.owner->field != world::link_names::HOODS) return;
  if (const auto lt = world::person_links::live_lieutenant_of(w, person))
    gangs::actions::attach(w, person, *lt, world::link_names::HOODS_A);
  else
    gangs::actions::detach(w, person);
}

// Starts a new marker for the person and returns its index. A marker he already had is closed at
// once, even if others are still on it. Only the person himself gets a `person_marker` entry, also
// when his squad is put on the list with him.
std::size_t Markers::arrest(world::World& w, const world::map::Map& map, ObjId person, const world::Pos& pos) {
  const std::uint8_t flag = whole_squads ? 1 : 0;
  if (const auto it = person_marker.find(person); it != person_marker.end()) {
    Marker& old = at(*this, it->second);
    old.closed = true;
    old.remove_opt(w, person, flag);
  }
  Marker m;
  m.spot.sign = 0;
  m.spot.pos = pos;
  // Moves the spot from the given position to a street, using the world's generator, so the marker
  // may lie away from `pos`.
  map::path::spiral_to_street(map, w.rng, m.spot.pos);
  m.phase = next_phase++;
  m.add_opt(w, person, flag);
  markers.push_back(std::move(m));
  person_marker[person] = markers.size() - 1;
  return markers.size() - 1;
}

// Unlike `arrest`, this leaves the old marker open after taking the person off it; `tick` closes
// it once its list is empty. The spot is set around `pos` with radius 2 and is not moved to a
// street.
std::size_t Markers::body(world::World& w, ObjId person, const world::Pos& pos) {
  const std::uint8_t flag = whole_squads ? 1 : 0;
  if (const auto it = person_marker.find(person); it != person_marker.end())
    at(*this, it->second).remove_opt(w, person, flag);
  Marker m;
  m.kind = KIND_BODY;
  m.add_opt(w, person, flag);
  m.phase = next_phase++;
  m.spot.reset(pos, 2, w.rng);
  markers.push_back(std::move(m));
  person_marker[person] = markers.size() - 1;
  return markers.size() - 1;
}

bool Markers::is_planned(ObjId person, const rec::RouteHead& head) const {
  return planned.contains({person, head.order_id});
}

// Tests and sets in one step: true if the order was already planned, false if it has just been
// marked. Without a head it returns false and marks nothing.
bool Markers::plan(ObjId person, const rec::RouteHead* head) {
  if (!head) return false;
  return !planned.insert({person, head->order_id}).second;
}

void Markers::set_planned(ObjId person, const rec::RouteHead& head, bool on) {
  if (on) planned.insert({person, head.order_id});
  else planned.erase({person, head.order_id});
}

// Carries the planned mark over to the new number. If the old order was not planned, a leftover
// mark under the new number is removed, so the copy always has the same state as its source.
void Markers::order_copied(ObjId person, std::int16_t old_serial, std::int16_t new_serial) {
  if (planned.erase({person, old_serial}) != 0) planned.insert({person, new_serial});
  else planned.erase({person, new_serial});
}

// Moves only the `person_marker` entry. The old id leaves the marker's list, but the new id is not
// put on it here.
void Markers::retired_into(world::World&, ObjId old_id, ObjId new_id) {
  const auto it = person_marker.find(old_id);
  if (it == person_marker.end()) return;
  const std::size_t index = it->second;
  // The index was copied out first, because this erase ends the iterator.
  person_marker.erase(it);
  std::erase(at(*this, index).people, old_id);
  person_marker[new_id] = index;
}

// Mends the map after a week in which people may have been removed or remade. `before` must be
// taken ahead of the week with `WeekMarks::of`. Living people and entries that point to another
// marker by now are left alone.
void Markers::week_after(world::World& w, const WeekMarks& before) {
  auto remade_class = [](Class c) { return c == Class::Gangster || c == Class::Hood || c == Class::Lieutenant; };
  for (const auto& [person, index] : before.pairs) {
    const bool removed = w.is_dead(person);
    if (!removed && life(w, person) != 3) continue;
    const auto it = person_marker.find(person);
    if (it == person_marker.end() || it->second != index) continue;
    person_marker.erase(it);
    if (index < markers.size()) std::erase(markers[index].people, person);
    const auto& o = w.obj(person);
    if (!remade_class(o.cls)) continue;
    // Searches only slots made since the snapshot, newest first. With 100 slots before and 103 now
    // it looks at 102, 101 and 100. The first living person with the same game id takes over the
    // entry, so the newest wins.
    for (std::size_t s = w.objects.size(); s-- > before.slots;) {
      const ObjId id = static_cast<ObjId>(s);
      if (w.is_dead(id)) continue;
      const auto& n = w.obj(id);
      if (!remade_class(n.cls) || life(w, id) == 3 || n.game_id != o.game_id) continue;
      person_marker[id] = index;
      break;
    }
  }
}

// Keeps street markers only and closes the gaps. With three markers of which only 2 is a street
// marker, `renumber` is {3, 3, 0}: entries at 2 become 0, and the others are erased because 3 is
// not below the new size of 1.
void Markers::week_cleanup() {
  std::vector<std::size_t> renumber(markers.size(), markers.size());
  std::vector<Marker> kept;
  for (std::size_t i = 0; i < markers.size(); ++i)
    if (markers[i].street) {
      renumber[i] = kept.size();
      kept.push_back(std::move(markers[i]));
    }
  markers = std::move(kept);
  for (auto it = person_marker.begin(); it != person_marker.end();) {
    const std::size_t to = it->second < renumber.size() ? renumber[it->second] : renumber.size();
    if (to >= markers.size()) {
      it = person_marker.erase(it);
    } else {
      it->second = to;
      ++it;
    }
  }
}

// ---- street-order squads ---------------------------------------------------------

std::uint8_t street_state(const world::World& w, ObjId id) {
  const auto& o = w.obj(id);
  if (!leader_class(o.cls)) return 0;
  const auto* r = o.data.part<rec::Type1C>();
  return r ? static_cast<std::uint8_t>((r->squad_flags >> 2) & 3) : 0;
}

// Changes only the two state bits. Flags 0x05 set to state 2 give 0x09. For people without a squad
// record nothing happens.
void set_street_state(world::World& w, ObjId id, std::uint8_t state) {
  if (auto* r = squad_record(w, id)) r->squad_flags = static_cast<std::uint8_t>((r->squad_flags & ~0x0C) | ((state & 3) << 2));
}

// Drops the dead from the waiting list, cuts orders the squad can no longer man, and once nobody
// is waited for hands the orders back to the leader and closes the marker. The dead are dropped
// even on a closed marker.
void Markers::squad_tick(world::World& w, people::PeopleRun& run, std::size_t index) {
  Marker& m = at(*this, index);
  std::erase_if(m.people, [&](ObjId id) {
    const auto state = life(w, id);
    return state && *state != 0;
  });
  if (m.closed || !m.squad) return;
  SquadParts& s = *m.squad;
  const std::size_t size = s.leader ? m.people.size() + plans::street_order::hoods(w, *s.leader).size() + 1
                                    : m.people.size();
  // Orders needing more than the present size go. A leader, one hood and one person waited for
  // make 3: an order for 5 is dropped, one for 3 stays, and `manpower_needed` is worked out again
  // from what is left.
  if (static_cast<std::int64_t>(size) < s.manpower_needed) {
    std::vector<rec::Route> routes;
    std::vector<std::optional<ObjId>> links;
    for (std::size_t i = 0; i < s.routes_a.size(); ++i) {
      if (manpower(w, s.routes_a[i].head.order_type) > static_cast<std::int64_t>(size)) continue;
      routes.push_back(std::move(s.routes_a[i]));
      // Links are matched to routes by position, so both lists must be filtered together.
      if (i < s.links_a.size()) links.push_back(s.links_a[i]);
    }
    s.routes_a = std::move(routes);
    s.links_a = std::move(links);
    s.manpower_needed = manpower_of(w, s.routes_a);
  }
  if (!m.people.empty()) return;
  // Taking the leader out of the squad here means that his orders can be handed back only once.
  if (const auto leader = std::exchange(s.leader, std::nullopt)) {
    const ObjId l = *leader;
    auto bare = [&](const std::vector<rec::Route>& from) {
      std::vector<rec::Route> out;
      for (const auto& r : from) {
        // Only the head is kept and the second part of the route starts empty. The head keeps its
        // own order number; the result of `new_order` is not used.
        out.push_back(rec::Route{r.head, {}});
        people::new_order(run);
      }
      return out;
    };
    auto a = bare(s.routes_a);
    auto b = bare(s.routes_b);
    // The leader's present order and queue are cleared before the stored routes go in; afterwards
    // the same calls would act on the new ones.
    plans::street_order::drop_order(w, l);
    orders::order_wait::clear_queue_88(w, l);
    auto& o = w.obj_mut(l);
    if (auto* hb = o.data.part<rec::HoodBase>()) hb->routes = std::move(a);
    if (leader_class(o.cls))
      if (auto* r = o.data.part<rec::Type1C>()) r->routes = std::move(b);
    std::erase_if(o.links, [](const Link& x) { return starts(x.field, world::link_names::ROUTES_140_PREFIX); });
    auto relink = [&](const std::vector<std::optional<ObjId>>& targets, std::string_view field) {
      // The place in the list becomes the link's index and so has to equal the route's place in
      // the vector filled above. Empty places add no link but still count.
      for (std::size_t i = 0; i < targets.size(); ++i)
        if (targets[i])
          o.links.push_back(Link{field, {static_cast<std::uint32_t>(i), 0, 0}, world::object::To{*targets[i]}});
    };
    relink(s.links_a, world::link_names::ROUTES_88_AT_1C);
    relink(s.links_b, world::link_names::ROUTES_140_AT_1C);
    person_marker.erase(l);
    world::person_links::set_car(w, l, s.link_154);
    for (ObjId h : plans::street_order::hoods(w, l)) person_marker.erase(h);
    set_street_state(w, l, 0);
  }
  markers[index].closed = true;
}

void set_leader(Markers& markers, std::size_t index, ObjId person) {
  if (auto& s = at(markers, index).squad) s->leader = person;
}

// Needed after people come under the leader: whoever is among his hoods may not stay on the
// waiting list.
void out_of_people(Markers& markers, std::size_t index, const std::vector<ObjId>& list) {
  std::erase_if(at(markers, index).people, [&](ObjId id) { return holds(list, id); });
}

// Detaches the person only if his living lieutenant is also his owner through this very field; any
// other owner is kept.
void out_of_lt(world::World& w, ObjId person) {
  const auto lt = world::person_links::live_lieutenant_of(w, person);
  const auto& owner = w.obj(person).owner;
  if (lt && owner && owner->id == *lt && owner->field == world::link_names::TYPE1C) gangs::actions::detach(w, person);
}

// Brings a returning person into the squad. Without a living leader he becomes the leader, a hood
// being remade for it first. With one, a gangster joins as a hood along with his own hoods, while
// a lieutenant takes over and the old leader becomes a hood under him.
void squad_return_lists(world::World& w, people::PeopleRun& run, std::size_t index, ObjId person) {
  Markers& ms = *run.markers;
  std::erase(at(ms, index).people, person);
  if (!ms.markers[index].squad) return;
  // Looked up afresh on each use, so no reference into `markers` is held across calls that are
  // given `run`.
  auto squad = [&]() -> SquadParts& { return *ms.markers[index].squad; };
  if (squad().leader && life(w, *squad().leader).value_or(0) != 0) squad().leader.reset();
  const Class c = w.obj(person).cls;
  // Each call overwrites the car noted before, if the person has one. When a lieutenant takes
  // over, the old leader's car is noted last and wins. `squad_tick` gives the noted car to the
  // leader.
  auto take_car = [&](ObjId from) {
    if (const auto car = world::person_links::live_car_of(w, from)) squad().link_154 = *car;
  };
  if (!squad().leader) {
    if (leader_class(c)) {
      squad().leader = person;
      take_car(person);
      out_of_people(ms, index, plans::street_order::hoods(w, person));
    } else if (c == Class::Hood) {
      const auto made = plans::street_order::from_hood(w, run, person);
      if (!made) return;
      squad().leader = *made;
      orders::order_wait::clear_queue_88(w, *made);
      plans::street_order::drop_order(w, *made);
      const auto owner = world::person_links::live_squad_leader_of(w, person);
      const auto& own = w.obj(person).owner;
      if (owner && own && own->id == *owner && own->field == world::link_names::HOODS) gangs::actions::detach(w, person);
      plans::street_order::retire(w, run, person);
    }
    return;
  }
  const ObjId leader = *squad().leader;
  if (person == leader) return;
  auto hand_over = [&](ObjId member, ObjId to) {
    gangs::actions::attach(w, member, to, world::link_names::HOODS);
    world::person_links::set_squad_leader(w, member, to);
  };
  if (c == Class::Gangster) {
    take_car(person);
    const auto copy = plans::street_order::hood_copy(w, run, person);
    if (!copy) return;
    out_of_lt(w, person);
    // Read before anything is handed over, since the same list is needed again to clear the
    // waiting list.
    const auto own_hoods = plans::street_order::hoods(w, person);
    hand_over(*copy, leader);
    for (ObjId h : own_hoods) hand_over(h, leader);
    out_of_people(ms, index, own_hoods);
    plans::street_order::retire(w, run, person);
    w.sync_tile(*copy);
  } else if (c == Class::Hood) {
    run.stubs->hit(
        "street-order marker slot +0xC: a hood back with a leader (original bug GQ2: uninitialised pointer added)");
  } else if (c == Class::Lieutenant) {
    take_car(person);
    for (ObjId h : plans::street_order::hoods(w, leader)) hand_over(h, person);
    take_car(leader);
    const auto copy = plans::street_order::hood_copy(w, run, leader);
    if (!copy) return;
    hand_over(*copy, person);
    out_of_lt(w, leader);
    plans::street_order::retire(w, run, leader);
    w.sync_tile(*copy);
    set_leader(ms, index, person);
    out_of_people(ms, index, plans::street_order::hoods(w, person));
  }
}

void slot_return(world::World& w, people::PeopleRun& run, std::size_t index, ObjId person) {
  if (!at(*run.markers, index).squad) return;
  squad_return(w, run, index, person);
}

void squad_return(world::World& w, people::PeopleRun& run, std::size_t index, ObjId person) {
  gangs::squad_lists::keep(w, [&](world::World& ww) { squad_return_lists(ww, run, index, person); });
}

namespace {

// Takes a fresh route head for the person and drops his walk.
void fresh_walk(world::Person& p, world::World& w, people::PeopleRun& run) {
  p.head = people::fresh_route_head(people::new_order(run));
  p.goals.clear();
  erase_links(w, p.id, [](std::string_view f) { return starts(f, world::link_names::ROUTE_PREFIX); });
}

std::optional<std::size_t> marker_of(const Markers* ms, ObjId id) {
  if (!ms) return std::nullopt;
  const auto it = ms->person_marker.find(id);
  if (it == ms->person_marker.end()) return std::nullopt;
  return it->second;
}

// The step bit of the status byte that keeps `street_no_order` off a hood
// walking to his meeting.
constexpr std::uint32_t WALKING_TO_MEETING = 0x80u << 16;

}  // namespace

// Decides what a person does when he has no order. A hood on his way to a meeting is left alone,
// and everyone outside a street order takes the ordinary path. Leaders act by street state.
void street_no_order(world::Person& p, world::World& w, people::PeopleRun& run) {
  if ((p.hood_flags & WALKING_TO_MEETING) != 0) return;
  Markers* ms = run.markers;
  // A closed marker ends the street order: with the state at 0 the switch below falls to the
  // ordinary case.
  if (const auto k = marker_of(ms, p.id); k && at(*ms, *k).closed) {
    ms->person_marker.erase(p.id);
    set_street_state(w, p.id, 0);
  }
  if (!leader_class(w.obj(p.id).cls)) return orders::order_steps::no_order(p, w, run);
  switch (street_state(w, p.id)) {
    case 1: return street_meeting(p, w, run);
    case 2: {
      set_street_state(w, p.id, 3);
      if (const auto k = marker_of(ms, p.id)) {
        // `squad_return` works on the world, so the working copy is written out first and read
        // back after. If the read fails, he was remade or removed on joining, and nothing more may
        // be done with `p`.
        run.store(w, p);
        if (ms->markers[*k].squad) squad_return(w, run, *k, p.id);
        if (!run.load_into(w, p.id, p)) return;
      } else {
        run.stubs->hit("Hood1C_tick state 2 without a marker (+0x68 null: the original calls through 0)");
      }
      [[fallthrough]];
    }
    case 3: {
      fresh_walk(p, w, run);
      p.head->order_type = 4;
      insert_planned(ms, p.id, *p.head);
      p.goals.push_back(world::goals::Goal::make(world::goals::kind::STAND));
      orders::gangster_orders::copy_order_to_squad(p, w, run);
      people::hood_goals::start_goal(p, w, run);
      return;
    }
    default: return orders::order_steps::no_order(p, w, run);
  }
}

// Regroups the squad, then sends the leader and each of his hoods to a place of their own around
// the marker. The state becomes 2, so the leader's next call without an order brings him into the
// squad.
void street_meeting(world::Person& l, world::World& w, people::PeopleRun& run) {
  run.store(w, l);
  const bool still =
      gangs::squad_lists::keep(w, [&](world::World& ww) { return plans::street_order::regroup_lists(ww, run, l.id); });
  if (!run.load_into(w, l.id, l)) return;
  if (!still) {
    run.stubs->hit("Hood1C_tick state 1: the leader was remade by 0x4DC340 (the original goes on with the old object)");
    return;
  }
  set_street_state(w, l.id, 2);
  Markers* ms = run.markers;
  const auto k = marker_of(ms, l.id);
  if (!k) {
    run.stubs->hit("Hood1C_tick state 1 without a marker (+0x68 null: the original reads its spot at 4)");
    return;
  }
  const auto& map = *run.tables.map;
  auto& spot = at(*ms, *k).spot;
  l.head = people::fresh_route_head(people::new_order(run));
  // The leader takes the first place and the hoods take theirs after him from the same spot, so
  // the order of these calls settles who stands where.
  const world::Pos point = map::spot::next_spot(spot, map, w.rng);
  l.goals.clear();
  erase_links(w, l.id, [](std::string_view f) { return starts(f, world::link_names::ROUTE_PREFIX); });
  insert_planned(ms, l.id, *l.head);
  people::plan_path(map, w.rng, l, orders::order_state::pos_of(l), point, 0, 0, w.faults.gm2);
  // The leader is written out before the hoods are handled and read back after the loop, so that
  // `l` holds any change made to him meanwhile.
  run.store(w, l);
  for (ObjId h : plans::street_order::hoods(w, l.id)) {
    auto q = run.load(w, h);
    if (!q) continue;
    if (!q->head) q->head = people::fresh_route_head(people::new_order(run));
    q->goals.clear();
    erase_links(w, h, [](std::string_view f) { return f == world::link_names::ROUTE_STEP; });
    world::goals::Goal g;
    g.raw[5] = world::goals::kind::STAND;
    g.raw[0x0A] = 1;
    q->goals.push_back(std::move(g));
    const world::Pos to = map::spot::next_spot(spot, map, w.rng);
    const std::uint8_t path_bit = static_cast<std::uint8_t>((q->hood_flags >> 18) & 1);
    q->hood_flags |= WALKING_TO_MEETING;
    // If this order is already marked as planned, the standing goal just added is dropped again;
    // otherwise the order is marked now.
    if (ms->planned.contains({h, q->head->order_id})) q->goals.clear();
    else insert_planned(ms, h, *q->head);
    people::plan_path(map, w.rng, *q, orders::order_state::pos_of(*q), to, 1, path_bit, w.faults.gm2);
    people::hood_goals::start_goal(*q, w, run);
    run.store(w, *q);
  }
  if (!run.load_into(w, l.id, l)) return;
  people::hood_goals::start_goal(l, w, run);
}

// Sends a squad leader home once his marker is closed, and returns true only then. His plans move
// to the end of the squad's list, his walk is cleared, and he gets a return order to the gang's
// nearest base.
bool street_done_with_order(world::Person& p, world::World& w, people::PeopleRun& run) {
  if (!leader_class(w.obj(p.id).cls) || street_state(w, p.id) != 3) return false;
  Markers* ms = run.markers;
  const auto k = marker_of(ms, p.id);
  if (!k || !at(*ms, *k).closed) return false;
  auto& o = w.obj_mut(p.id);
  auto* hb = o.data.part<rec::HoodBase>();
  auto* squad = o.data.part<rec::Type1C>();
  std::uint32_t old_plans = 0;
  if (hb && squad) {
    // The number of plans already there shifts the moved links. With 2 in the list, a link to
    // route 1 must point to route 3 afterwards.
    old_plans = static_cast<std::uint32_t>(squad->routes.size());
    for (auto& r : hb->routes) {
      // Stored bit 1 marks a plan that came back from the street.
      world::order_flags::set_stored(r.head, static_cast<std::uint16_t>(world::order_flags::stored(r.head) | 2));
      squad->routes.push_back(std::move(r));
    }
    hb->routes.clear();
  }
  for (Link& l : o.links) {
    if (l.field == world::link_names::ROUTES_88_STEP) l.field = world::link_names::ROUTES_140_STEP, l.at[0] += old_plans;
    else if (l.field == world::link_names::ROUTES_88_AT_1C) l.field = world::link_names::ROUTES_140_AT_1C, l.at[0] += old_plans;
  }
  // Must follow the renaming above, as this removes every link still under the old prefix.
  std::erase_if(o.links, [](const Link& l) { return starts(l.field, world::link_names::ROUTES_88_PREFIX); });
  p.goals.clear();
  erase_links(w, p.id, [](std::string_view f) { return f == world::link_names::ROUTE_STEP; });
  std::optional<world::Pos> base;
  if (const auto gang = world::person_links::live_gang_of(w, p.id);
      gang && w.obj(*gang).cls == Class::Gang && life(w, *gang).value_or(0) == 0)
    base = people::pace::gang_nearest_base(w, *gang, orders::order_state::pos_of(p));
  if (!base) run.stubs->hit("Hood1C_tick: street marker done, no gang base (0x6E1350 on a null gang)");
  if (p.head) {
    p.head->order_type = orders::order_state::type::RETURN;
    // Without a base the order still becomes a return, but its destination stays as it was.
    if (base) world::destination(*p.head) = base->to_saved();
  }
  set_street_state(w, p.id, 0);
  ms->person_marker.erase(p.id);
  return true;
}

// A copy of the map and the number of object slots. Any slot at or above that number was made
// later, which is how `week_after` tells new people from old.
WeekMarks WeekMarks::of(const Markers& markers, const world::World& world) {
  WeekMarks m;
  m.pairs.assign(markers.person_marker.begin(), markers.person_marker.end());
  m.slots = world.objects.size();
  return m;
}

}  // namespace sim::combat::arrest_marker
