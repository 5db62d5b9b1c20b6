/*
 * Records which lists people stand in and rebuilds those lists after other code has changed them.
 * A snapshot copies the SQUAD list of each live lieutenant in the gang slots, and restore merges
 * that copy with the current list. For one person, memberships notes list, owner and index, and
 * put_back inserts him again from those notes. Both records must be taken before the change, since
 * they hold the old order.
 */
#include "sim/gangs/squad_lists.hpp"

#include <algorithm>
#include <array>

#include "sim/world/world.hpp"

namespace sim::gangs::squad_lists {

using world::object::ChildList;
using world::object::Class;
using world::object::Object;

namespace {

constexpr std::string_view SQUAD = world::link_names::HOODS_A;
constexpr std::array<std::string_view, 4> LT_LISTS = {world::link_names::HOODS, world::link_names::HOODS_A, world::link_names::HOODS_B, world::link_names::TYPE1C};

// Null when the object has no child list of that name. The pointer goes into o.children, so adding
// a child list may invalidate it.
ChildList* list_of(Object& o, std::string_view name) {
  for (auto& c : o.children)
    if (c.field == name) return &c;
  return nullptr;
}

bool live(const world::World& w, ObjId id) { return id < w.objects.size() && !w.is_dead(id); }

bool holds(std::span<const ObjId> ids, ObjId x) { return std::find(ids.begin(), ids.end(), x) != ids.end(); }

// Each matching list of the owner, in its child-list order, gives one membership.
template <class Names>
void collect(const world::World& w, ObjId owner, const Names& names, ObjId person, std::vector<Membership>& out) {
  for (const ChildList& c : w.obj(owner).children) {
    if (std::find(names.begin(), names.end(), c.field) == names.end()) continue;
    // Only the first occurrence in a list is recorded, so a person listed twice there yields one
    // membership.
    const auto it = std::find(c.ids.begin(), c.ids.end(), person);
    if (it != c.ids.end()) out.push_back(Membership{c.field, owner, static_cast<std::size_t>(it - c.ids.begin())});
  }
}

}  // namespace

Snapshot snapshot(const world::World& w) {
  Snapshot out;
  for (const auto& slot : w.gang_slots)
    for (std::string_view list : {world::link_names::LIEUTENANTS_A, world::link_names::LIEUTENANTS_B})
      for (ObjId lt : w.obj(slot.gang).child_list(list)) {
        if (!live(w, lt) || w.obj(lt).cls != Class::Lieutenant) continue;
        const auto squad = w.obj(lt).child_list(SQUAD);
        out.emplace_back(lt, std::vector<ObjId>(squad.begin(), squad.end()));
      }
  return out;
}

void restore(world::World& w, Snapshot&& saved) {
  for (auto& [lt, before] : saved) {
    if (!live(w, lt)) continue;
    const auto now = w.obj(lt).child_list(SQUAD);
    // An unchanged list is left as it is, dead ids included.
    if (std::equal(now.begin(), now.end(), before.begin(), before.end())) continue;
    std::vector<ObjId> next;
    for (ObjId id : before)
      if (live(w, id)) next.push_back(id);
    // Newcomers go behind the saved members in their current order: saved 5, 7, 9 and current 9,
    // 12 with 7 dead give 5, 9, 12.
    for (ObjId id : now)
      if (!holds(before, id)) next.push_back(id);
    Object& o = w.obj_mut(lt);
    if (ChildList* c = list_of(o, SQUAD))
      c->ids = std::move(next);
    else
      o.children.push_back(ChildList{SQUAD, std::move(next)});
  }
}

void remove(world::World& w, ObjId person) {
  // Iterates over a copy, so erasing from the world's lists cannot disturb the loop.
  for (const auto& [lt, before] : snapshot(w)) {
    if (!holds(before, person)) continue;
    if (ChildList* c = list_of(w.obj_mut(lt), SQUAD)) std::erase(c->ids, person);
  }
}

std::vector<Membership> memberships(const world::World& w, ObjId person) {
  std::vector<Membership> out;
  constexpr std::array<std::string_view, 1> HOODS = {world::link_names::HOODS};
  for (const auto& entry : snapshot(w)) {
    const ObjId lt = entry.first;
    collect(w, lt, LT_LISTS, person, out);
    for (ObjId g : w.obj(lt).child_list(world::link_names::TYPE1C))
      if (g < w.objects.size() && w.obj(g).cls == Class::Gangster) collect(w, g, HOODS, person, out);
  }
  return out;
}

void put_back(world::World& w, ObjId person, const std::vector<Membership>& was,
              std::pair<ObjId, std::string_view> excluded) {
  for (const Membership& m : was) {
    if (m.owner == excluded.first && m.list == excluded.second) continue;
    if (!live(w, m.owner) || !live(w, person)) continue;
    Object& o = w.obj_mut(m.owner);
    if (ChildList* c = list_of(o, m.list)) {
      if (holds(c->ids, person)) continue;
      // The list may have shrunk since the index was noted, so it is capped at the end: index 3 in
      // a list of one inserts at 1.
      c->ids.insert(c->ids.begin() + static_cast<std::ptrdiff_t>(std::min(m.position, c->ids.size())), person);
    } else {
      o.children.push_back(ChildList{m.list, {person}});
    }
  }
  // Skipping the excluded list above is not enough, as the person may already be in it; every
  // occurrence is erased here.
  if (excluded.first < w.objects.size())
    if (ChildList* c = list_of(w.obj_mut(excluded.first), excluded.second)) std::erase(c->ids, person);
}

}  // namespace sim::gangs::squad_lists
