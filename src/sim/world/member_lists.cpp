/*
 * Keeps an object's child lists and its members' owner fields in step, so that a move changes both
 * ends. Attaching runs through detaching, which clears the old links and marks the world's index
 * dirty before new ones are made.
 */
#include "sim/world/member_lists.hpp"

#include <algorithm>

#include "sim/world/id_search.hpp"
#include "sim/world/world.hpp"

namespace sim::world::member_lists {

using object::ChildList;
using object::ObjId;

ChildList* first_list(object::Object& o, std::string_view name) {
  auto it = std::find_if(o.children.begin(), o.children.end(), [&](const ChildList& c) { return c.field == name; });
  return it == o.children.end() ? nullptr : &*it;
}

void detach(World& w, ObjId member) {
  if (auto old = w.obj(member).owner)
    if (auto* from = first_list(w.obj_mut(old->id), old->field)) id_search::erase(from->ids, member);
  // Tested first, so that an ownerless member is not opened for change just to clear nothing.
  if (w.obj(member).owner) w.obj_mut(member).owner.reset();
  for (std::uint8_t row : {5, 6, 4}) w.list_remove(row, member);
  w.index.dirty = true;
}

void attach(World& w, ObjId member, ObjId owner, std::string_view list) {
  detach(w, member);
  auto& holder = w.obj_mut(owner);
  auto* to = first_list(holder, list);
  if (!to) {
    holder.children.push_back(ChildList{list, {}});
    to = &holder.children.back();
  }
  if (std::find(to->ids.begin(), to->ids.end(), member) == to->ids.end()) to->ids.push_back(member);
  // The view is stored, not its text, so the list name must outlive the object.
  w.obj_mut(member).owner = object::Owner{owner, list};
}

}  // namespace sim::world::member_lists
