#pragma once
// The counting of the weekly block and business phases: the per-gang tally
// of business items, a block's buildings and its open tiles.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace sim::week::city_week {

inline constexpr std::size_t EXTRA_PLACES = 15;

using Counts = std::array<std::uint16_t, 8>;

struct Tally {
  std::vector<Counts> first_rows, second_rows;  // n ordinary places, then the 15 extra ones
  std::array<std::int32_t, 8> first_totals{}, second_totals{};
  bool operator==(const Tally&) const = default;
};

struct TallyItem {
  std::int32_t place = 0;
  std::optional<std::uint8_t> first, second;  // gang slots
};

// Counts each item's gang slots below g at its place (0 to n + 14; any
// other place stops the program).
Tally tally(std::size_t n, std::size_t g, std::vector<TallyItem> items);

// A block's 25 tiles in tile order: whether taken, and the tile kind.
struct Cell {
  bool taken = false;
  std::uint8_t kind = 0;
};
using Cells = std::array<Cell, 25>;

// Tiles of kind 3 or 9 not taken.
std::uint32_t count_buildings(const Cells& cells);
// Lots (the centre one only when allowed), illegal businesses and free
// legal ones.
std::array<bool, 25> open_tiles(const Cells& cells, bool centre_allowed);

}  // namespace sim::week::city_week
