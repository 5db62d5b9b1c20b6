/*
 * Moves members between the named child lists of their owners and filters links by field name,
 * with attach keeping an owner's list and the member's owner record in agreement.
 */
#include "sim/actions.hpp"

#include <algorithm>

#include "base/fatal.hpp"
#include "sim/world/world.hpp"

namespace sim::actions {

using world::object::ChildList;
using world::object::ObjId;

namespace {

ChildList* first_list(world::object::Object& o, std::string_view name) {
  auto it = std::find_if(o.children.begin(), o.children.end(), [&](const ChildList& c) { return c.field == name; });
  return it == o.children.end() ? nullptr : &*it;
}

}  // namespace

void attach(world::World& w, ObjId member, ObjId owner, std::string_view list) {
  // Leaving the old list comes first, so re-attaching to the same list moves the member to its
  // end.
  if (auto old = w.obj(member).owner)
    if (auto* from = first_list(w.obj_mut(old->id), old->field)) std::erase(from->ids, member);
  auto& holder = w.obj_mut(owner);
  auto* to = first_list(holder, list);
  // The pointer is taken after push_back, which may move the existing lists in memory.
  if (!to) {
    holder.children.push_back(ChildList{list, {}});
    to = &holder.children.back();
  }
  if (std::find(to->ids.begin(), to->ids.end(), member) == to->ids.end()) to->ids.push_back(member);
  w.obj_mut(member).owner = world::object::Owner{owner, list};
}

// Removes all links whose field is among the names, including repeated ones, and keeps the order
// of the rest.
void clear_links(std::vector<world::object::Link>& links, std::initializer_list<std::string_view> names) {
  std::erase_if(links, [&](const world::object::Link& l) {
    return std::find(names.begin(), names.end(), l.field) != names.end();
  });
}

void detach(world::World&, ObjId) { base::not_built("sim::actions::detach"); }

std::uint32_t gang_index(const world::World&, ObjId) { base::not_built("sim::actions::gang_index"); }

void retire(world::World&, ObjId) { base::not_built("sim::actions::retire"); }

}  // namespace sim::actions
