/*
 * Keeps the lists and links that tie policemen to the force, and gives officers their weekly step.
 * The police object owns the squads and the free policemen, a squad owns its members, and a member
 * may hold a link back to his squad; moving or removing someone has to keep both sides in
 * agreement. The weekly step works on the part of the record that policemen, squads, FBI agents
 * and FBI leaders share, so one routine serves all four. Life state and position decide who is put
 * on the map's lists afterwards.
 */
#include "sim/law/police_week/force_lists.hpp"

#include <algorithm>

#include "sim/combat/gangster_die/heir.hpp"
#include "sim/gangs/actions.hpp"
#include "sim/law/force_links.hpp"
#include "sim/law/police_week.hpp"
#include "sim/gangs/objects_week.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/life_state.hpp"
#include "sim/world/world.hpp"

namespace sim::law::police_week {

namespace {

using world::object::Class;
using world::object::ObjId;
namespace p = formats::save::objects::person;

constexpr std::int32_t SQUAD_ATTITUDE_BASE = -6;
constexpr std::uint8_t DETECTIVE_BITS = 0xF0;

// Relies on the order of the class values: a class inserted between Actor and Informer would count
// as an actor here.
bool actor_class(Class c) { return c >= Class::Actor && c <= Class::Informer; }

bool retired(const world::World& w, ObjId id) {
  const auto& o = w.obj(id);
  if (!actor_class(o.cls)) return false;
  const auto* a = o.data.actor();
  return a && world::life_state(*a) == world::life::RETIRED;
}

// The civilian layer of a policeman record (classes 11 to 14).
p::Civilian* police_civilian(world::object::ObjData& d) {
  if (auto* t = d.get<Class::Policeman>()) return &t->base;
  if (auto* t = d.get<Class::PoliceSquad>()) return &t->base.base;
  if (auto* t = d.get<Class::FbiAgent>()) return &t->base;
  if (auto* t = d.get<Class::FbiLeader>()) return &t->base.base;
  return nullptr;
}

void drop_named(world::World& w, ObjId id, std::string_view name) {
  std::erase_if(w.obj_mut(id).links, [&](const world::object::Link& l) { return l.field == name; });
}

// Removes every occurrence of the id from the named list but leaves the person's own links alone;
// callers drop those themselves.
void erase_child(world::World& w, ObjId owner, std::string_view list, ObjId id) {
  for (auto& c : w.obj_mut(owner).children)
    if (c.field == list) std::erase(c.ids, id);
}

// At most one of the four lookups finds a record, so other classes pass unchanged. The low four
// bits are kept: 0xA5 becomes 0x05.
void clear_detective_bits(world::object::ObjData& d) {
  if (auto* t = d.get<Class::Policeman>()) t->bits_90 = static_cast<std::uint8_t>(t->bits_90 & ~DETECTIVE_BITS);
  if (auto* t = d.get<Class::PoliceSquad>()) t->base.bits_90 = static_cast<std::uint8_t>(t->base.bits_90 & ~DETECTIVE_BITS);
  if (auto* t = d.get<Class::FbiAgent>()) t->bits_90[0] = static_cast<std::uint8_t>(t->bits_90[0] & ~DETECTIVE_BITS);
  if (auto* t = d.get<Class::FbiLeader>()) t->base.bits_90[0] = static_cast<std::uint8_t>(t->base.bits_90[0] & ~DETECTIVE_BITS);
}

bool contains(std::span<const ObjId> ids, ObjId id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

}  // namespace

// Packs x into bits 0 to 15, y into 16 to 31, sx from 32 and sy from 40: x 2, y 3 and both offsets
// 48 give 0x303000030002. The 16-bit casts matter, since a negative x would otherwise be
// sign-extended over all the higher fields.
std::uint64_t packed_pos(const formats::save::objects::Pos& p) {
  return std::uint64_t{static_cast<std::uint16_t>(p.x)} | std::uint64_t{static_cast<std::uint16_t>(p.y)} << 16 |
         std::uint64_t{p.sx} << 32 | std::uint64_t{p.sy} << 40;
}

// An id past the end of the objects counts as no police. The class is not checked, so a caller
// that needs the chief's record must test for it.
std::optional<ObjId> police_object(const world::World& w) {
  if (!w.lists.police || *w.lists.police >= w.objects.size()) return std::nullopt;
  return *w.lists.police;
}

bool policeman_link_kept(const world::object::Link& l) { return l.field != force_links::POLICE_TARGET && l.field != force_links::POLICE_CASE; }

bool route_link_dropped(const world::object::Link& l) {
  return l.field.starts_with(world::link_names::ROUTE_PREFIX) || (l.field.size() >= 10 && l.field.starts_with(world::link_names::ROUTES_78_PREFIX));
}

bool retire_link_dropped(const world::object::Link& l) { return l.field == force_links::SQUAD || route_link_dropped(l); }

// The order is fixed: each squad followed at once by its members, list by list, then the pool.
// Stepping these people draws from one random generator, so another order would give them other
// results. The police object itself is not included, though force_size counts it.
std::vector<ObjId> force_people(const world::World& w) {
  const auto police = police_object(w);
  if (!police) return {};
  std::vector<ObjId> out;
  for (const std::string_view list : SQUAD_LISTS)
    for (const ObjId squad : w.obj(*police).child_list(list)) {
      out.push_back(squad);
      const auto members = w.obj(squad).child_list(world::link_names::MEMBERS);
      out.insert(out.end(), members.begin(), members.end());
    }
  const auto pool = pool_with_stale(w, *police);
  out.insert(out.end(), pool.begin(), pool.end());
  return out;
}

// Routes are cleared only in a plain policeman's record, while the squad and route links go for
// any class.
void retire_policeman(world::World& w, ObjId policeman) {
  auto& o = w.obj_mut(policeman);
  if (auto* t = o.data.get<Class::Policeman>()) {
    t->routes.clear();
    t->base.base.route.reset();
  }
  std::erase_if(o.links, retire_link_dropped);
  gangs::actions::retire(w, policeman);
}

void policeman_weekly(world::World& w, ObjId id, const world::map::Map& map, std::int32_t& stepped) {
  const bool policeman = w.obj(id).cls == Class::Policeman;
  // Anyone who is not of class Policeman, such as a squad's own object, gets the fixed base of -6
  // instead of the table's constant.
  officer_weekly(w, id, map, policeman ? w.tables.constants[ATTITUDE_CONSTANT] : SQUAD_ATTITUDE_BASE, stepped);
}

void officer_weekly(world::World& w, ObjId id, const world::map::Map& map, std::int32_t base, std::int32_t& stepped) {
  // The step draws from a local copy that is stored back below. Without the store the next officer
  // would repeat the same draws, and a draw made on w.rng in between would be lost.
  core::rng::GameRng rng = w.rng;
  // Read before the step, so placement at the end depends on the state he began the week with.
  const bool was_retired = retired(w, id);
  if (auto* c = police_civilian(w.obj_mut(id).data)) {
    (void)gangs::objects_week::civilian_week_with(*c, map, rng, gangs::objects_week::police_target(base));
    gangs::objects_week::week_anim(*c, w.tables.actions);
    ++stepped;
  }
  // Link cleanup and placement also run for an object without a police record; only the step and
  // its count are skipped.
  drop_named(w, id, world::link_names::ROUTE_STEP);
  gangs::objects_week::actor_week_links(w, id);
  w.rng = rng;
  const auto* e = w.obj(id).data.entity();
  if (e && !was_retired && w.on_map(e->pos.x, e->pos.y)) w.place_on_map(id);
}

// Stops at the first place the person is found. Removing a squad's own object frees its members
// into the free list, while removing a member touches only him. The person removed ends up in none
// of the lists searched, so the caller must give him a new place.
bool police_force_remove(world::World& w, ObjId person) {
  const auto police = police_object(w);
  if (!police) return false;
  for (const std::string_view list : SQUAD_LISTS) {
    const auto span = w.obj(*police).child_list(list);
    for (const ObjId squad : std::vector<ObjId>(span.begin(), span.end())) {
      if (squad == person) {
        if (list == world::link_names::TYPE12_2) clear_detective_bits(w.obj_mut(person).data);
        const auto members = w.obj(person).child_list(world::link_names::MEMBERS);
        // Walks a copy, because each move_child changes the member list being read.
        for (const ObjId m : std::vector<ObjId>(members.begin(), members.end())) {
          drop_named(w, m, force_links::SQUAD);
          move_child(w, m, *police, world::link_names::TYPE11);
        }
        erase_child(w, *police, list, person);
        return true;
      }
      if (contains(w.obj(squad).child_list(world::link_names::MEMBERS), person)) {
        erase_child(w, squad, world::link_names::MEMBERS, person);
        drop_named(w, person, force_links::SQUAD);
        return true;
      }
    }
  }
  if (contains(w.obj(*police).child_list(world::link_names::TYPE11), person)) {
    erase_child(w, *police, world::link_names::TYPE11, person);
    return true;
  }
  return false;
}

ObjId move_child(world::World& w, ObjId id, ObjId owner, std::string_view field) {
  combat::gangster_die::move_child(w, id, owner, field);
  return id;
}

// Retired people, positions off the map and blocks without data are left unlisted. The block index
// runs row by row: in a city 10 blocks wide, block x 3, y 2 is 2 * 10 + 3 = 23, so the map test
// has to come before the index is formed.
void list_copy_at_pos(world::World& w, ObjId id) {
  const auto* e = w.obj(id).data.entity();
  if (!e || retired(w, id) || !w.on_map(e->pos.x, e->pos.y)) return;
  const auto block = static_cast<std::size_t>(world::block_of(e->pos.y)) * w.game.city.width + static_cast<std::size_t>(world::block_of(e->pos.x));
  if (!w.game.city.blocks.get(block)) return;
  w.tile_people.join_off_pos(id, {e->pos.x, e->pos.y}, {e->pos.x, e->pos.y});
}

}  // namespace sim::law::police_week
