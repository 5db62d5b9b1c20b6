#pragma once
// The deaths of the police chief and the FBI head: their replacements.
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::law::chief_die {

void police_chief_die(world::World& world, world::object::ObjId person);
void fbi_head_die(world::World& world, world::object::ObjId person);

// The deaths of the police chief and the FBI head as the dying person's
// step hands them on; its tests swap an entry with base::TableSwap.
struct HeadDeaths {
  void (*police_chief_die)(world::World&, world::object::ObjId);
  void (*fbi_head_die)(world::World&, world::object::ObjId);

  static HeadDeaths standard() { return {&chief_die::police_chief_die, &chief_die::fbi_head_die}; }
};

}  // namespace sim::law::chief_die
