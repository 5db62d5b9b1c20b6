#pragma once
// Which city blocks count for the mayoral vote, the blocks no gang holds,
// and the shares of a race of two candidates.
#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::law::vote_filter {

struct FilterMap {
  std::vector<std::uint32_t> block_types;  // each block's block_type
  std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;  // (column, row): avenues
  std::vector<std::pair<std::uint32_t, std::int8_t>> bands;    // per block column
  std::uint32_t width = 0, height = 0;

  static FilterMap from_world(const world::World& w);
};

// One bit a block, row by row, the most significant bit of a byte first.
struct BlockGrid {
  std::uint32_t w = 0, h = 0;
  std::vector<std::uint8_t> bytes;

  bool get(std::int64_t col, std::int64_t row) const;
  void set(std::int64_t col, std::int64_t row, bool on);
  // Set bits that stand for blocks.
  std::uint32_t count() const;
};

// Clears every block that does not count for the vote.
void election_block_filter(BlockGrid& grid, const FilterMap& f);
// The counting blocks no gang holds; each gang slot's held blocks.
std::pair<std::int32_t, std::array<std::int32_t, 8>> neutral_blocks(const world::World& w);
// The shares (p, 100 - p) of a race of `first` against one other
// candidate; none when `first` is no actor.
std::optional<std::pair<std::int32_t, std::int32_t>> two_candidate_shares_world(const world::World& w,
                                                                                world::object::ObjId first);

// A gang's election figures: the land value of its blocks and the divisor
// that give its campaign cost, the blocks it needs and holds, its money.
struct ElectionFigures {
  std::int32_t land_value = 0;
  std::int32_t divisor = 0;
  std::int32_t block_threshold = 0;
  std::int32_t blocks = 0;
  std::int32_t cash = 0;
  std::int32_t allowance = 0;
  std::uint8_t slot = 0;
  bool has_lawyer = false;
  bool running = false;
  bool operator==(const ElectionFigures&) const = default;
};
ElectionFigures election_load(const world::World& w, std::uint32_t slot);

}  // namespace sim::law::vote_filter
