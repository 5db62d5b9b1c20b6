/*
 * Runs weekly upkeep on the police force: it moves officers' hostility toward that of the police
 * object, drops guard links to people who are no longer alive, and empties the steps of queued
 * routes. The three public functions do not call each other, and each returns false without a
 * police object.
 */
#include "sim/law/police_week/upkeep.hpp"

#include <algorithm>
#include <map>
#include <utility>

#include "sim/law/police_week/cleanup.hpp"
#include "sim/law/police_week/force_lists.hpp"
#include "sim/map/person_place.hpp"
#include "sim/world/life_state.hpp"
#include "sim/world/world.hpp"

namespace sim::law::police_week {

namespace {

using world::object::Class;
using world::object::ObjId;
namespace o = formats::save::objects;

constexpr std::string_view GUARD_LINK = world::link_names::GUARDS;

// True for a target that is still in the object table and not marked dead there, but whose life
// state is not 0. `lists` must be sorted for the binary search.
bool dead_guard(const world::World& w, const world::object::Link& l, const std::vector<std::size_t>& lists) {
  if (l.field != GUARD_LINK || !std::binary_search(lists.begin(), lists.end(), std::size_t{l.at[0]})) return false;
  const auto to = l.target.to();
  if (!to || *to >= w.objects.size() || w.is_dead(*to)) return false;
  const auto* a = w.obj(*to).data.actor();
  return a && world::life_state(*a) != 0;
}

}  // namespace

bool police_hostility_drift(world::World& w) {
  const auto police = police_object(w);
  if (!police) return false;
  const auto* chief = w.obj(*police).data.get<Class::PoliceHead>();
  const o::Pos station = chief ? chief->pos : o::Pos{-1, -1, 48, 48};
  map::person_place::person_set_pos(w, *w.place_map_shared(), *police, packed_pos(station));
  const auto* a = w.obj(*police).data.actor();
  if (!a) return false;
  const auto e = a->hostility;
  const std::size_t used = std::min<std::size_t>(w.gang_bytes(), 8);
  for (const ObjId id : force_people(w)) {
    const Class c = w.obj(id).cls;
    if (c < Class::Policeman || c > Class::FbiLeader) continue;
    auto* actor = w.obj_mut(id).data.actor();
    if (!actor) continue;
    // Three parts own value and one part the police's, rounded down: 100 against 20 gives 80. A
    // value less than 4 below the target stays put, as 3 against 4 gives 13 / 4 = 3.
    for (std::size_t g = 0; g < used; ++g)
      actor->hostility[g] = static_cast<std::uint8_t>((3 * actor->hostility[g] + e[g]) / 4);
  }
  return true;
}

bool drop_dead_tile_entries(world::World& w) {
  const auto police = police_object(w);
  if (!police) return false;
  const auto lists = dead_drop_lists();
  const auto& links = w.obj(*police).links;
  // With nothing to drop, the links keep their numbering as it is.
  if (std::none_of(links.begin(), links.end(), [&](const auto& l) { return dead_guard(w, l, lists); })) return true;
  std::vector<world::object::Link> kept;
  for (const auto& l : links)
    if (!dead_guard(w, l, lists)) kept.push_back(l);
  // Renumbers the remaining guards from 0 within each pair of first two numbers, in link order: 0,
  // 2, 3 becomes 0, 1, 2.
  std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> next;
  for (auto& l : kept)
    if (l.field == GUARD_LINK) l.at[2] = next[{l.at[0], l.at[1]}]++;
  w.obj_mut(*police).links = std::move(kept);
  return true;
}

bool police_week_processing(world::World& w) {
  const auto police = police_object(w);
  if (!police) return false;
  std::vector<ObjId> people;
  for (const std::string_view list : SQUAD_LISTS) {
    const auto span = w.obj(*police).child_list(list);
    people.insert(people.end(), span.begin(), span.end());
  }
  const auto pool = w.obj(*police).child_list(world::link_names::TYPE11);
  people.insert(people.end(), pool.begin(), pool.end());
  for (const ObjId id : people) {
    auto& d = w.obj_mut(id).data;
    std::vector<o::person::Route>* queue = nullptr;
    if (auto* t = d.get<Class::Policeman>()) queue = &t->routes;
    else if (auto* s = d.get<Class::PoliceSquad>()) queue = &s->base.routes;
    // Only the steps go; the routes and their heads stay queued.
    if (queue)
      for (auto& r : *queue) r.steps.clear();
  }
  return true;
}

}  // namespace sim::law::police_week
