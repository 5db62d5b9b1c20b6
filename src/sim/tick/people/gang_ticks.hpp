#pragma once
// The ticks of gang people and the making of fresh orders.
#include <cstdint>

namespace sim::tick::people {

struct PeopleRun;

// The number of a fresh order: the run's route counter, which moves on by one.
std::uint16_t new_order(PeopleRun& run);

}  // namespace sim::tick::people
