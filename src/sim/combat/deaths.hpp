#pragma once
// The deaths the dying person's step hands on: an officer, a gang's staff,
// a lieutenant and a gangster. Its tests swap an entry with base::TableSwap.
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
struct Person;
}  // namespace sim::world
namespace sim::people {
struct PeopleRun;
}

namespace sim::combat {

struct Deaths {
  void (*officer_die)(world::World&, people::PeopleRun&, world::object::ObjId);
  void (*staff_die)(world::World&, people::PeopleRun&, world::object::ObjId);
  void (*lt_die)(world::Person&, world::World&, people::PeopleRun&);
  void (*gangster_die)(world::Person&, world::World&, people::PeopleRun&);

  static Deaths standard();
};

}  // namespace sim::combat
