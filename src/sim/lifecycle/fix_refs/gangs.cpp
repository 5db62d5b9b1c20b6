// The gang's part of the reference repair: paths, member and staff lists,
// tree and court-case links, and the "any" list.
#include <algorithm>

#include "sim/gangs/actions.hpp"
#include "sim/law/court_week/case_verdict.hpp"
#include "sim/lifecycle/fix_refs.hpp"
#include "sim/world/world.hpp"

namespace sim::lifecycle::fix_refs {

using world::object::Class;
using world::object::Link;
using world::object::Null;
using world::object::Ref;
using world::object::To;

namespace {

constexpr std::string_view PATH_HEAD = world::link_names::PATHS_AT_4;
constexpr std::string_view PATH_STEP = world::link_names::PATHS_AT_C;
constexpr std::string_view CASE_LINK = world::link_names::TREE_NODE_AT_C;

// Goes by the prefix, so that all links of a path, not only its head and steps, are erased or
// renumbered together.
bool is_path_link(const Link& l) { return l.field.size() >= 6 && l.field.starts_with(world::link_names::PATHS_PREFIX); }

std::optional<std::uint8_t> life(const world::World& w, ObjId id) { return w.obj(id).data.life_low_bits(); }

std::vector<ObjId> copy_of(const world::World& w, ObjId holder, std::string_view name) {
  auto list = w.obj(holder).child_list(name);
  return {list.begin(), list.end()};
}

// Drops the noted paths' links and records and closes up the indexes of
// the later paths.
void remove_paths(world::World& w, ObjId gang, const std::vector<std::uint32_t>& noted) {
  auto& o = w.obj_mut(gang);
  auto is_noted = [&](std::uint32_t k) { return std::find(noted.begin(), noted.end(), k) != noted.end(); };
  std::erase_if(o.links, [&](const Link& l) { return is_path_link(l) && is_noted(l.at[0]); });
  // Each path moves down by the number of removed paths before it: with 1 and 3 removed, 2 becomes
  // 1 and 4 becomes 2.
  for (auto& l : o.links)
    if (is_path_link(l))
      l.at[0] -= static_cast<std::uint32_t>(std::count_if(noted.begin(), noted.end(), [&](std::uint32_t k) { return k < l.at[0]; }));
  if (auto* g = o.data.get<Class::Gang>()) {
    std::vector<formats::save::objects::person::GangPath> kept;
    for (std::size_t k = 0; k < g->paths.size(); ++k)
      if (!is_noted(static_cast<std::uint32_t>(k))) kept.push_back(std::move(g->paths[k]));
    g->paths = std::move(kept);
  }
}

// Only members of state 1 are taken off. A replaced one stays listed and goes through the person
// repair like a living one, and removed slots are passed over.
void staff_fix(world::World& w, ObjId gang, std::string_view name, GangFixCounts& c) {
  for (ObjId m : copy_of(w, gang, name)) {
    if (w.is_dead(m)) continue;
    if (life(w, m) == 1) {
      unown(w, gang, name, m);
      ++c.staff_removed;
    } else {
      fix_refs_people::slot54(w, m, c.people);
    }
  }
}

// Members without life bits stay. Successors are collected first and attached after the walk, so
// they are not examined as members themselves.
void any_fix(world::World& w, ObjId gang, GangFixCounts& c) {
  std::vector<ObjId> successors;
  for (ObjId m : copy_of(w, gang, world::link_names::ANY)) {
    if (!life(w, m)) continue;
    auto s = state(w, m);
    if (s == 0) continue;
    ++c.any_dropped;
    unown(w, gang, world::link_names::ANY, m);
    if (s == 3)
      if (auto r = lookup_self(w, m); r && alive(w, *r)) successors.push_back(*r);
  }
  for (ObjId r : successors) {
    // Fetched anew for each successor because attach may have changed the list; this also keeps a
    // successor shared by two members from being attached twice.
    auto now = w.obj(gang).child_list(world::link_names::ANY);
    if (std::find(now.begin(), now.end(), r) != now.end()) continue;
    gangs::actions::attach(w, r, gang, world::link_names::ANY);
    ++c.any_attached;
  }
}

}  // namespace

// An object of another class returns zero counts untouched. Paths are only noted while they are
// checked and are removed together afterwards, since removing one inside the loop would shift the
// numbers still to come.
GangFixCounts gang_fix(world::World& w, ObjId gang) {
  GangFixCounts c;
  if (w.obj(gang).cls != Class::Gang) return c;
  const auto* record = w.obj(gang).data.get<Class::Gang>();
  auto paths = static_cast<std::uint32_t>(record ? record->paths.size() : 0);

  fix_refs_people::hoodbase_fix(w, gang, c.people);

  std::vector<std::uint32_t> noted;
  for (std::uint32_t k = 0; k < paths; ++k)
    if (path_fix(w, gang, k, c)) noted.push_back(k);
  if (!noted.empty()) {
    c.paths_removed = static_cast<std::uint32_t>(noted.size());
    remove_paths(w, gang, noted);
  }

  for (std::string_view name : {world::link_names::LIEUTENANTS_A, world::link_names::LIEUTENANTS_B, world::link_names::HOODS_A, world::link_names::HOODS_B, world::link_names::GANGSTERS})
    for (ObjId m : copy_of(w, gang, name)) fix_refs_people::slot54(w, m, c.people);
  staff_fix(w, gang, world::link_names::LAWYER, c);
  staff_fix(w, gang, world::link_names::ACCOUNTANT, c);

  auto tree = gang_tree_fix(w, gang);
  c.tree_repointed = tree[0];
  c.tree_cleared = tree[1];
  c.cases_closed = tree[2];

  any_fix(w, gang, c);
  return c;
}

// Settles the head, drops gone steps and then writes the head back. A path is kept only if it ends
// up with a living head: the old one, or the living successor of a replaced one.
bool path_fix(world::World& w, ObjId gang, std::uint32_t k, GangFixCounts& c) {
  auto is_head = [&](const Link& l) { return l.field == PATH_HEAD && l.at[0] == k; };
  auto is_step = [&](const Link& l) { return l.field == PATH_STEP && l.at[0] == k; };

  std::optional<ObjId> head;
  const auto& links = w.obj(gang).links;
  if (auto it = std::find_if(links.begin(), links.end(), is_head); it != links.end())
    if (auto h = it->target.to(); h && !w.is_dead(*h)) {
      if (alive(w, *h)) {
        head = *h;
      } else if (life(w, *h) == 3) {
        if (auto r = lookup_self(w, *h); r && alive(w, *r)) {
          head = *r;
          if (*r != *h) ++c.path_heads_moved;
        }
      }
    }

  // No successor takes over a step. A dead person's step goes, but a replaced person's goes only
  // if his game id has a live holder; otherwise it stays. Unresolved targets stay as well.
  auto gone_step = [&](const Link& l) {
    if (!is_step(l)) return false;
    auto t = l.target.to();
    if (!t) return false;
    if (w.is_dead(*t)) return true;
    auto s = life(w, *t);
    if (!s || *s == 0) return false;
    if (*s != 3) return true;
    return lookup_self(w, *t).has_value();
  };
  auto dropped = static_cast<std::uint32_t>(std::count_if(links.begin(), links.end(), gone_step));
  c.path_steps_dropped += dropped;
  auto& o = w.obj_mut(gang);
  std::erase_if(o.links, gone_step);
  // Closes the gaps in stored order: of steps 0, 1, 2 without the middle one, the last becomes 1.
  std::uint32_t pos = 0;
  for (auto& l : o.links)
    if (is_step(l)) l.at[1] = pos++;

  if (auto it = std::find_if(o.links.begin(), o.links.end(), is_head); it != o.links.end()) {
    // Without a living head the link is emptied, and the true returned below makes gang_fix remove
    // the whole path.
    it->target = head ? Ref(To{*head}) : Ref(Null{});
  }
  return !head;
}

// The first pass repairs tree links that name people; the second closes court-case links, which
// are still unresolved targets.
std::array<std::uint32_t, 3> gang_tree_fix(world::World& w, ObjId gang) {
  std::uint32_t repointed = 0, cleared = 0, closed = 0;
  // Walks by index and fetches the link afresh each round, as targets are replaced during the
  // walk; the number of links does not change.
  for (std::size_t p = 0; p < w.obj(gang).links.size(); ++p) {
    const Link& l = w.obj(gang).links[p];
    auto t = l.target.to();
    if (!t) continue;
    bool node8 = l.field == world::link_names::TREE_NODE_AT_8;
    bool follows = node8 || l.field == world::link_names::TREE_NODE_AT_10 || l.field == world::link_names::TREE_AT_4;
    if (!follows) continue;
    auto s = state(w, *t);
    // For a replaced person all three link names follow the holder of the game id, alive or not,
    // and are emptied if there is none; both outcomes count as repointed. For dead or removed
    // people only the TREE_NODE_AT_8 link is emptied, and the other two keep their target.
    if (s == 3) {
      auto r = lookup_self(w, *t);
      if (!(r && *r == *t)) ++repointed;
      w.obj_mut(gang).links[p].target = r ? Ref(To{*r}) : Ref(Null{});
    } else if (node8 && s != 0) {
      ++cleared;
      w.obj_mut(gang).links[p].target = Null{};
    }
  }

  std::vector<std::pair<std::uint32_t, std::size_t>> open;
  const auto& links = w.obj(gang).links;
  for (std::size_t p = 0; p < links.size(); ++p)
    if (links[p].field == CASE_LINK && links[p].target.unresolved()) open.emplace_back(links[p].at[0], p);
  // Ordered by tree entry and not by storage, because case_verdict may draw random numbers and the
  // order of the calls decides who gets which draw.
  std::sort(open.begin(), open.end());
  for (auto [e, p] : open) {
    // Looked up again each round, since case_verdict gets the world as mutable and may have
    // changed the links.
    const auto& now = w.obj(gang).links;
    auto it = std::find_if(now.begin(), now.end(), [&](const Link& l) { return l.field == CASE_LINK && l.at[0] == e; });
    if (it == now.end() || !it->target.unresolved()) continue;
    std::uint32_t event = it->target.unresolved()->id;
    auto& cases = w.game.chunk16.cases;
    auto found = std::find_if(cases.begin(), cases.end(),
                              [&](const auto& cs) { return static_cast<std::uint32_t>(cs.event) == event; });
    // A link whose event has no case stays as it is.
    if (found == cases.end()) continue;
    auto index = static_cast<std::size_t>(found - cases.begin());
    // A verdict of 3 closes the case without a call, and so without a draw. Otherwise case_verdict
    // decides, and a result of 2 leaves the link open. From here on the case is reached by index,
    // as the call could have made the iterator invalid.
    if (found->verdict != 3 && law::court_week::case_verdict(w, index) == 2) continue;
    w.game.chunk16.cases[index].b_4 = 0;
    w.obj_mut(gang).links[p].target = Null{};
    ++closed;
  }
  return {repointed, cleared, closed};
}

}  // namespace sim::lifecycle::fix_refs
