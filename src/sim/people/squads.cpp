/*
 * Steps the people of squads, lieutenants and gangs by handing list members to `tick_object` one
 * at a time. A step can kill people or change the list being walked, so the walks either use a
 * copy and check it again, or find their place anew after each step. A squad leader or lieutenant
 * is held as a working copy: it is stored before others are stepped, so they see its current
 * state, and loaded again afterwards to pick up what they changed. Leaving out the store loses the
 * copy's edits, and leaving out the reload lets a later store overwrite the members' changes.
 */
#include "sim/people/squads.hpp"

#include <algorithm>
#include <tuple>
#include <vector>

#include "base/scratch.hpp"
#include "sim/core/draw_probe.hpp"
#include "sim/world/life_state.hpp"
#include "sim/world/probes.hpp"
#include "sim/orders/order_run.hpp"
#include "sim/combat/arrest_marker.hpp"
#include "sim/people/gang_ticks.hpp"
#include "sim/people/people_run.hpp"
#include "sim/world/person.hpp"
#include "sim/people/services.hpp"
#include "sim/people/tick_object.hpp"
#include "sim/world/world.hpp"
#include "sim/world/person_links.hpp"

namespace sim::people {

namespace {

using world::object::Class;

// A copy of a list a walk reads while the list changes, in a kept buffer.
std::vector<ObjId>& list_copy(base::Scratch<std::vector<ObjId>>& kept, const world::World& w, ObjId id,
                              std::string_view field) {
  // The returned reference points into `kept`, which must outlive the walk; later changes to the
  // object's list don't show in it.
  const auto l = w.obj(id).child_list(field);
  kept->assign(l.begin(), l.end());
  return *kept;
}

bool listed(const world::World& w, ObjId id, std::string_view field, ObjId member) {
  const auto l = w.obj(id).child_list(field);
  return std::find(l.begin(), l.end(), member) != l.end();
}

std::optional<std::uint8_t> life(const world::World& w, ObjId id) { return w.obj(id).data.life_state(); }

void reload(world::Person& p, world::World& w, PeopleRun& run) { run.load_into(w, p.id, p); }

// Steps the ids of one of the object's lists by position, following the
// list as the steps change it.
template <class Before>
void tick_list(world::World& w, ObjId owner, std::string_view field, PeopleRun& run, Before before) {
  for (std::size_t at = 0;;) {
    const auto l = w.obj(owner).child_list(field);
    if (at >= l.size()) return;
    const ObjId c = l[at];
    prefetch_people(w, l, at);
    before(c);
    people::tick_object(w, c, run);
    const auto now = w.obj(owner).child_list(field);
    const auto it = std::find(now.begin(), now.end(), c);
    // Finds the stepped person again to continue after it. In A, B, C with B at 1, if B's step
    // removes A, B is now at 0 and the next position is 1, which is C. If B removed itself,
    // position 1 already holds C and stays.
    at = it == now.end() ? at : static_cast<std::size_t>(it - now.begin()) + 1;
  }
}

// Whether the gang steps one of its hoods this tick.
bool hood_due(const world::World& w, ObjId id, bool gt1) {
  // With the option set, life states 0 and 4 are stepped, otherwise state 1; state 2 is due in
  // neither case. A missing life state counts as 0, and an object without a civilian part is due
  // just when the option is set.
  if (w.obj(id).data.civilian() == nullptr) return gt1;
  const std::uint8_t s = life(w, id).value_or(0);
  return gt1 ? s == 0 || s == 4 : s == 1;
}

}  // namespace

void squad_tick(world::Person& leader, world::World& w, PeopleRun& run) {
  const ObjId l = leader.id;
  run.store(w, leader);
  base::Scratch<std::vector<ObjId>> kept;
  std::vector<ObjId>& copy = list_copy(kept, w, l, world::link_names::HOODS);
  // Discards an entry left from before this walk, so that the loop reacts to changes made by its
  // own members' steps.
  squad_cursor_take(run, l);
  for (std::size_t i = 0; i < copy.size(); ++i) {
    const ObjId m = copy[i];
    // The copy may be out of date: an earlier member's step can have killed this one or taken it
    // off the list.
    if (w.is_dead(m) || !listed(w, l, world::link_names::HOODS, m)) continue;
    // A member in life state 2 isn't stepped: it leaves the squad and joins list 11. The children
    // are edited directly, so the index has to be marked dirty by hand.
    if (life(w, m) == 2) {
      auto& obj = w.obj_mut(l);
      for (auto& c : obj.children)
        if (c.field == world::link_names::HOODS) std::erase(c.ids, m);
      w.index.dirty = true;
      w.list_add_unique(11, m);
      continue;
    }
    people::tick_object(w, m, run);
    const auto entry = squad_cursor_take(run, l);
    // The entry has three forms: none means carry on with the copy, an entry without an id ends
    // the walk, and one with an id says where to resume. With GQ10 set the entry is taken but
    // ignored.
    if (run.opt(Opt::GQ10) != 0 || !entry) continue;
    if (!*entry) break;
    const auto now = w.obj(l).child_list(world::link_names::HOODS);
    const auto it = std::find(now.begin(), now.end(), **entry);
    if (it == now.end()) break;
    // Resumes from the live list, after the named person. If the list is now 3, 8, 9 and the entry
    // names 3, the copy becomes 8, 9.
    copy.assign(it + 1, now.end());
    // The loop's increment wraps this to 0, so the walk starts at the front of the new copy.
    i = static_cast<std::size_t>(-1);
  }
  reload(leader, w, run);
}

void lieutenant_tick(world::Person& t, world::World& w, PeopleRun& run) {
  const ObjId id = t.id;
  if (auto* r = w.obj_mut(id).data.get<Class::Lieutenant>()) {
    // Whole units of 30000 clock steps since the week began, rounded down: 95000 gives 3.
    r->week_hour = (w.clock - w.week_start) / 30000u;
    if (r->reschedule_asked != 0) {
      r->reschedule_asked = 0;
      r->rescheduled = 1;
      run.store(w, t);
      // The marks must be taken before rescheduling, because `week_after` compares against them.
      combat::arrest_marker::WeekMarks before;
      if (run.markers) before = combat::arrest_marker::WeekMarks::of(*run.markers, w);
      orders::order_run::Started started;
      orders::order_run::reschedule(w, id, *run.route_counter, started);
      if (run.markers) run.markers->week_after(w, before);
      reload(t, w, run);
    } else {
      // Both branches raise this flag and the end of the function clears it, so here it tells
      // other lieutenants that this one's tick is under way.
      r->rescheduled = 1;
    }
  }
  // The link chooses the lieutenant's own step: to itself, it acts as a gangster; to another
  // lieutenant whose `rescheduled` is set, as a hood. Otherwise it takes no step of its own, but
  // its lists below are still walked.
  if (world::life_state(t) != world::life::DEAD) {
    if (auto l = world::person_links::lieutenant_link(w.obj(id)); l && l->to()) {
      const ObjId to = *l->to();
      if (to == id) {
        gangster_tick(t, w, run);
      } else if (to < w.objects.size()) {
        const auto* other = w.obj(to).data.get<Class::Lieutenant>();
        if (other && other->rescheduled != 0) hood_tick(t, w, run);
      }
    }
  }
  run.store(w, t);
  tick_list(w, id, world::link_names::HOODS_A, run, [](ObjId) {});
  tick_list(w, id, world::link_names::TYPE1C, run, [&](ObjId d) {
    // A dead member keeps its links, though `tick_list` still passes it to `tick_object`.
    if (w.is_dead(d)) return;
    auto& links = w.obj_mut(d).links;
    std::erase_if(links, [](const world::object::Link& k) { return k.field == world::link_names::AT_C0; });
    links.push_back({world::person_links::LIEUTENANT, {}, world::object::To{id}});
  });
  // Whole pairs are compared, so equal ones are alike and sort keeps the
  // order stable_sort would give, without its buffer.
  base::Scratch<std::vector<std::pair<std::uint32_t, ObjId>>> kept;
  auto& slots = *kept;
  slots.clear();
  for (const auto& k : w.obj(id).links)
    if (k.field == world::link_names::SLOTS_AT_0)
      if (auto to = k.target.to()) slots.emplace_back(k.at[0], *to);
  // Orders by place, then by id: (3, 12), (1, 40), (3, 7) becomes (1, 40), (3, 7), (3, 12).
  std::sort(slots.begin(), slots.end());
  for (auto [place, c] : slots) {
    if (c >= w.objects.size() || w.is_dead(c) || w.obj(c).cls != Class::Hood) continue;
    // Hoods with a squad leader are left out, as squad members are stepped through their leader's
    // list in `squad_tick`.
    if (auto g = world::person_links::squad_leader_link(w.obj(c)); g && g->to()) continue;
    people::tick_object(w, c, run);
  }
  // The record is looked up again because the steps above may have changed the world's objects
  // since `r` was first obtained.
  if (auto* r = w.obj_mut(id).data.get<Class::Lieutenant>()) r->rescheduled = 0;
  reload(t, w, run);
}

void gang_tick(world::World& w, ObjId gang, PeopleRun& run) {
  if (auto leader = run.load(w, gang)) {
    hoodbase_tick(*leader, w, run);
    run.store(w, *leader);
  }
  const bool gt1 = run.opt(Opt::GT1) != 0;
  // The row order is the stepping order. The last column applies `hood_due`, which is used for the
  // two hood lists.
  const std::tuple<std::string_view, std::uint32_t, bool> lists[] = {
      {world::link_names::ACCOUNTANT, gang_site::T1A, false},       {world::link_names::LAWYER, gang_site::T1B, false},     {world::link_names::HOODS_A, gang_site::HOODS_A, true},
      {world::link_names::HOODS_B, gang_site::HOODS_B, true}, {world::link_names::LIEUTENANTS_A, gang_site::T1F_A, false}, {world::link_names::LIEUTENANTS_B, gang_site::T1F_B, false},
      {world::link_names::GANGSTERS, gang_site::T1C, false}};
  for (const auto& [field, site, hood_test] : lists) {
    base::Scratch<std::vector<ObjId>> kept;
    // Copied when the list's turn comes, so changes made by earlier lists count. Someone added to
    // this list during its own walk is not stepped by it.
    const std::vector<ObjId>& ids = list_copy(kept, w, gang, field);
    for (std::size_t i = 0; i < ids.size(); ++i) {
      prefetch_people(w, ids, i);
      if (hood_test && !hood_due(w, ids[i], gt1)) continue;
      world::probes::mark_obj(site, w, ids[i]);
      people::tick_object(w, ids[i], run);
    }
  }
}

}  // namespace sim::people
