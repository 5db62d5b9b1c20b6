#pragma once
// The figures the weekly turn keeps about the gangs: the eight-week history,
// the power shares, the most-wanted list and the normalised block heat.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "sim/world/object.hpp"

namespace sim::week::weekly_report {

// One gang's figures of one week; 24 bytes in the stored block.
struct HistoryRow {
  std::int32_t net_worth = 0;
  std::int32_t blocks = 0;
  std::int32_t members = 0;
  std::int32_t avg_9c = 0;
  std::int32_t crimes = 0;
  std::int32_t suspicion = 0;
  bool operator==(const HistoryRow&) const = default;
};

inline constexpr std::size_t WEEKS = 8;
inline constexpr std::size_t ROW_BYTES = 24;

struct History {
  std::array<std::array<HistoryRow, 8>, WEEKS> rows{};  // week 0 the oldest
  std::uint32_t count = 0;                               // weeks held, 0 to 8
  std::uint32_t first_value = 0;                         // taken once

  // Adds a week: the rows of slots 0 to g - 1 (absent: zero), then clears
  // the column of every present entry of `erase` below max(g, 4).
  void push_week_of(std::span<const std::optional<HistoryRow>> week, std::size_t g,
                    std::span<const std::optional<std::uint8_t>> erase, std::uint32_t value);
  bool operator==(const History&) const = default;
};

// Bytes a stored week takes with gang width g: 96 up to 4 gangs, else 192.
inline std::size_t week_bytes(std::size_t g) { return g <= 4 ? 96 : 192; }

// The history in a stored block: week k, slot s at k * week_bytes + s * 24;
// bytes beyond the block read as 0. Slots from g up stay zero.
History read_history(std::span<const std::uint8_t> block, std::size_t g, std::uint32_t count,
                     std::uint32_t first_value);
// One slot's row of one week of a stored block (0 beyond its end).
HistoryRow read_row(std::span<const std::uint8_t> block, std::size_t g, std::size_t week, std::size_t slot);
// Pads the block to 8 weeks and writes slots 0 to g - 1 of every week.
void write_history(const History& h, std::size_t g, std::vector<std::uint8_t>& block);

// A gang's inputs to the power shares.
struct PowerInputs {
  std::int32_t cash = 0;
  std::int32_t size = 0;
  std::int32_t territory = 0;
  bool operator==(const PowerInputs&) const = default;
};

// Each slot's share of the city's power in percent; absent inputs give 0.
std::vector<std::int32_t> power_shares_of(std::span<const std::optional<PowerInputs>> inputs);

struct MostWantedEntry {
  world::object::ObjId object = 0;
  std::int16_t score = 0;
  bool operator==(const MostWantedEntry&) const = default;
};

// The six highest scores offered, equal scores in the order offered.
struct MostWanted {
  std::array<std::optional<MostWantedEntry>, 6> places{};
  std::uint8_t used = 0;

  void offer(world::object::ObjId object, std::int16_t score, bool skip);
  bool operator==(const MostWanted&) const = default;
};

// Each value scaled by 255 over the largest (and 0), kept as its low byte.
std::vector<std::uint8_t> normalise_blocks(std::span<const std::int16_t> values);

}  // namespace sim::week::weekly_report
