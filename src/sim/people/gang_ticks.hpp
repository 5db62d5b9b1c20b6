#pragma once
// The ticks of gang people and the making of fresh orders.
#include <cstddef>
#include <cstdint>

#include "formats/save/objects/field_types.hpp"
#include "sim/people/people_run.hpp"

namespace sim::world {
struct World;
}

namespace sim::world {
struct Person;
}

namespace sim::people {

struct PeopleRun;

// The base of every gang person: territory bookkeeping, then a vehicle or
// civilian tick.
void hoodbase_tick(world::Person& p, world::World& w, PeopleRun& run);
// A member of a squad on an order: its squad, its street markers and its
// order steps, then the gang member's goal steps.
void gangster_tick(world::Person& p, world::World& w, PeopleRun& run);

inline constexpr const char* NOTE_NO_GANGSTER = "Hood_tick: enemy found without a gangster +0xBC (the original crashes)";

// The gang slots the gang people's rules walk: the slot count (at most 8),
// raised to 4 unless it is 2 or 3.
std::size_t gang_slot_width(const world::World& w);
// Whether the territory grid (one bit per block, row-major, most
// significant bit first) has the block's bit set.
bool in_territory(const formats::save::objects::BitGrid& grid, std::int32_t x, std::int32_t y);

// The number of a fresh order: the run's route counter, which moves on by one.
std::uint16_t new_order(PeopleRun& run);

}  // namespace sim::people
