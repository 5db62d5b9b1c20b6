#pragma once
// The tail of a new city's first week: the gangs' takings and block weeks,
// the start cars, the business capacities and the first books.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "formats/save/economy.hpp"
#include "sim/world/object.hpp"

#include "sim/gangs/books.hpp"

namespace sim::core::rng {
struct GameRng;
}

namespace sim::world {
struct World;
}

namespace sim::city_gen::week_tail {

// A gang slot's first gangster (the first of its gang's "t1c" list), his
// takings and the gang's illegal income; none and 0 for a slot beyond the
// gang slots.
struct GangTakings {
  std::optional<world::object::ObjId> first_gangster;
  std::int32_t takings = 0;
  std::int32_t illegal = 0;
  bool operator==(const GangTakings&) const = default;
};
GangTakings gang_takings(const world::World& w, std::size_t slot);

struct BlockWeek {
  // Per gang slot: the change of (first gangster's takings, illegal income).
  std::vector<std::pair<std::int32_t, std::int32_t>> takings;
  std::vector<std::optional<world::object::ObjId>> first_gangsters;  // taken before
  // Counters 0, 1, 4, 5, 8 and 9 of the block weeks, summed; the rest 0.
  std::array<std::int32_t, 24> counters{};
  bool rng_moved = false;
  bool operator==(const BlockWeek&) const = default;
};
// The week of every city block run against a copy of `economy`; the
// world's own economy is put back afterwards.
BlockWeek block_weeks(world::World& w, const formats::save::economy::Economy& economy);

// A start car for `owner` at the packed position (tile x in bits 0 to 15,
// y in 16 to 31, sub-tile offsets in 32 to 47). Without any car in the
// world it is made on a copy holding the prototype car, and only the car,
// the generator word and the id counters come back.
std::optional<world::object::ObjId> new_start_car(world::World& w, const world::object::ObjData& prototype,
                                                   world::object::ObjId owner, std::uint64_t packed);
struct StartCar {
  bool made = false;
  world::object::ObjId car = 0;
  std::uint8_t value = 0;  // bits 1 to 4 of the car's `flags`
  bool operator==(const StartCar&) const = default;
};
// The start car at tile (x, y), the middle of the tile.
StartCar gang_start_car(world::World& w, const world::object::ObjData& prototype, world::object::ObjId owner,
                        std::int32_t x, std::int32_t y);
// The weekly placement of each start car in order: (cars, failed weeks).
std::pair<std::uint32_t, std::uint32_t> gang_start_car_weeks(world::World& w,
                                                             std::span<const world::object::ObjId> cars);

// One draw per index of the legal business kinds 0, 1, 3 and 7 (also past
// the records): each capacity scaled by 90 to 110 percent, held between its
// lower and upper bound.
void capacity_shake(world::World& w);

// A gang's first books: the wage bill paid whole, or half, or nothing, from
// other + legal + illegal; closed without campaign, bribes or accountant,
// the allowance at four fifths when the flag is set.
::sim::gangs::books::Settlement start_books(std::int32_t other, std::int32_t legal, std::int32_t illegal,
                                     std::int32_t wage_bill, std::uint8_t allowance);
std::int32_t start_allowance(std::int32_t other, std::int32_t legal, std::int32_t illegal, std::int32_t wage_bill,
                             std::uint8_t allowance);

// What legal business `index` takes in a week for gang slot `slot` on a tile
// without bonuses (its district in the high four bits of `row_a`, the tile's
// level factor `level`), and the weekly cost of the gang's headquarters
// (district in `row_b`), which is 0 with 10 or fewer illegal records.
struct HqTakings {
  std::int16_t takings = 0;
  std::int16_t hq_cost = 0;
  bool operator==(const HqTakings&) const = default;
};
HqTakings hq_takings(const formats::save::economy::Economy& e, std::size_t slot, std::uint8_t index,
                     std::uint8_t level, std::uint8_t row_a, std::uint8_t row_b);

}  // namespace sim::city_gen::week_tail
