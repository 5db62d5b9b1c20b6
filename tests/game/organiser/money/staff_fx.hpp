#pragma once
// A world with the player's gang, to which a test adds staff and members.
#include <string_view>
#include <utility>

#include "formats/save/objects/person_people.hpp"
#include "game/views/plan/plan_fx.hpp"
#include "sim/world/world.hpp"

namespace staff_fx {

using plan_fx::Class;
using plan_fx::ObjId;

struct World {
  sim::world::World w;
  ObjId gang = plan_fx::add_gang(w, 0);

  World() = default;
  explicit World(sim::world::World world) : w(std::move(world)) {}
  // A person of class `c` in the gang's list `field`, at (3, 4).
  ObjId add(Class c, std::string_view field) { return plan_fx::member(w, c, gang, field, 3, 4); }
  formats::save::objects::person::HoodBase& hood(ObjId id) {
    return *w.obj_mut(id).data.part<formats::save::objects::person::HoodBase>();
  }
};

}  // namespace staff_fx
