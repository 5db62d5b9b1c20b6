#pragma once
// The police's spread of patrolling officers over cells of four by four
// blocks: the number to spread, each cell's share of it, and the
// random-pivot sort of officers by their attitude to one gang.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "sim/core/rand_sort.hpp"
#include "sim/law/patrol/points.hpp"
#include "sim/world/object.hpp"
#include "sim/world/pos.hpp"

namespace sim::core::rng {
struct GameRng;
}
namespace sim::world::map {
struct Map;
}

namespace sim::law::patrol::alloc {

inline constexpr std::string_view NOTE_UNSCALED = "patrol divisor 0: total left unscaled";

// One city block: a flag per gang column, two values.
struct BlockInfo {
  std::array<std::uint8_t, 8> flags{};
  std::uint8_t a = 0;
  std::uint8_t b = 0;
  bool operator==(const BlockInfo&) const = default;
};

struct Input {
  std::vector<BlockInfo> blocks;  // x + width * y
  std::int32_t width = 0, height = 0;
  std::array<std::uint8_t, 8> weights{};
  std::uint32_t kinds = 0;  // gang columns in use (more than 8 count as 8)
  std::int32_t base = 0, extra = 0;
  std::int32_t divisor = 0;
  bool scale = false;
  std::array<std::pair<std::uint8_t, std::uint8_t>, 8> pairs{};  // (p, m)
};

struct Cell {
  std::array<std::uint8_t, 8> present{};
  std::int32_t score = 0;
  std::int32_t wanted = 0;
  bool operator==(const Cell&) const = default;
};

// Columns of rows: width / 4 by height / 4.
using Grid = std::vector<std::vector<Cell>>;

template <class T>
struct Officer {
  T id{};
  std::array<std::uint8_t, 8> keys{};
  bool operator==(const Officer&) const = default;
};

// min(base + extra, 100), scaled by the pairs over the divisor when the
// scale flag is on (a divisor of 0 leaves it unscaled, counting a note).
std::int32_t patrol_total(const Input& in);

// Each cell's score and share of `total`; the remainder goes to cells drawn
// at random (two draws a unit). A city under 4 blocks either way has no
// cells and draws nothing.
Grid cells(const Input& in, std::int32_t total, core::rng::GameRng& rng);

// Ascending by key byte `key`, the played game's random-pivot sort: no draw
// for fewer than two officers, one draw a partition.
template <class T>
std::vector<Officer<T>> sort_top(core::rng::GameRng& rng, std::vector<Officer<T>> list, std::size_t key) {
  core::rand_sort::sort(list, rng, [key](const Officer<T>& p, const Officer<T>& e) {
    return std::int32_t{p.keys[key]} - std::int32_t{e.keys[key]};
  });
  return list;
}

// The recursive part on a list of two or more: the pivot leaves the list
// and joins the shorter side.
template <class T>
std::vector<Officer<T>> sort_rec(core::rng::GameRng& rng, std::vector<Officer<T>> list, std::size_t key) {
  auto cmp = [key](const Officer<T>& p, const Officer<T>& e) {
    return std::int32_t{p.keys[key]} - std::int32_t{e.keys[key]};
  };
  if (list.size() >= 2) core::rand_sort::sub(list, rng, cmp);
  return list;
}

// The free officers and, per cell column and row, the officers posted there.
template <class T>
struct Patrols {
  std::vector<Officer<T>> free;
  std::vector<std::vector<std::vector<Officer<T>>>> cells;
};

template <class T>
struct AllocEvent {
  bool release = false;  // a release names the officer's new index only
  T officer{};
  std::int32_t column = 0, row = 0;
  bool operator==(const AllocEvent&) const = default;
};

struct Assignment {
  std::uint32_t officer = 0;
  std::int32_t column = 0, row = 0;
  bool operator==(const Assignment&) const = default;
};

// One sort of the free list: the gang column, the generator state before it
// and the draws it took.
struct FreeSort {
  std::uint32_t kind = 0;
  std::uint32_t state = 0;
  std::uint64_t draws = 0;
  bool operator==(const FreeSort&) const = default;
};

template <class T>
struct AllocResult {
  std::int32_t total = 0;  // what the cells share
  Grid grid;
  std::vector<T> released;
  std::vector<Assignment> assigned;
  std::vector<FreeSort> sorts;
  std::vector<AllocEvent<T>> events;
  std::array<std::int32_t, 8> wanted_sums{};
};

struct OfficerPos {
  world::Pos pos;
  bool fixed = false;  // a start found keeps the position as it is
  bool operator==(const OfficerPos&) const = default;
};

// What the planner lends the allocation: positions per officer index, the
// map and its size in blocks, and what the start searches gave with the
// generator state before each.
struct Context {
  std::vector<OfficerPos>& positions;
  const world::map::Map& map;
  std::int32_t area_w = 0, area_h = 0;
  std::uint32_t no_start = 0;
  std::vector<std::optional<world::Pos>> starts;
  std::vector<std::uint32_t> states;
  point::BusinessCache business;  // the map's, for the start searches
};

inline constexpr std::uint32_t START_TRIES = 100000;
inline constexpr std::uint32_t PROBE_START = 0x74A770;

// Spreads the officers: cells first, then a pass per gang column in use and
// a last pass over cells of no flag, releasing officers a cell has too many
// of and posting free ones where it lacks them. A released officer comes
// back free under a new index whose table entry is the old one's ObjId.
// With `revisit_guard` a cell is handled in its first pass only.
AllocResult<std::uint32_t> allocate_with(const Input& in, Patrols<std::uint32_t>& patrols, core::rng::GameRng& rng,
                                         bool revisit_guard, Context& ctx, std::vector<world::object::ObjId>& table);

}  // namespace sim::law::patrol::alloc
