#pragma once
// The accountants' order loop.
namespace sim::world {
struct World;
}
namespace sim::world {
struct Person;
}

namespace sim::people {
struct PeopleRun;
}  // namespace sim::people

namespace sim::orders::accountant_orders {

void tick(world::Person& p, world::World& w, people::PeopleRun& run);

}  // namespace sim::orders::accountant_orders
