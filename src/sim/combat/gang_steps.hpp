#pragma once
// The combat steps of a gang member's tick: close combat of a hood and of a
// gangster, and a street squad without an order or done with one. The gang
// ticks' tests swap an entry with base::TableSwap.
namespace sim::world {
struct World;
struct Person;
}  // namespace sim::world
namespace sim::people {
struct PeopleRun;
}

namespace sim::combat {

struct GangSteps {
  void (*hood_phase7)(world::Person&, world::World&, people::PeopleRun&);
  void (*gangster_phase7)(world::Person&, world::World&, people::PeopleRun&);
  void (*street_no_order)(world::Person&, world::World&, people::PeopleRun&);
  bool (*street_done_with_order)(world::Person&, world::World&, people::PeopleRun&);

  static GangSteps standard();
};

}  // namespace sim::combat
