#pragma once
// The accountants' order loop.
namespace sim::world {
struct World;
}
namespace sim::tick::people {
struct Person;
struct PeopleRun;
}  // namespace sim::tick::people

namespace sim::tick::accountant_orders {

void tick(people::Person& p, world::World& w, people::PeopleRun& run);

}  // namespace sim::tick::accountant_orders
