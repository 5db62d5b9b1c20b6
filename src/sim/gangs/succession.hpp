#pragma once
// Succession of gang leaders, and the random-pivot list sort it shares with
// the other passes that order lists the played game's way.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "sim/core/rand_sort.hpp"
#include "sim/gangs/books.hpp"
#include "sim/gangs/breakaway.hpp"

namespace formats::save::city {
class Blocks;
}

namespace sim::gangs::succession {

// Where an element goes against the pivot.
enum class Rank : std::uint8_t { Before, With, After };

template <class T>
struct Parts {
  std::vector<T> before, after, with;
};

namespace detail {
// The core's form of a rank comparison cmp(x, p): called as (p, x),
// positive for the first group.
template <class Cmp>
auto core_cmp(Cmp& cmp) {
  return [&cmp](const auto& pivot, const auto& x) -> std::int32_t {
    const Rank r = cmp(x, pivot);
    return r == Rank::Before ? 1 : r == Rank::With ? 0 : -1;
  };
}
}  // namespace detail

// The three groups of the elements against the pivot, each in the reverse
// of the order met. Draws nothing.
template <class T, class Cmp>
Parts<T> partition(std::span<const T> list, const T& pivot, Cmp&& cmp) {
  auto c = detail::core_cmp(cmp);
  core::rng::GameRng unused;
  auto g = core::rand_sort::part<T>(list, pivot, c, unused);
  return {std::move(g.first), std::move(g.last), std::move(g.middle)};
}

// The recursive step, for lists of two or more: the drawn pivot leaves the
// list before the partition.
template <class T, class Cmp>
std::vector<T> sort_rec(std::vector<T> list, Cmp&& cmp, core::rng::GameRng& rng) {
  auto c = detail::core_cmp(cmp);
  if (list.size() >= 2) core::rand_sort::sub(list, rng, c);
  return list;
}

// The sort: cmp(x, p) ranks element x against pivot p. One draw per step
// of two or more elements, depth first; lists of 0 or 1 draw nothing.
template <class T, class Cmp>
std::vector<T> list_sort(std::vector<T> list, Cmp&& cmp, core::rng::GameRng& rng) {
  core::rand_sort::sort(list, rng, detail::core_cmp(cmp));
  return list;
}

using breakaway::Clock;
using breakaway::SplitHood;
using world::object::ObjId;

// What an ended gang's pass did; fields a path does not reach stay 0.
struct Ended {
  std::uint32_t released = 0, vehicles_retired = 0, detached = 0;
  std::uint32_t free_slots = 0, hoods = 0, loyal_released = 0;
  std::uint32_t first_size = 0, second_size = 0, first_vehicles = 0, draws = 0;
  bool viable = false, ended_for_want = false, first_created = false, second_created = false;
  bool operator==(const Ended&) const = default;
};
// None: the slot holds no gang.
using Outcome = std::optional<Ended>;

// The week's result code: 2 for no gang, 1 for an ended gang.
inline std::uint8_t result_code(const Outcome& o) { return o ? 1 : 2; }

// The six stocks and the cash, in record order.
struct Money {
  std::array<std::int32_t, 7> v{};
  bool operator==(const Money&) const = default;
};
Money money_of(const world::World& world, ObjId gang);
// Writes all seven; nothing for an object that is not a gang.
void set_money(world::World& world, ObjId gang, const Money& money);

// The block and tile of a listed position: both coordinates non-negative
// as signed 16-bit values, on the city, of an existing block and tile.
std::optional<std::pair<std::uint32_t, std::uint32_t>> tile_place(const world::World& world,
                                                                  world::GangTiles::Tile t);
// The gang's size, holdings (set bits of `grid_b`) and cash.
books::Standing gang_standing(const world::World& world, ObjId gang);

// Blocks of the free kinds with no gang present.
std::uint32_t free_blocks(const formats::save::city::Blocks& blocks);
// Owned positions give the gang the building, the others its control;
// positions off the city are skipped.
void share_tiles(world::World& world, std::span<const std::pair<world::GangTiles::Tile, bool>> tiles, ObjId gang);

// Draws from state `entry` to state `now`: at most 10,000,000 steps of a
// copy of the generator (the bound when `now` is not reached).
std::uint32_t draw_count(std::uint32_t entry, std::uint32_t now);

Outcome world_succession_with_clock(world::World& world, std::uint32_t slot, const Clock& clock);
inline Outcome world_succession(world::World& w, std::uint32_t slot) { return world_succession_with_clock(w, slot, {}); }

}  // namespace sim::gangs::succession
