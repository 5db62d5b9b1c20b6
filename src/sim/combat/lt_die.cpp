/*
 * Carries out three deaths in the world: a lieutenant's, a gang staff member's and that of a gang
 * person who fell as a civilian. The lieutenant's path settles car, squad and heir first, then
 * leaves a separate body object in the street, and files the report last. Staff and lieutenant
 * bodies both go through person_die on a loaded copy that is stored back. Gang membership comes
 * from the flags for reports but from links for ownership changes.
 */
#include "sim/combat/lt_die.hpp"

#include <algorithm>

#include "sim/combat/death_report.hpp"
#include "sim/combat/gangster_die/heir.hpp"
#include "sim/vehicles/park_car.hpp"
#include "sim/gangs/actions.hpp"
#include "sim/law/patrol/officer/links.hpp"
#include "sim/orders/order_wait.hpp"
#include "sim/people/hood_goals/dying.hpp"
#include "sim/people/people_run.hpp"
#include "sim/vehicles/car_riders.hpp"
#include "sim/world/person.hpp"
#include "sim/world/world.hpp"
#include "sim/news/message_log.hpp"
#include "sim/world/person_links.hpp"
#include "sim/world/life_state.hpp"

namespace sim::combat::lt_die {

namespace {

namespace heir = gangster_die;
namespace officer = law::patrol::officer;
namespace rec = formats::save::objects::person;
using world::object::Class;
using world::object::ObjId;

constexpr std::uint32_t NO_GANG = 15;
constexpr std::uint8_t BODY_KIND = 0x10;
constexpr std::uint32_t DEATH_MESSAGE = 1;

// Compares just the low five bits, so 0x2F counts as gangless (0x2F & 0x1F = 15) whatever the
// higher bits hold.
bool no_gang(std::uint32_t flags) { return (flags & 0x1F) == NO_GANG; }

std::optional<ObjId> live_gang(const world::World& w, ObjId person) {
  const auto g = world::person_links::live_gang_of(w, person);
  return g && w.obj(*g).cls == Class::Gang ? g : std::nullopt;
}

// Files the death of a gang person and tells his gang.
void report_death(world::World& w, const world::Person& p) {
  death_report::report_dead(w, p.id, p.game_id, p.hood_flags, static_cast<std::uint16_t>(p.pos.x),
                            static_cast<std::uint16_t>(p.pos.y));
  news::message_log::simple(w, DEATH_MESSAGE, p.id, p.hood_flags, world::Pos::from_saved(p.pos));
}

// The body a dead lieutenant leaves in the street: a new civilian with his
// person record and a fresh game id, playing the fall.
ObjId make_body(world::World& w, people::PeopleRun& run, ObjId lt) {
  // A copy by value: the edits below leave the lieutenant's own record alone. The record must have
  // a Civilian part, since the pointer is used unchecked.
  rec::Civilian body = *w.obj(lt).data.part<rec::Civilian>();
  body.base.base.base.kind = BODY_KIND;
  body.base.base.game_id = w.person_counter++;
  // The copied route now exists twice, so the route count goes up with it.
  if (body.base.route && run.route_counter) ++*run.route_counter;
  std::vector<world::object::Link> links;
  // Route, SEEN and MESSAGE_SENDER links go along to the body; links in other fields stay with the
  // lieutenant alone.
  for (const auto& l : w.obj(lt).links)
    if (l.field.starts_with(world::link_names::ROUTE_PREFIX) || l.field == world::person_links::SEEN || l.field == world::person_links::MESSAGE_SENDER) links.push_back(l);
  const ObjId id = w.add_object(Class::Civilian, world::object::ObjData(std::move(body)));
  w.obj_mut(id).links = std::move(links);
  w.reindex();
  w.unlink_from_map(lt);
  if (auto* a = w.obj_mut(lt).data.actor()) world::set_life_state(*a, 2);
  w.sync_tile(id);
  // The fall is played on a loaded copy, which has no effect on the world until it is stored.
  if (auto b = run.load(w, id)) {
    people::hood_goals::person_die(*b, w, run);
    run.store(w, *b);
  }
  w.list_add_unique(0, id);
  w.index.dirty = true;
  return id;
}

}  // namespace

void lt_die(world::Person& p, world::World& w, people::PeopleRun& run) {
  w.lt_flags[p.id] |= 1;
  // Read before he is taken out of the car below.
  bool at_wheel = heir::driving(p);
  heir::leave_marker(w, run, p.id);
  const auto car = heir::leave_car(w, p.id);
  // Without a car there is nothing to park, and this keeps the dereference of car further down
  // valid.
  if (!car) at_wheel = false;
  const auto squad = heir::squad_snapshot(w, p.id);
  // Picks the first member in state 0; the 255 given to a missing person can't match.
  if (const auto k = heir::successor(squad.states)) {
    const auto to = heir::heir_of(w, run, p.id, squad.members[*k], at_wheel);
    // A failed promotion ends the death here: no body is made and nothing is reported.
    if (!to) return;
    heir::take_over(w, run, p, *to, {car, p.id, false});
  } else {
    if (at_wheel) vehicles::park_car::park_car(w, run, *car);
    for (ObjId m : squad.members) heir::move_child(w, m, p.id, world::link_names::HOODS_A);
    heir::finish_marker(w, run, p.id);
  }
  world::person_links::set_car(w, p.id, std::nullopt);
  w.obj_mut(p.id);
  make_body(w, run, p.id);
  // Loaded afresh because the steps above changed the world behind the copy in p.
  const auto again = run.load(w, p.id);
  if (!again) return;
  if (!no_gang(again->hood_flags)) report_death(w, *again);
  if (w.obj(p.id).cls == Class::Lieutenant) people::hood_goals::drop_weapon(w, p.id, p.id);
}

void staff_die(world::World& w, people::PeopleRun& run, ObjId s) {
  // A lawyer loses his items in both record and links, even when the state test below stops the
  // rest.
  if (auto* lawyer = w.obj(s).cls == Class::Lawyer ? w.obj_mut(s).data.get<Class::Lawyer>() : nullptr) {
    lawyer->items.clear();
    gangs::actions::clear_links(w, s, {world::link_names::ITEMS});
  }
  const auto state = heir::life(w, s);
  // The mask ignores bit 2, so states 0 and 4 go on while 1, 2 or 5 return.
  if (!state || (*state & 0xFB) != 0) return;
  const auto vehicle = w.obj(s).child_list(world::link_names::VEHICLE);
  if (!vehicle.empty()) {
    const ObjId v = vehicle.front();
    vehicles::car_riders::remove_passenger(w, v, s);
    // The car goes to the living gang; without one it is struck from his child list and its owner
    // cleared, so neither side still names the other.
    if (const auto gang = live_gang(w, s)) {
      gangs::actions::attach(w, v, *gang, world::link_names::VEHICLES);
    } else {
      for (auto& list : w.obj_mut(s).children)
        if (list.field == world::link_names::VEHICLE) std::erase(list.ids, v);
      if (w.obj(v).owner) w.obj_mut(v).owner.reset();
    }
  }
  world::person_links::set_captor(w, s, std::nullopt);
  if (auto p = run.load(w, s)) {
    people::hood_goals::person_die(*p, w, run);
    run.store(w, *p);
  }
}

void civilian_die_hood(world::Person& c, world::World& w, people::PeopleRun&) {
  // Empties the gang's accountant or lawyer place if he is first in it, and does so before his
  // gang links are cleared below.
  if (const auto gang = live_gang(w, c.id))
    for (std::string_view place : {world::link_names::ACCOUNTANT, world::link_names::LAWYER}) {
      const auto list = w.obj(*gang).child_list(place);
      if (list.empty() || list.front() != c.id) continue;
      for (auto& l : w.obj_mut(*gang).children)
        if (l.field == place) std::erase(l.ids, c.id);
      if (w.obj(c.id).owner) w.obj_mut(c.id).owner.reset();
    }
  // Taken from the flags in the working copy, so clearing the gang links does not affect the
  // message at the end.
  const bool gangless = no_gang(c.hood_flags);
  if (!gangless) death_report::report_dead(w, c.id, c.game_id, c.hood_flags, static_cast<std::uint16_t>(c.pos.x),
                                           static_cast<std::uint16_t>(c.pos.y));
  orders::order_wait::clear_queue_88(w, c.id);
  gangs::actions::clear_links(w, c.id, {world::person_links::GANG, world::person_links::FORMER_GANG});
  if (!gangless)
    news::message_log::simple(w, DEATH_MESSAGE, c.id, c.hood_flags, world::Pos::from_saved(c.pos));
}

}  // namespace sim::combat::lt_die
