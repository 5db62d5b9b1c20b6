#pragma once
// Hand-built worlds for the save-out's tests: objects added one by one with
// their child lists and links.
#include <algorithm>
#include <string_view>
#include <vector>

#include "sim/world/world.hpp"
#include "sim/world/world_fx.hpp"

namespace save_fx {

using namespace sim::world::object;
using sim::world::World;

// Objects collected in slot order, then made into a world.
struct Maker {
  std::vector<Object> objects;

  ObjId add(Object o) {
    objects.push_back(std::move(o));
    return static_cast<ObjId>(objects.size() - 1);
  }
  ObjId add(Class c, std::uint32_t gid = 0) { return add(world_fx::obj(c, gid)); }
  Object& at(ObjId id) { return objects[id]; }
  // A child under the owner's list of that name (a new list when `fresh`).
  ObjId kid(ObjId owner, std::string_view list, Object o, bool fresh = false) {
    ObjId id = add(std::move(o));
    objects[id].owner = Owner{owner, list};
    auto& kids = objects[owner].children;
    auto it = std::find_if(kids.begin(), kids.end(), [&](const ChildList& c) { return c.field == list; });
    if (fresh || it == kids.end())
      kids.push_back(ChildList{list, {id}});
    else
      it->ids.push_back(id);
    return id;
  }
  ObjId kid(ObjId owner, std::string_view list, Class c, std::uint32_t gid = 0) {
    return kid(owner, list, world_fx::obj(c, gid));
  }
  void link(ObjId id, std::string_view field, Ref target, std::array<std::uint32_t, 3> at = {0, 0, 0}) {
    objects[id].links.push_back(world_fx::link(field, target, at));
  }
};

// A world of the train and `gangs` gang slots (game ids 100, 101, ...), the
// rest added by `more` before the world is made.
template <class F>
World two_gangs(F more, std::size_t gangs = 2) {
  Maker m;
  ObjId train = m.add(Class::Train, 0x5000);
  std::vector<ObjId> ids;
  for (std::size_t g = 0; g < gangs; ++g) ids.push_back(m.add(Class::Gang, 100 + static_cast<std::uint32_t>(g)));
  more(m);
  World w = world_fx::world_of(std::move(m.objects));
  w.lists.train = train;
  for (ObjId g : ids) {
    sim::world::GangSlot s;
    s.gang = g;
    s.stats.assign(26, 0);
    w.gang_slots.push_back(std::move(s));
  }
  w.saved_layout = true;
  return w;
}
inline World two_gangs() {
  return two_gangs([](Maker&) {});
}

}  // namespace save_fx
