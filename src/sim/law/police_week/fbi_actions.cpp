/*
 * Starts the FBI's field work on an event and purges bribed officials. Both case starters take a
 * leader from fbi_new_leader, queue an order on him and link him to the event, then move him into
 * the FBI's leader list, because he comes back without an owner. An arrest team also draws agents
 * from the pool and marks gang people at the scene, while an investigation points the event back
 * at its leader. The purge spans two calls through purge_due: one counts and arms, a later one
 * strikes. Picks draw from w.rng, so the order of the draws is part of the result.
 */
#include "sim/law/police_week/fbi_actions.hpp"

#include <algorithm>

#include "sim/gangs/actions.hpp"
#include "sim/gangs/resources.hpp"
#include "sim/law/event_links.hpp"
#include "sim/law/force_links.hpp"
#include "sim/law/police_car/new_car.hpp"
#include "sim/law/police_week/cleanup.hpp"
#include "sim/law/police_week/detectives.hpp"
#include "sim/law/police_week/fbi_leaders.hpp"
#include "sim/law/police_week/force_lists.hpp"
#include "sim/vehicles/vehicle_leave/week_map.hpp"
#include "sim/world/map.hpp"
#include "sim/world/route_fields.hpp"
#include "sim/world/world.hpp"
#include "sim/world/block_grid.hpp"

namespace sim::law::police_week {

namespace {

using world::object::Class;
using world::object::Link;
using world::object::ObjId;
namespace o = formats::save::objects;
namespace p = formats::save::objects::person;

constexpr std::uint8_t RAID = 21, INVESTIGATE = 33, OPEN = 2;
constexpr std::size_t TEAM_SIZE = 7;
constexpr std::uint32_t PURGE_DIVISOR = 512, PURGE_AT = 100;
constexpr std::uint32_t CHARGED = 0x40;

// The old link goes first, since pushing alone would leave it standing beside the new one.
void relink(world::World& w, ObjId from, std::string_view field, ObjId to) {
  clear_link(w, from, field);
  w.obj_mut(from).links.push_back(Link{field, {0, 0, 0}, world::object::To{to}});
}

bool gang_person(Class c) { return c >= Class::Accountant && c <= Class::Lieutenant; }

// Points into the officer's own record, so a write through it takes effect at once. The low four
// bits stand for gang slots 0 to 3; agents and leaders keep them in the first of three bytes. Null
// for other classes.
std::uint8_t* officer_bits(world::World& w, ObjId id) {
  auto& d = w.obj_mut(id).data;
  if (auto* t = d.get<Class::Policeman>()) return &t->bits_90;
  if (auto* t = d.get<Class::PoliceSquad>()) return &t->base.bits_90;
  if (auto* t = d.part<p::Type13>(); t && (w.obj(id).cls == Class::FbiAgent || w.obj(id).cls == Class::FbiLeader))
    return &t->bits_90[0];
  return nullptr;
}

}  // namespace

p::RouteHead raid_order(const world::World& w, const o::Pos& at, std::uint16_t& serial) {
  p::RouteHead h = template_order(serial);
  h.bits_0c = {0x80, 0};
  const auto& types = w.tables.crime_types;
  // The order type doubles as the row number: row 21 supplies the countdown, or 0 when the table
  // has fewer than 22 rows.
  h.countdown = types.size() > RAID ? static_cast<std::int16_t>(types[RAID].value1) : 0;
  world::destination(h) = at;
  h.order_type = RAID;
  return h;
}

p::RouteHead investigation_order(std::uint16_t& serial) {
  p::RouteHead h = template_order(serial);
  h.order_type = INVESTIGATE;
  return h;
}

std::optional<ArrestTeam> fbi_start_arrest_team(world::World& w, const world::map::Map& map, ObjId fbi, ObjId event) {
  const auto leader = fbi_new_leader(w, fbi);
  if (!leader) return std::nullopt;
  const ObjId l = *leader;
  // The event is checked only after the leader is made, so a wrong event still costs a draw and a
  // change of rank.
  const auto* e = event < w.objects.size() && w.obj(event).cls == Class::CrimeEvent
                      ? w.obj(event).data.get<Class::CrimeEvent>()
                      : nullptr;
  if (!e) {
    // No owner would ever end his service: he goes back to the pool.
    leader_to_pool(w, fbi, l, true);
    return std::nullopt;
  }
  const o::Pos at = e->pos;
  leader_give_order(w, l, raid_order(w, at, w.order_serial));
  relink(w, l, force_links::FBI_CASE, event);
  move_child(w, l, fbi, world::link_names::TYPE14);
  ArrestTeam team;
  team.leader = l;
  for (std::size_t i = 0;; ++i) {
    // Read again each turn, because move_child takes the chosen agent out of this list.
    const auto pool = w.obj(fbi).child_list(world::link_names::TYPE13);
    if (pool.empty()) break;
    // Drawn before the size test: a pool of more than seven costs eight draws, a pool of three
    // costs three.
    const std::uint32_t r = w.rng.next();
    if (i >= TEAM_SIZE) break;
    const ObjId a = pool[r % pool.size()];
    move_child(w, a, l, world::link_names::MEMBERS);
    relink(w, a, force_links::SQUAD, l);
    team.agents.push_back(a);
  }
  // An event off the map gives a team without suspects; the truck is still made.
  if (at.x >= 0 && at.y >= 0 && at.x < world::tiles_across(std::int64_t{map.width}) && at.y < world::tiles_across(std::int64_t{map.height})) {
    const auto here = w.tile_people.at(at.x, at.y);
    for (const ObjId id : std::vector<ObjId>(here.begin(), here.end())) {
      if (id >= w.objects.size() || !gang_person(w.obj(id).cls)) continue;
      const auto* ent = w.obj(id).data.entity();
      if (!ent || ent->kind < 26 || ent->kind > 31) continue;
      if (auto* h = w.obj_mut(id).data.part<p::HoodBase>()) h->flags |= CHARGED;
      team.suspects.push_back(id);
    }
  }
  const auto vehicles = vehicles::vehicle_leave::lend_week_map(w);
  team.truck = police_car::new_fbi_truck(w, *vehicles, l);
  return team;
}

std::uint8_t fbi_start_investigation(world::World& w, ObjId fbi, ObjId event) {
  const auto leader = fbi_new_leader(w, fbi);
  if (!leader) return 0;
  const ObjId l = *leader;
  leader_give_order(w, l, investigation_order(w.order_serial));
  relink(w, l, force_links::FBI_CASE, event);
  // The link has to run both ways: the leader's week closes a case whose investigator is not him.
  relink(w, event, event_links::INVESTIGATOR, l);
  move_child(w, l, fbi, world::link_names::TYPE14);
  if (auto* e = w.obj(event).cls == Class::CrimeEvent ? w.obj_mut(event).data.get<Class::CrimeEvent>() : nullptr)
    e->bits_14a = OPEN;
  return 1;
}

// The call that arms the purge removes nobody. The next one clears the flag and strikes without
// counting, so counted stays false.
PurgeResult fbi_purge(world::World& w, ObjId fbi, std::uint8_t rate) {
  PurgeResult out;
  auto* rec = w.obj(fbi).cls == Class::FbiHead ? w.obj_mut(fbi).data.get<Class::FbiHead>() : nullptr;
  if (!rec) return out;
  if (rec->purge_due == 0) {
    out.counted = true;
    for (const ObjId id : force_people(w)) {
      const Class c = w.obj(id).cls;
      if (c < Class::Policeman || c > Class::FbiLeader) continue;
      // An officer counts once however many gangs he serves: bits 0x05 add 1.
      if (const auto* bits = officer_bits(w, id); bits && (*bits & 0x0F)) ++out.count;
    }
    // Exactly 100 does not arm the purge; 101 does.
    if (out.count > PURGE_AT) w.obj_mut(fbi).data.get<Class::FbiHead>()->purge_due = 1;
    return out;
  }
  rec->purge_due = 0;
  for (std::uint32_t slot = 0; slot < 4 && slot < w.gang_slots.size(); ++slot) {
    const ObjId gang = w.gang_slots[slot].gang;
    if (gang >= w.objects.size()) continue;
    const auto lawyers = w.obj(gang).child_list(world::link_names::LAWYER);
    if (lawyers.empty()) continue;
    const ObjId k = lawyers.front();
    const std::uint32_t b =
        w.obj(k).cls == Class::Lawyer ? static_cast<std::uint32_t>(gangs::resources::bribes(w, k).size()) : 0;
    // With rate 100, 5 bribes give 500 and are passed over, while 20 give 2000 / 512 = 3 removals.
    if (b * rate < PURGE_DIVISOR) continue;
    for (std::uint32_t n = b * rate / PURGE_DIVISOR; n > 0; --n) {
      const auto list = gangs::resources::bribes(w, k);
      if (list.empty()) break;
      const std::uint32_t d = w.rng.next();
      const auto official = list[d % list.size()].official;
      if (!official || *official >= w.objects.size()) break;
      const ObjId who = *official;
      // Cancels all the bribes this official takes from the lawyer, with the list's length as a
      // bound so that the loop must end.
      for (std::size_t left = list.size(); left > 0 && gangs::resources::cancel_bribe_of(w, k, who); --left) {
      }
      const Class c = w.obj(who).cls;
      if (gang_person(c)) {
        // Capped to fit the byte: 50 becomes 200, 70 becomes 255.
        if (auto* a = w.obj_mut(who).data.actor())
          a->hostility[slot] = static_cast<std::uint8_t>(std::min<std::uint32_t>(255, a->hostility[slot] * 4u));
      } else if (c >= Class::Policeman && c <= Class::FbiLeader) {
        // Clears this gang's bit alone: for slot 2, 0x06 becomes 0x02.
        if (auto* bits = officer_bits(w, who)) *bits = static_cast<std::uint8_t>(*bits & ~(1u << slot));
      }
      police_force_remove(w, who);
      gangs::actions::retire(w, who);
      out.removed.push_back(who);
    }
  }
  return out;
}

}  // namespace sim::law::police_week
