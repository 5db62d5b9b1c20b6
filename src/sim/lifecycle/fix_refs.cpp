/*
 * Repairs the world's references in place and holds the operations that the event and gang repairs
 * also use: the state test, the search for a successor, the id-list rebuild and the cutting of an
 * ownership. The driver runs its steps in a fixed order on the one shared world, so a later step
 * sees the lists as earlier ones left them. Counts flow back either as (removed, added) pairs or
 * through a counter struct, and end up in one FixCounts. Lists are copied before their members are
 * repaired, because the repair of a person gets the world as mutable.
 */
#include "sim/lifecycle/fix_refs.hpp"

#include <algorithm>

#include "sim/law/police_week.hpp"
#include "sim/people/week_people.hpp"
#include "sim/world/world.hpp"

namespace sim::lifecycle::fix_refs {

using world::object::Link;
using world::object::Ref;
using world::object::To;

namespace {

using world::link_names::MOST_WANTED;
constexpr std::uint32_t GRID_CELLS = 80;

void add_pair(std::pair<std::uint32_t, std::uint32_t> p, std::uint32_t& removed, std::uint32_t& added) {
  removed += p.first;
  added += p.second;
}

void add_gang(FixCounts& c, const GangFixCounts& g) {
  c.people += g.people;
  c.any_dropped += g.any_dropped;
  c.any_attached += g.any_attached;
  c.paths_removed += g.paths_removed;
  c.path_heads_moved += g.path_heads_moved;
  c.path_steps_dropped += g.path_steps_dropped;
  c.staff_removed += g.staff_removed;
  c.tree_repointed += g.tree_repointed;
  c.tree_cleared += g.tree_cleared;
  c.cases_closed += g.cases_closed;
}

// Only filters: a replaced person leaves the list and his successor does not take the place. With
// nobody to drop, the links stay untouched. Otherwise they are rebuilt with closed-up ranks: of A,
// B, C with B dead, A stays at 0 and C moves from 2 to 1.
void most_wanted_fix(world::World& w) {
  const std::vector<ObjId> listed = people::week_people::most_wanted(w);
  std::vector<ObjId> kept;
  for (ObjId id : listed)
    if (alive(w, id)) kept.push_back(id);
  if (kept.size() == listed.size()) return;
  std::erase_if(w.game_links.links_mut(), [](const Link& l) { return l.field == MOST_WANTED; });
  for (std::size_t i = 0; i < kept.size(); ++i)
    w.game_links.push(Link{MOST_WANTED, {static_cast<std::uint32_t>(i), 0, 0}, To{kept[i]}});
}

void repair_all(world::World& w, std::span<const ObjId> ids, PersonFixCounts& c) {
  for (ObjId id : ids) fix_refs_people::slot54(w, id, c);
}

void repair_list(world::World& w, ObjId holder, std::string_view name, PersonFixCounts& c) {
  auto list = w.obj(holder).child_list(name);
  // slot54 may change the world, and a view into the child list would dangle if that list were
  // altered during the walk.
  std::vector<ObjId> copy(list.begin(), list.end());
  repair_all(w, copy, c);
}

}  // namespace

// The removed test comes first, so a removed slot gives 2 whatever its life bits hold. An object
// without life bits gives 0 and therefore passes alive().
std::uint8_t state(const world::World& w, ObjId id) {
  if (w.is_dead(id)) return 2;
  return w.obj(id).data.life_low_bits().value_or(0);
}

bool alive(const world::World& w, ObjId id) { return state(w, id) == 0; }

std::optional<ObjId> lookup_self(const world::World& w, ObjId id) {
  if (w.is_dead(id)) return std::nullopt;
  auto g = w.obj(id).game_id;
  if (!g) return std::nullopt;
  // The holder found here may itself be in a state other than 0, so callers that need a living
  // successor test the result with alive() as well.
  return w.lookup_live(*g);
}

// Sorts the entries into kept ones and successors, then writes the list anew. Example without
// follow: A alive, B replaced by a living D, C dead. B and C go, D joins behind A, the positions
// become 0 and 1, and the result is (2, 1). With follow, C's game id would be looked up too.
std::pair<std::uint32_t, std::uint32_t> id_list_fix(world::World& w, ObjId id, std::string_view name,
                                                   std::uint32_t key, bool follow, bool drop_others) {
  std::vector<std::pair<std::uint32_t, Ref>> found;
  for (const auto& l : w.obj(id).links)
    if (l.field == name && l.at[0] == key) found.emplace_back(l.at[1], l.target);
  if (found.empty()) return {0, 0};
  // Links need not be stored in list order, so the position decides; equal positions keep their
  // stored order.
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

  std::uint32_t removed = 0;
  std::uint32_t added = 0;
  std::vector<Ref> kept;
  std::vector<ObjId> successors;
  for (const auto& [pos, target] : found) {
    auto t = target.to();
    if (!t) {
      if (drop_others)
        ++removed;
      else
        kept.push_back(target);
      continue;
    }
    // A removed slot never yields a successor, not even with follow, since lookup_self gives none
    // for it.
    if (w.is_dead(*t)) {
      ++removed;
      continue;
    }
    auto s = state(w, *t);
    if (s == 0) {
      kept.push_back(target);
      continue;
    }
    // Counted before any successor is known, so a replacement shows up as one removed and one
    // added.
    ++removed;
    if (follow || s == 3)
      if (auto r = lookup_self(w, *t); r && alive(w, *r)) successors.push_back(*r);
  }
  // A successor already in the list, or shared by two gone entries, is added once and counted
  // once.
  for (ObjId r : successors)
    if (std::find(kept.begin(), kept.end(), Ref(To{r})) == kept.end()) {
      kept.push_back(To{r});
      ++added;
    }

  // The kept targets are copies, so the old links can be erased before the new ones are appended.
  // The new positions run from 0 without gaps.
  auto& links = w.obj_mut(id).links;
  std::erase_if(links, [&](const Link& l) { return l.field == name && l.at[0] == key; });
  for (std::size_t i = 0; i < kept.size(); ++i)
    links.push_back(Link{name, {key, static_cast<std::uint32_t>(i), 0}, kept[i]});
  return {removed, added};
}

// Returns copies, so a caller may rewrite the object's links while it still uses the result.
std::vector<std::tuple<std::uint32_t, std::uint32_t, Ref>> entries(const world::World& w, ObjId id,
                                                                  std::string_view name, std::size_t k) {
  std::vector<std::tuple<std::uint32_t, std::uint32_t, Ref>> out;
  for (const auto& l : w.obj(id).links)
    if (l.field == name) out.emplace_back(l.at[k], l.at[1], l.target);
  std::stable_sort(out.begin(), out.end(),
                   [](const auto& a, const auto& b) { return std::get<0>(a) < std::get<0>(b); });
  return out;
}

void unown(world::World& w, ObjId owner, std::string_view name, ObjId member) {
  auto& holder = w.obj_mut(owner);
  for (auto& list : holder.children)
    if (list.field == name) {
      std::erase(list.ids, member);
      break;
    }
  // Cleared only when it names this owner: a member who already belongs to someone else keeps that
  // tie.
  if (auto o = w.obj(member).owner; o && o->id == owner) w.obj_mut(member).owner.reset();
}

FixCounts week_fix_references(world::World& w) {
  FixCounts c;
  // Must precede the steps below, which look up successors by game id.
  w.reindex();
  most_wanted_fix(w);

  // A mayor who is not alive is cleared and not followed to a successor; a living one gets the
  // person repair.
  if (auto mayor = w.lists.mayor) {
    if (!alive(w, *mayor)) {
      w.lists.mayor.reset();
      c.mayor_cleared = true;
    } else {
      fix_refs_people::slot54(w, *mayor, c.people);
    }
  }
  if (auto police = w.lists.police) police_week_fix(w, *police, c);
  if (auto fbi = w.lists.fbi) fbi_week_fix(w, *fbi, c);

  std::vector<ObjId> gangs;
  for (const auto& slot : w.gang_slots) gangs.push_back(slot.gang);
  for (ObjId g : gangs) add_gang(c, gang_fix(w, g));

  c.report_counts = last_week_report::last_week_report_update(w);

  std::vector<ObjId> listed;
  // The rows are gathered after the police, FBI and gang repairs, and in this order, which is not
  // numeric. Someone listed in two rows is repaired twice.
  for (std::size_t row : {8, 1, 9, 10, 3, 4, 5})
    listed.insert(listed.end(), w.lists.rows[row].begin(), w.lists.rows[row].end());
  repair_all(w, listed, c.people);
  return c;
}

// ---- police and FBI ----

namespace {

// The police's own list drops unresolved entries; its grid cells follow
// the successor of anyone who is not alive.
std::pair<std::uint32_t, std::uint32_t> police_list_fix(world::World& w, ObjId police) {
  return id_list_fix(w, police, world::link_names::AT_70, 0, false, true);
}

std::pair<std::uint32_t, std::uint32_t> police_grid_fix(world::World& w, ObjId police) {
  std::pair<std::uint32_t, std::uint32_t> sum;
  // Keys 0 to 79 split the links of one name into separate lists, each with its own positions; an
  // empty cell adds (0, 0).
  for (std::uint32_t key = 0; key < GRID_CELLS; ++key)
    add_pair(id_list_fix(w, police, world::link_names::GRID, key, true, false), sum.first, sum.second);
  return sum;
}

}  // namespace

void police_week_fix(world::World& w, ObjId police, FixCounts& c) {
  fix_refs_people::civilian_fix(w, police, c.people);
  add_pair(police_list_fix(w, police), c.police_ids_removed, c.police_ids_added);
  cleanup_events(w, police, c);
  for (std::string_view squads : {world::link_names::TYPE12_0, world::link_names::TYPE12_1, world::link_names::TYPE12_2, world::link_names::TYPE12_3, world::link_names::TYPE12_4})
    repair_list(w, police, squads, c.people);
  police_members_fix(w, police, c);
  add_pair(police_grid_fix(w, police), c.police_ids_removed, c.police_ids_added);
}

void police_members_fix(world::World& w, ObjId police, FixCounts& c) {
  // The pool is built before w.police_pool is emptied by the exchange. Each person in it is
  // repaired first, whatever his state; after that, someone from the emptied pool is just counted,
  // while another who is not alive is also taken off the police's member list.
  auto pool = law::police_week::pool_with_stale(w, police);
  auto stale = std::exchange(w.police_pool, {});
  for (ObjId m : pool) {
    fix_refs_people::slot54(w, m, c.people);
    bool was_stale = std::any_of(stale.begin(), stale.end(), [&](const auto& e) { return e.second == m; });
    if (was_stale) {
      ++c.people.ids_removed;
    } else if (!alive(w, m)) {
      unown(w, police, world::link_names::TYPE11, m);
      ++c.people.ids_removed;
    }
  }
}

void fbi_week_fix(world::World& w, ObjId fbi, FixCounts& c) {
  fix_refs_people::civilian_fix(w, fbi, c.people);
  add_pair(fbi_fix(w, fbi), c.fbi_ids_removed, c.fbi_ids_added);
  cleanup_events(w, fbi, c);
  repair_list(w, fbi, world::link_names::TYPE14, c.people);
  repair_list(w, fbi, world::link_names::TYPE13, c.people);
}

std::pair<std::uint32_t, std::uint32_t> police_fix(world::World& w, ObjId police) {
  auto sum = police_list_fix(w, police);
  add_pair(police_grid_fix(w, police), sum.first, sum.second);
  return sum;
}

std::pair<std::uint32_t, std::uint32_t> fbi_fix(world::World& w, ObjId fbi) {
  // Unlike the police's own list, this one keeps unresolved and empty entries; successors are
  // taken for replaced people only.
  return id_list_fix(w, fbi, world::link_names::AT_B0, 0, false, false);
}

}  // namespace sim::lifecycle::fix_refs
