#pragma once
// The ticks of gang people and the making of fresh orders.
#include <cstdint>

namespace sim::world {
struct World;
}

namespace sim::tick::people {

struct PeopleRun;
struct Person;

// The base of every gang person: territory bookkeeping, then a vehicle or
// civilian tick.
void hoodbase_tick(Person& p, world::World& w, PeopleRun& run);
// A member of a squad on an order.
void gangster_tick(Person& p, world::World& w, PeopleRun& run);

// The number of a fresh order: the run's route counter, which moves on by one.
std::uint16_t new_order(PeopleRun& run);

}  // namespace sim::tick::people
