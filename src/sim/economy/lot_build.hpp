#pragma once
// The choices behind building on a block's lots: the free run of lots
// around the inner ring, the economics record to build, the three-tile
// shape, and the block type after a building.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "sim/core/env_switch.hpp"
#include "sim/core/rng.hpp"

namespace sim::economy::lot_build {

// One tile of a block: its kind, lot group byte and business byte.
struct LotTile {
  std::uint8_t kind = 0;
  std::uint8_t group = 0;
  std::uint8_t business = 0;
  bool operator==(const LotTile&) const = default;
};
// The block's tiles by lot index (5 x column + row).
using LotTiles = std::array<LotTile, 25>;

constexpr std::size_t lot_index(std::uint32_t x, std::uint32_t y) { return 5 * x + y; }

// What a lot choice needs of one economics record.
struct LotRecord {
  std::int32_t demand = 0;  // capacity
  std::int32_t held = 0;    // 64 per lot held
  std::uint8_t size = 0;    // 1, 3, 8 or 9 tiles
  std::uint8_t min_value = 0;
  std::uint8_t max_value = 0;
  bool operator==(const LotRecord&) const = default;
};

// First record of each class, and the counts of classes 0 and 1.
struct RecordClasses {
  std::array<std::int32_t, 8> first{};
  std::array<std::int32_t, 2> count{};
  // The index that stands for no choice.
  std::uint8_t no_choice() const { return static_cast<std::uint8_t>(count[0] + count[1]); }
  bool operator==(const RecordClasses&) const = default;
};

struct Size3Shape {
  std::uint8_t start = 0;                // lot index
  std::array<std::uint8_t, 2> others{};  // lot indexes, in walking order
  std::uint8_t corner = 0;               // 0, 2, 4 or 6
  std::int8_t direction = 1;             // +1 clockwise, -1 the other way
  bool operator==(const Size3Shape&) const = default;
};

// The records of the lot choices, with the ones that may open at each size
// limit (the demand for what they hold, the size within the limit) kept as
// bits; replacing the records works out again only the ones that changed.
class LotRecords {
 public:
  // Bits for the first 256 records, limits 0 to 9.
  static constexpr std::size_t KEPT = 256;
  static constexpr std::uint8_t MAX_LIMIT = 9;
  using Bits = std::array<std::uint64_t, KEPT / 64>;

  LotRecords() = default;
  explicit LotRecords(std::vector<LotRecord> records) { assign(std::move(records)); }
  void assign(std::vector<LotRecord> records);
  // Keeps the first n records (new ones hold no demand and open nowhere).
  void resize(std::size_t n);
  // Record i (below the size) becomes r; its bits change only when r's
  // demand, lots held or size do.
  void set(std::size_t i, const LotRecord& r) {
    if (!(records_[i] == r)) change(i, r);
  }
  std::span<const LotRecord> all() const { return records_; }
  const Bits& opens(std::uint8_t limit) const { return opens_[limit]; }

 private:
  void put_bits(std::size_t i, const LotRecord* r);
  void change(std::size_t i, const LotRecord& r);

  std::vector<LotRecord> records_;
  std::array<Bits, MAX_LIMIT + 1> opens_{};
};

// QZ_LOT_CHOICE_VERIFY: each search over the kept bits is done again over
// every candidate, and a difference stops the program.
inline constinit core::EnvCell LOT_CHOICE_VERIFY{"QZ_LOT_CHOICE_VERIFY", core::EnvRule::ExactlyOne};

std::optional<std::uint8_t> choose_record(const LotTiles& tiles, std::uint32_t x, std::uint32_t y,
                                          std::uint32_t block_type, std::uint8_t land, const RecordClasses& classes,
                                          std::span<const LotRecord> records, core::rng::GameRng& rng);
// The same choice, searching only the records the kept bits let open.
std::optional<std::uint8_t> choose_record(const LotTiles& tiles, std::uint32_t x, std::uint32_t y,
                                          std::uint32_t block_type, std::uint8_t land, const RecordClasses& classes,
                                          const LotRecords& records, core::rng::GameRng& rng);
// Whether a choice at lot (x, y) of a block of the type can build at all;
// when not, it makes no draw.
bool may_choose(std::uint32_t x, std::uint32_t y, std::uint32_t block_type);
// Whether a choice on an inner lot of a block of the type and land value
// may read the block's tiles; when not, any tiles give the same record and
// the same draws.
bool reads_tiles(std::uint32_t block_type, std::uint8_t land, const RecordClasses& classes,
                 const LotRecords& records);
// The run of free lots from an inner tile (1 to 8); none off the inner ring.
std::optional<std::uint8_t> free_run(const LotTiles& tiles, std::uint32_t x, std::uint32_t y);
// A record index, possibly the no-choice value; none for a block type that
// builds nothing.
std::optional<std::uint8_t> pick_business(const LotTiles& tiles, std::uint32_t block_type, std::uint8_t land,
                                          std::uint8_t run, const RecordClasses& classes,
                                          std::span<const LotRecord> records, core::rng::GameRng& rng);
std::optional<Size3Shape> size3_shape(const LotTiles& tiles, std::uint32_t x, std::uint32_t y);
std::uint32_t block_type_after_big(std::uint8_t record, const RecordClasses& classes, core::rng::GameRng& rng);
// A type from 15 to 18 stays; any other becomes 15 + (one draw AND 3).
std::uint32_t reroll_small(std::uint32_t block_type, core::rng::GameRng& rng);

}  // namespace sim::economy::lot_build
