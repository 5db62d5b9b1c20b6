// The object lifecycle of the world: adding, changing and removing objects,
// the world lists and the gang-slot queries.
#include <algorithm>

#include "base/fatal.hpp"
#include "base/text.hpp"
#include "sim/world/edit.hpp"
#include "sim/world/id_search.hpp"
#include "sim/world/world.hpp"

namespace sim::world {

using object::Class;
using object::ObjId;

namespace {

constexpr std::string_view VEHICLE_LIST = link_names::VEHICLE;

[[noreturn]] void out_of_range(std::size_t id, std::size_t count) {
  base::fatal(base::cat("object ", id, " out of range (", count, ")"));
}

std::vector<ObjId>& row_of(GameLists& lists, std::uint8_t row) {
  // A row number of 16 or more stops the program, so the callers below can use the returned list
  // unchecked.
  if (row >= LIST_ROWS) base::fatal(base::cat("world list ", row, " out of range (", LIST_ROWS, ")"));
  return lists.rows[row];
}

}  // namespace

namespace edit {

// Moves the ids out of the first vehicle list and leaves that list in place, empty, so a second
// call for the same object returns nothing.
std::vector<ObjId> dtor_vehicle_children(object::Object& o) {
  if (o.cls != Class::PoliceSquad && o.cls != Class::FbiLeader) return {};
  for (auto& c : o.children)
    if (c.field == VEHICLE_LIST) return std::exchange(c.ids, {});
  return {};
}

// Which of the two link fields is cleared depends on `has_owner` alone. Every link under that
// field goes, and the field's name is returned even when there was none.
std::string_view clear_crime_event_investigator(bool has_owner, object::Object& o) {
  std::string_view field = has_owner ? link_names::AT_BC : link_names::AT_C0;
  std::erase_if(o.links, [&](const object::Link& l) { return l.field == field; });
  return field;
}

}  // namespace edit

void World::obj_out_of_range(ObjId id) const { out_of_range(id, objects.size()); }

object::Object& World::obj_mut(ObjId id) {
  // The mark is set before the reference is handed out, because later writes through it cannot be
  // seen here. With `all_dirty` set, the next full sync visits every object anyway.
  if (!tile_people.sync.all_dirty) tile_people.sync.marked.set(id);
  return objects.at_mut(id);
}

ObjId World::add_object(Class cls, object::ObjData data, std::optional<object::Owner> owner) {
  // The new id is the store's size before the push, so nothing else may be pushed in between. The
  // game id is read before `data` is moved away.
  auto id = static_cast<ObjId>(objects.size());
  auto gid = data.game_id();
  object::Object o;
  o.cls = cls;
  o.game_id = gid;
  o.owner = owner;
  o.data = std::move(data);
  objects.push(std::move(o));
  tile_people.mark(id);
  if (owner) {
    // The owner is written through the store directly, so gaining a child does not mark it for the
    // tile sync. A missing list for the field is created with this one id.
    auto& holder = objects.at_mut(owner->id);
    auto it = std::find_if(holder.children.begin(), holder.children.end(),
                           [&](const object::ChildList& c) { return c.field == owner->field; });
    if (it != holder.children.end())
      it->ids.push_back(id);
    else
      holder.children.push_back(object::ChildList{owner->field, {id}});
  }
  if (gid) index.by_id.insert(*gid, id);
  index.dirty = true;
  return id;
}

std::vector<ObjId> World::live(std::span<const ObjId> ids) const {
  std::vector<ObjId> out;
  for (ObjId id : ids)
    if (!is_dead(id)) out.push_back(id);
  return out;
}

bool World::list_add_unique(std::uint8_t row, ObjId id) {
  // The index is marked dirty even when the id turns out to be listed already.
  index.dirty = true;
  auto& list = row_of(lists, row);
  if (id_search::find(list, id) != list.size()) return false;
  list.push_back(id);
  return true;
}

bool World::list_remove(std::uint8_t row, ObjId id) {
  index.dirty = true;
  auto& list = row_of(lists, row);
  const std::size_t at = id_search::find(list, id);
  if (at == list.size()) return false;
  // Erasing in place keeps the remaining ids in their order.
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
  return true;
}

}  // namespace sim::world
