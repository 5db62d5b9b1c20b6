#pragma once
// The ticks of squads, lieutenants and gangs: each steps its members in
// list order.
namespace sim::world {
struct World;
}

namespace sim::tick::people {

struct Person;
struct PeopleRun;

// A lieutenant steps the hoods of its slots that have no gangster.
void lieutenant_tick(Person& p, world::World& w, PeopleRun& run);

}  // namespace sim::tick::people
