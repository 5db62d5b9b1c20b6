#pragma once
// Small hand-made plan worlds: a few blocks of ground, gangs in their slots.
#include <cstdint>

#include "sim/week/access.hpp"
#include "sim/world/world.hpp"
#include "support/street_world.hpp"
#include "sim/world/world_fx.hpp"

namespace plan_fx {

using sim::world::object::Class;
using sim::world::object::ObjId;

// A gang object in the next gang slot, its record's slot number `number`.
inline ObjId add_gang(sim::world::World& w, std::uint8_t number) {
  const ObjId g = w.add_object(Class::Gang, world_fx::obj(Class::Gang, 500 + number).data);
  sim::world::GangSlot slot;
  slot.gang = g;
  w.gang_slots.push_back(slot);
  sim::week::gang_data_mut(w, static_cast<std::uint32_t>(w.gang_slots.size() - 1)).gang_index = number;
  return g;
}

// A person of class c at tile (x, y) owned by `owner` through `field`.
inline ObjId member(sim::world::World& w, Class c, ObjId owner, std::string_view field, std::int16_t x,
                    std::int16_t y, std::uint8_t sx = 48, std::uint8_t sy = 48) {
  auto o = world_fx::obj(c, 1000 + static_cast<std::uint32_t>(w.objects.size()));
  if (auto* e = o.data.entity()) e->pos = formats::save::objects::Pos{x, y, sx, sy};
  return w.add_object(c, std::move(o.data), sim::world::object::Owner{owner, field});
}

}  // namespace plan_fx
