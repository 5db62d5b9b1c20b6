#pragma once
// The first books of a new city's gangs: closed books, paid hoods, settled
// attitudes, power shares and business tally, and the gangs' best figures.
#include <cstdint>
#include <span>

#include "formats/save/economy.hpp"
#include "sim/city_gen/new_city/people.hpp"
#include "sim/city_gen/new_city/start.hpp"
#include "sim/city_gen/week_tail.hpp"

namespace sim::world {
struct World;
}

namespace sim::city_gen::new_city::first_books {

// The allowance flag of the opponents choice: 0 for 0, 2 for 2, else 1.
constexpr std::uint8_t allowance_flag(std::uint8_t opponents) { return opponents == 0 ? 0 : opponents == 2 ? 2 : 1; }

// The four passes over the gang slots; `members` must hold an entry per
// start (else an internal fault). No draws.
void close_first_books(world::World& w, std::span<const start::GangStart> starts,
                       std::span<const people::GangMembers> members, const week_tail::BlockWeek& block_week,
                       const formats::save::economy::Economy& economy, std::int32_t start_cash,
                       std::uint8_t opponents);

}  // namespace sim::city_gen::new_city::first_books
