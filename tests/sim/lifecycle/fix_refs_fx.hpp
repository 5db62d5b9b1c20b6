#pragma once
// Small worlds of people for the tests of the reference repair and the
// weekly upkeep: objects are added in order and named by their slot.
#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sim/world/world.hpp"
#include "sim/world/world_fx.hpp"

namespace fix_fx {

using namespace sim::world::object;
using sim::world::World;

// An object of the class with a game id and a life byte.
inline Object person(Class c, std::uint32_t gid, std::uint8_t life = 0) {
  Object o = world_fx::obj(c, gid);
  if (auto* a = o.data.actor()) a->bits_24b = life;
  return o;
}

// Slot 0 holds a plain object: the world's train, which the identifier
// search always looks at.
struct Builder {
  std::vector<Object> objects = {world_fx::obj(Class::Plain)};
  // The objects the identifier search finds (world list 15); by default
  // every object whose life byte is 0, so that a replaced person's game id
  // leads to its successor.
  std::optional<std::vector<ObjId>> searched;

  ObjId add(Object o) {
    objects.push_back(std::move(o));
    return static_cast<ObjId>(objects.size() - 1);
  }
  ObjId add(Class c, std::uint32_t gid = 0, std::uint8_t life = 0) { return add(person(c, gid, life)); }
  Object& operator[](ObjId id) { return objects[id]; }

  // Puts `member` into the owner's list `name` and records the owner.
  void own(ObjId owner, std::string_view name, ObjId member) {
    auto& o = objects[owner];
    auto it = std::find_if(o.children.begin(), o.children.end(), [&](const ChildList& l) { return l.field == name; });
    if (it == o.children.end()) {
      o.children.push_back(ChildList{name, {}});
      it = o.children.end() - 1;
    }
    it->ids.push_back(member);
    objects[member].owner = Owner{owner, name};
  }
  void link(ObjId from, std::string_view field, Ref to, std::array<std::uint32_t, 3> at = {0, 0, 0}) {
    objects[from].links.push_back(Link{field, at, to});
  }

  // The world, its index built; `removed` slots are marked removed.
  World world(std::initializer_list<ObjId> removed = {}) const {
    World w = world_fx::world_of(objects);
    for (ObjId r : removed) w.dead.insert(r);
    if (searched) {
      w.lists.rows[15] = *searched;
    } else {
      for (std::size_t i = 0; i < objects.size(); ++i)
        if (objects[i].data.life_state().value_or(0) == 0) w.lists.rows[15].push_back(static_cast<ObjId>(i));
    }
    w.reindex();
    return w;
  }
};

// The object's links of that name as (place, target) in link order.
inline std::vector<std::pair<std::array<std::uint32_t, 3>, Ref>> named(const World& w, ObjId id,
                                                                       std::string_view name) {
  std::vector<std::pair<std::array<std::uint32_t, 3>, Ref>> out;
  for (const auto& l : w.obj(id).links)
    if (l.field == name) out.emplace_back(l.at, l.target);
  return out;
}

// The resolved targets of the object's links of that name, in link order.
inline std::vector<ObjId> targets(const World& w, ObjId id, std::string_view name) {
  std::vector<ObjId> out;
  for (const auto& l : w.obj(id).links)
    if (l.field == name)
      if (auto t = l.target.to()) out.push_back(*t);
  return out;
}

inline std::vector<ObjId> list(const World& w, ObjId id, std::string_view name) {
  auto l = w.obj(id).child_list(name);
  return {l.begin(), l.end()};
}

using At = std::array<std::uint32_t, 3>;
using Entry = std::pair<At, Ref>;

}  // namespace fix_fx
