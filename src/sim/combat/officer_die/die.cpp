/*
 * Handles the death of an officer, with extra work for the two leader kinds, 0x12 and 0x14. Their
 * first living member is turned into a new leader object that inherits orders, goals, links,
 * squad, patrol cell and car, while his old object is retired. With no successor the patrol cell
 * is given up and the car goes back to the headquarters. `Death` carries the facts gathered in
 * `die` to the helpers. Whatever happened before, base_die comes last and ends the dead man
 * himself.
 */
#include "sim/combat/officer_die/die.hpp"

#include <algorithm>

#include "sim/combat/gangster_die/heir.hpp"
#include "sim/combat/officer_die/base_die.hpp"
#include "sim/law/force_links.hpp"
#include "sim/vehicles/park_car.hpp"
#include "sim/combat/officer_die/patrol_cell.hpp"
#include "sim/gangs/actions.hpp"
#include "sim/law/police_week.hpp"
#include "sim/law/police_week/squad_record.hpp"
#include "sim/law/patrol/officer/links.hpp"
#include "sim/people/people_run.hpp"
#include "sim/people/stubs.hpp"
#include "sim/vehicles/car_riders.hpp"
#include "sim/world/person.hpp"
#include "sim/world/person_links.hpp"
#include "sim/world/world.hpp"

namespace sim::combat::officer_die {

namespace {

namespace officer = law::patrol::officer;
namespace rec = formats::save::objects::person;
using gangster_die::move_child;
using world::object::Class;
using world::object::Link;
using world::object::ObjId;

constexpr std::uint8_t DETECTIVE = 0x12, FBI_LEADER = 0x14;
constexpr std::string_view HELD = "officer die: held object +0x68 slot +4 (not modelled)";
constexpr std::string_view ODD_MEMBER = "officer die: squad member of an unexpected class";
constexpr std::array<std::string_view, 5> POLICE_LISTS = {world::link_names::TYPE12_0, world::link_names::TYPE12_1, world::link_names::TYPE12_2, world::link_names::TYPE12_3, world::link_names::TYPE12_4};

// `riding` is what gangster_die::driving said of him at the start, `car` the first of his vehicle
// list, and `hq` the police or FBI object, empty when the world has none.
struct Death {
  ObjId dead = 0;
  bool police = false;
  bool riding = false;
  std::optional<ObjId> car;
  std::optional<ObjId> hq;
};

void note(people::PeopleRun& run, std::string_view text) {
  if (run.stubs) run.stubs->hit(text);
}

// The counter is 16 bits wide and wraps: 65535 plus 2 becomes 1.
void orders(people::PeopleRun& run, std::size_t n) {
  if (run.route_counter) *run.route_counter = static_cast<std::uint16_t>(*run.route_counter + n);
}

// Returns a copy, so a caller can move the children to another owner while going through the ids.
std::vector<ObjId> list_of(const world::World& w, ObjId id, std::string_view field) {
  const auto l = w.obj(id).child_list(field);
  return {l.begin(), l.end()};
}

// Points into the object's own record, so it must not be kept across a change of that record. Null
// means the class has no route queue.
const std::vector<rec::Route>* routes_of(const world::World& w, ObjId id) {
  const auto& d = w.obj(id).data;
  if (const auto* p = d.part<rec::Type11>()) return &p->routes;
  if (const auto* f = d.part<rec::Type13>()) return &f->routes;
  return nullptr;
}

// The car goes back to the headquarters' pool and leaves the dead man.
void hand_car_back(world::World& w, const Death& d) {
  const ObjId car = *d.car;
  if (d.hq) {
    // A car owned through the dead man's vehicle list is moved with its ownership. Any other car
    // is only entered in the pool, and only if it is not there yet, so it is never listed twice.
    const auto& owner = w.obj(car).owner;
    if (owner && owner->id == d.dead && owner->field == world::link_names::VEHICLE) {
      move_child(w, car, *d.hq, world::link_names::VEHICLES);
    } else if (const auto pool = w.obj(*d.hq).child_list(world::link_names::VEHICLES);
               std::find(pool.begin(), pool.end(), car) == pool.end()) {
      auto& holder = w.obj_mut(*d.hq);
      auto it = std::find_if(holder.children.begin(), holder.children.end(),
                             [](const world::object::ChildList& c) { return c.field == world::link_names::VEHICLES; });
      if (it == holder.children.end()) holder.children.push_back({world::link_names::VEHICLES, {car}});
      else it->ids.push_back(car);
    }
  }
  // Runs without a headquarters too: the dead man loses the car even when there is no pool to take
  // it.
  for (auto& list : w.obj_mut(d.dead).children)
    if (list.field == world::link_names::VEHICLE) std::erase(list.ids, car);
}

// The new leader's record from the member's, or none for a member of the
// wrong class.
std::optional<std::pair<Class, world::object::ObjData>> leader_record(const world::World& w, const Death& d,
                                                                     ObjId member) {
  // The queue comes from the dead leader, while the rest of the record starts as a copy of the
  // member's. The member's current route is dropped, since he takes over the leader's orders.
  const auto* queue = routes_of(w, d.dead);
  const auto& m = w.obj(member);
  if (d.police && m.cls == Class::Policeman && w.obj(d.dead).cls == Class::PoliceSquad) {
    rec::Type12 r;
    r.base = *m.data.get<Class::Policeman>();
    law::police_week::detective_copy(r.base);
    r.base.base.base.route.reset();
    r.base.routes = queue ? *queue : std::vector<rec::Route>{};
    return std::pair{Class::PoliceSquad, world::object::ObjData(std::move(r))};
  }
  if (!d.police && m.cls == Class::FbiAgent && w.obj(d.dead).cls == Class::FbiLeader) {
    rec::Type14 r;
    r.base = *m.data.get<Class::FbiAgent>();
    r.base.base.base.base.base.kind = FBI_LEADER;
    r.base.grade = r.base.aim = 0;
    r.base.base.base.route.reset();
    r.base.routes = queue ? *queue : std::vector<rec::Route>{};
    return std::pair{Class::FbiLeader, world::object::ObjData(std::move(r))};
  }
  return std::nullopt;
}

// The links of the new leader: the member's own, the dead man's order links,
// the dead man's message queue.
std::vector<Link> leader_links(const world::World& w, ObjId dead, ObjId member) {
  auto order_link = [](std::string_view f) { return f.starts_with(world::link_names::ROUTE_PREFIX) || f.starts_with("routes_78"); };
  std::vector<Link> out;
  // The squad link is left out because he now leads, and his own order links give way to the dead
  // man's.
  for (const auto& l : w.obj(member).links)
    if (l.field != law::force_links::SQUAD && !order_link(l.field)) out.push_back(l);
  for (const auto& l : w.obj(dead).links)
    if (order_link(l.field)) out.push_back(l);
  // Must stand between the two copies: it drops the member's message queue link, and the next loop
  // then adds the dead man's.
  std::erase_if(out, [](const Link& l) { return l.field == world::link_names::PATROL_MSGQ; });
  for (const auto& l : w.obj(dead).links)
    if (l.field == world::link_names::PATROL_MSGQ) out.push_back(l);
  return out;
}

// The member takes the dead leader's place; false when he is of the wrong
// class (noted).
bool promote(world::World& w, people::PeopleRun& run, const Death& d, const world::Person& dead, ObjId member) {
  const auto at = run.load(w, member);
  w.obj_mut(member);
  w.obj_mut(d.dead);
  // Made before lists, counters or links are touched, so a member of the wrong class leaves by the
  // return below with the squad as it was.
  auto made = leader_record(w, d, member);
  if (!made) {
    note(run, ODD_MEMBER);
    return false;
  }
  const auto* own = routes_of(w, member);
  // Counts the member's discarded orders: three queued routes and a current one add 4. The orders
  // taken over from the dead man are counted further down.
  orders(run, (own ? own->size() : 0) + (w.obj(member).data.part<rec::Person>()->route ? 1 : 0));
  // Takes the member out of the squad list first; otherwise the loop that moves the remaining
  // members would put his old object under the new leader.
  for (auto& list : w.obj_mut(d.dead).children)
    if (list.field == world::link_names::MEMBERS) std::erase(list.ids, member);
  if (const auto& o = w.obj(member).owner; o && o->id == d.dead && o->field == world::link_names::MEMBERS) w.obj_mut(member).owner.reset();
  std::optional<world::Pos> spot;
  // Draws from the world's random generator, so moving this call shifts the later draws. It is
  // made only for a police squad with a loaded member and a map.
  if (d.police && at && run.tables.map) spot = law::police_week::copy_draws(*run.tables.map, w.rng, world::Pos::from_saved(at->pos));
  auto links = leader_links(w, d.dead, member);
  const ObjId id = w.add_object(made->first, std::move(made->second));
  w.obj_mut(id).links = std::move(links);
  if (spot && at)
    w.tile_people.join_off_pos(id, {spot->x, spot->y}, {static_cast<std::int16_t>(at->pos.x), static_cast<std::int16_t>(at->pos.y)});
  w.obj_mut(id).children.push_back({world::link_names::MEMBERS, {}});
  w.obj_mut(id).children.push_back({world::link_names::VEHICLE, {}});
  const auto* queue = routes_of(w, d.dead);
  orders(run, (dead.head ? 1 : 0) + (queue ? queue->size() : 0));
  // The new leader gets the dead man's order and order copies of his goals. These come from
  // `dead`, the person loaded before anything changed.
  if (auto p = run.load(w, id)) {
    p->head = dead.head;
    p->goals.clear();
    for (const auto& g : dead.goals) p->goals.push_back(g.order_copy());
    run.store(w, *p);
  }
  // Here the patrol cell passes to the new leader's id; `die` makes the same call with false and 0
  // when nobody succeeds.
  if (d.police && d.hq && run.stubs)
    if (const auto cell = patrol_cell(w, *run.stubs, dead)) cell_replace(w, *d.hq, d.dead, *cell, true, id);
  if (const auto target = law::force_links::live_target_of(w, d.dead, !d.police)) {
    officer::set_link(w, id, law::force_links::target_field(!d.police), *target);
    const auto* e = w.obj(*target).data.entity();
    const std::uint8_t k = e ? e->kind : 0;
    // The captor is changed only for some targets: kinds 0x1C and 0x1F for both forces, and 0x1A
    // to 0x1D for the FBI. A target of kind 0x1B gets the new leader as captor from the FBI but
    // not from the police.
    if (k == 0x1C || k == 0x1F || (!d.police && k >= 0x1A && k <= 0x1D)) world::person_links::set_captor(w, *target, id);
  }
  // The leader is a separate object, so the member's former one has to go.
  if (d.police) law::police_week::retire_policeman(w, member);
  else gangs::actions::retire(w, member);
  for (ObjId m : list_of(w, d.dead, world::link_names::MEMBERS)) {
    officer::set_link(w, m, law::force_links::SQUAD, id);
    move_child(w, m, id, world::link_names::MEMBERS);
  }
  if (const auto held = officer::link_obj(w, d.dead, world::link_names::AT_68)) {
    officer::set_link(w, id, world::link_names::AT_68, *held);
    officer::set_link(w, d.dead, world::link_names::AT_68, std::nullopt);
  }
  if (d.hq) {
    if (!d.police) {
      move_child(w, id, *d.hq, world::link_names::TYPE14);
    } else {
      // The police keep several squad lists; the new leader joins the first that holds the dead
      // man, and none if he is in none.
      for (std::string_view list : POLICE_LISTS) {
        const auto l = w.obj(*d.hq).child_list(list);
        if (std::find(l.begin(), l.end(), d.dead) == l.end()) continue;
        move_child(w, id, *d.hq, list);
        break;
      }
    }
  }
  w.reindex();
  w.sync_tile(id);
  // Riders are not kept on the map, so both the new leader and the retired member are taken off
  // it.
  if (d.riding) {
    w.unlink_from_map(id);
    w.unlink_from_map(member);
  }
  if (d.car) {
    move_child(w, *d.car, id, world::link_names::VEHICLE);
    vehicles::car_riders::add_passenger(w, *d.car, id);
    // Without option GP6 an FBI car is also given to the headquarters' pool, although the new
    // leader has just boarded it.
    if (d.hq && !d.police && run.opt(people::Opt::GP6) == 0) hand_car_back(w, Death{d.dead, false, false, d.car, d.hq});
    for (auto& list : w.obj_mut(d.dead).children)
      if (list.field == world::link_names::VEHICLE) std::erase(list.ids, *d.car);
  }
  return true;
}

}  // namespace

void die(world::World& w, people::PeopleRun& run, ObjId id) {
  if (!world::is_person_class(w.obj(id).cls)) return;
  const auto life = w.obj(id).data.life_state();
  if (!life || (*life != 0 && *life != 4)) return;
  const auto* ent = w.obj(id).data.entity();
  const std::uint8_t kind = ent ? ent->kind : 0;
  // Other kinds, and a leader who does not load, skip the succession and go straight to base_die.
  auto p = kind == DETECTIVE || kind == FBI_LEADER ? run.load(w, id) : std::nullopt;
  if (!p) return base_die(w, run, id);
  Death d{id, kind == DETECTIVE, gangster_die::driving(*p), std::nullopt, std::nullopt};
  if (const auto cars = w.obj(id).child_list(world::link_names::VEHICLE); !cars.empty()) {
    d.car = cars.front();
    // The dead man gives up his seat before promote puts the new leader into the same car.
    vehicles::car_riders::remove_passenger(w, *d.car, id);
  }
  if (officer::link_obj(w, id, world::link_names::AT_68)) note(run, HELD);
  const auto members = list_of(w, id, world::link_names::MEMBERS);
  d.hq = d.police ? w.lists.police : w.lists.fbi;
  // Only the first member with life state 0 is tried. If promote refuses him, no other is asked.
  const auto fit = std::find_if(members.begin(), members.end(), [&](ObjId m) {
    return world::is_person_class(w.obj(m).cls) && w.obj(m).data.life_state() == 0;
  });
  // Two flags, because a refused member leaves both false: the car then goes back to the pool but
  // is not parked, as parking needs the cell to have been given up.
  bool handed = false, gave_up_cell = false;
  if (fit != members.end()) {
    handed = promote(w, run, d, *p, *fit);
  } else {
    if (d.police && d.hq && run.stubs)
      if (const auto cell = patrol_cell(w, *run.stubs, *p)) cell_replace(w, *d.hq, id, *cell, false, 0);
    gave_up_cell = true;
  }
  if (!handed && d.car) {
    if (d.riding && gave_up_cell) vehicles::park_car::park_car(w, run, *d.car);
    hand_car_back(w, d);
  }
  officer::set_link(w, id, law::force_links::case_field(!d.police), std::nullopt);
  // base_die loads the officer again, so it works on the world as the steps above left it.
  base_die(w, run, id);
}

}  // namespace sim::combat::officer_die
