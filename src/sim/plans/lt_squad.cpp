/*
 * Gives a squad member his weekly step, by way of his gang link or the step for people without a
 * gang, and tells whether the squad list and his owner entry disagree.
 */
#include "sim/plans/lt_squad.hpp"

#include <algorithm>
#include <span>
#include <string_view>

#include "sim/world/world.hpp"
#include "sim/world/person_links.hpp"

namespace sim::plans::lt_squad {

namespace {

constexpr std::string_view SQUAD = world::link_names::HOODS_A;

bool holds(std::span<const ObjId> ids, ObjId x) { return std::find(ids.begin(), ids.end(), x) != ids.end(); }

}  // namespace

void entry_week(world::World& w, ObjId lieutenant, ObjId member, gangs::takings::MemberWeekRecord& record) {
  if (const auto gang = world::person_links::gang_link(w.obj(member)); gang && gang->to()) {
    gangs::takings::member_week(w, member, record);
    return;
  }
  if (!w.assets) return;
  gangs::takings::no_gang_week(w, member);
  // Someone left without an owner gets an entry naming the lieutenant; the squad list itself is
  // not touched here.
  if (!w.obj(member).owner) w.obj_mut(member).owner = world::object::Owner{lieutenant, SQUAD};
}

bool kept(const world::object_store::ObjectStore& objects, ObjId lieutenant, ObjId member) {
  if (!holds(objects[lieutenant].child_list(SQUAD), member)) return false;
  // An absent owner counts as another entry too.
  const auto& owner = objects[member].owner;
  return !owner || owner->id != lieutenant || owner->field != SQUAD;
}

}  // namespace sim::plans::lt_squad
