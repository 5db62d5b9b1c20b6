#pragma once
// The accountants' order loop.
namespace sim::world {
struct World;
}
namespace sim::people {
struct Person;
struct PeopleRun;
}  // namespace sim::people

namespace sim::orders::accountant_orders {

void tick(people::Person& p, world::World& w, people::PeopleRun& run);

}  // namespace sim::orders::accountant_orders
