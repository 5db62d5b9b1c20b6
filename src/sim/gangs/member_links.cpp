/*
 * Repairs the links by which a gang's people point back to their gang and lieutenant, and retires
 * the inactive ones. gang_fix_member_links walks the gang's lists; lieutenants goes down through
 * each lieutenant's hoods and squads, and member handles a single person. People are dealt with
 * before the leader above them, and a leader's people are released before he is retired. The lists
 * are copied before each walk, and all steps add to one RepairCounts.
 */
#include "sim/gangs/member_links.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "sim/gangs/actions.hpp"
#include "sim/gangs/roster.hpp"
#include "sim/law/patrol/officer/links.hpp"
#include "sim/world/world.hpp"
#include "sim/world/person_links.hpp"

namespace sim::gangs::member_links {

namespace {

constexpr std::array<std::uint32_t, 3> ORIGIN{0, 0, 0};

// The range test comes first, so is_dead is not asked about an id beyond the object table.
bool usable(const world::World& w, ObjId id) { return id < w.objects.size() && !w.is_dead(id); }

bool inactive(const world::World& w, ObjId id) {
  // The low three bits decide: a value of 8 counts as active, 10 as inactive. An object without a
  // life state counts as active.
  const auto life = w.obj(id).data.life_state();
  return life && (*life & 7) != 0;
}

// Whether the first link of the name at places (0, 0, 0) targets `to`.
bool correct(const world::World& w, ObjId id, std::string_view name, ObjId to) {
  const auto& links = w.obj(id).links;
  auto it = std::find_if(links.begin(), links.end(), [&](const auto& l) { return l.field == name && l.at == ORIGIN; });
  // A right link behind a wrong first one does not help: the answer is still no, as it is when the
  // link is missing.
  return it != links.end() && it->target.to() == std::optional<ObjId>(to);
}

// The list as it stands, without removed objects: the repairs change the lists.
std::vector<ObjId> copy_of(const world::World& w, ObjId owner, std::string_view list) {
  std::vector<ObjId> out;
  for (ObjId id : w.obj(owner).child_list(list))
    if (usable(w, id)) out.push_back(id);
  return out;
}

void set_if_wrong(world::World& w, ObjId id, std::string_view name, ObjId to, std::uint32_t& count) {
  if (correct(w, id, name, to)) return;
  law::patrol::officer::set_link(w, id, name, to);
  ++count;
}

}  // namespace

void member(world::World& w, ObjId g, bool flag, ObjId lt, ObjId id, RepairCounts& n) {
  // Tested again although the copied lists were filtered, since retiring one person may have
  // removed another one later in the same copy.
  if (!usable(w, id)) return;
  if (flag) set_if_wrong(w, id, world::person_links::LIEUTENANT, lt, n.lieutenant_links);
  set_if_wrong(w, id, world::person_links::GANG, g, n.gang_links);
  if (inactive(w, id)) {
    actions::retire(w, id);
    ++n.retired;
  }
}

void lieutenants(world::World& w, ObjId g, std::string_view list, bool flag, RepairCounts& n) {
  for (ObjId lt : copy_of(w, g, list)) {
    for (std::string_view people : {world::link_names::HOODS, world::link_names::HOODS_A})
      for (ObjId id : copy_of(w, lt, people)) member(w, g, flag, lt, id, n);
    for (ObjId s : copy_of(w, lt, world::link_names::TYPE1C)) {
      for (ObjId id : copy_of(w, s, world::link_names::HOODS)) member(w, g, flag, lt, id, n);
      if (flag) set_if_wrong(w, s, world::person_links::LIEUTENANT, lt, n.lieutenant_links);
      set_if_wrong(w, s, world::person_links::GANG, g, n.gang_links);
      if (inactive(w, s)) {
        // The hoods go back to the pool before their leader is retired, while he can still be used
        // to find them.
        roster::gangster_hoods_to_pool(w, g, s);
        actions::retire(w, s);
        ++n.retired;
        ++n.released;
      }
    }
    set_if_wrong(w, lt, world::person_links::GANG, g, n.gang_links);
    if (inactive(w, lt)) {
      roster::release_squad(w, g, lt);
      actions::retire(w, lt);
      ++n.retired;
      ++n.released;
    }
  }
}

RepairCounts gang_fix_member_links(world::World& w, ObjId g) {
  RepairCounts n;
  // Under the second list the flag is false, so those people have their gang link checked but not
  // their lieutenant link.
  lieutenants(w, g, world::link_names::LIEUTENANTS_A, true, n);
  lieutenants(w, g, world::link_names::LIEUTENANTS_B, false, n);
  // With the flag false, the 0 passed as lieutenant is not read.
  for (std::string_view list : {world::link_names::HOODS_B, world::link_names::GANGSTERS})
    for (ObjId id : copy_of(w, g, list)) member(w, g, false, 0, id, n);
  // Objects in this list are retired when inactive, but their links are not checked.
  for (ObjId id : copy_of(w, g, world::link_names::ANY))
    if (inactive(w, id)) {
      actions::retire(w, id);
      ++n.retired;
    }
  // Copied after the releases above, so the walk sees the list as they left it.
  for (ObjId id : copy_of(w, g, world::link_names::HOODS_A)) member(w, g, false, 0, id, n);
  return n;
}

}  // namespace sim::gangs::member_links
