#pragma once
// Small hand-built objects and worlds for the world model's tests.
#include <cstdint>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

#include "sim/world/object.hpp"
#include "sim/world/world.hpp"

// Readable failure messages.
namespace sim::world::object {
inline void PrintTo(const Ref& r, std::ostream* os) { *os << debug(r); }
inline void PrintTo(const Link& l, std::ostream* os) { *os << debug(l); }
inline void PrintTo(const Object& o, std::ostream* os) { *os << debug(o); }
}  // namespace sim::world::object

namespace world_fx {

using namespace sim::world::object;

// A default record of the class.
inline ObjData blank(Class c) {
  return [&]<std::size_t... I>(std::index_sequence<I...>) {
    ObjData d;
    ((static_cast<std::size_t>(c) == I ? (void)(d.variant().template emplace<I>()) : (void)0), ...);
    return d;
  }(std::make_index_sequence<CLASS_COUNT>{});
}

// An object of the class whose record carries the game id, where it has one.
inline Object obj(Class c, std::uint32_t gid = 0) {
  ObjData d = blank(c);
  if (auto* a = d.actor()) a->game_id = gid;
  if (auto* v = d.vehicle()) v->course[7] = gid;
  if (auto* e = d.get<Class::CrimeEvent>()) e->event_id = gid;
  return make(std::move(d));
}

inline Link link(std::string_view field, Ref target, std::array<std::uint32_t, 3> at = {0, 0, 0}) {
  return Link{field, at, target};
}

// A world holding the given objects.
inline sim::world::World world_of(std::vector<Object> objects) {
  sim::world::World w;
  w.objects = sim::world::object_store::ObjectStore(std::move(objects));
  return w;
}

// A person of class c at tile (x, y), offsets 48, 48, with a route whose head
// holds route number 7; its id is 100 + x.
inline Object person(Class c, std::int16_t x, std::int16_t y) {
  Object o = obj(c, 100 + static_cast<std::uint32_t>(x));
  auto* civ = o.data.civilian();
  civ->base.base.base.pos = {x, y, 48, 48};
  civ->base.route.emplace().head.order_id = 7;
  return o;
}

}  // namespace world_fx
