#pragma once
// A world holding a saved game's city and the objects of its lists that
// cost loader draws (junctions, gangs with their vehicles, the train, trams,
// trucks, cars and chunk 15's objects), in list order. Nested records that
// cost nothing are left out.
#include <utility>
#include <variant>

#include "formats/save/save.hpp"
#include "sim/world/world.hpp"

namespace save_world {

inline sim::world::World world_of_save(formats::save::Save& s) {
  namespace ch = formats::save::objects::chunks;
  using sim::world::object::make;
  using sim::world::object::ObjData;
  sim::world::World w;
  w.saved_layout = s.game.save_layout;
  w.game = std::move(s.game);
  auto& o = s.objects;
  for (auto& j : o.chunk5.junctions) w.objects.push(make(ObjData(j)));
  auto gang = [&](ch::ChunkGang& g) {
    w.objects.push(make(ObjData(g.gang)));
    for (auto& v : g.gang.vehicles) std::visit([&](auto& r) { w.objects.push(make(ObjData(*r))); }, v.v);
  };
  gang(o.chunk6.gang);
  gang(o.gang7);
  if (o.gang8) gang(*o.gang8);
  if (o.chunk9.gang) gang(*o.chunk9.gang);
  for (auto& g : o.fan_gangs) gang(g);
  w.objects.push(make(ObjData(o.chunk14.train)));
  for (auto& t : o.chunk14.trams) w.objects.push(make(ObjData(t)));
  for (auto& t : o.chunk14.trucks) w.objects.push(make(ObjData(t)));
  for (auto& c : o.chunk14.cars) w.objects.push(make(ObjData(c)));
  for (auto& e : o.chunk15.objects) std::visit([&](auto& r) { w.objects.push(make(ObjData(*r))); }, e.v);
  return w;
}

}  // namespace save_world
