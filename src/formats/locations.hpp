#pragma once
// The locations file (building pictures and look tables) and the damage
// looks file.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "formats/cur.hpp"
#include "formats/error.hpp"

namespace formats::locations {

// A staggered grid of tile numbers into the location tile set.
struct Grid {
  // Row r holds col_count - 1 values when r is even, col_count when odd.
  std::vector<std::vector<std::uint32_t>> rows;
  std::uint32_t row_count = 0;
  std::uint32_t col_count = 0;

  bool operator==(const Grid&) const = default;
};

struct Location {
  std::array<Grid, 4> grids;  // picture variants
  std::uint8_t kind = 0;

  bool operator==(const Location&) const = default;
};

struct NamedRecord {
  std::vector<std::uint8_t> choices;  // indices into the sequences
  std::uint16_t first = 0;
  std::array<std::int8_t, 4> signed_bytes{};
  std::uint16_t word_a = 0;
  std::uint16_t word_b = 0;
  std::uint8_t byte_c = 0;

  bool operator==(const NamedRecord&) const = default;
};

using Sequence = std::array<std::vector<std::uint16_t>, 3>;
using Block = std::array<std::uint8_t, 32>;

struct LocationsDat {
  std::vector<std::uint32_t> look_starts;
  std::vector<Location> locations;
  std::vector<NamedRecord> records;
  std::vector<Sequence> sequences;
  std::array<std::vector<Block>, 3> damage_tables;
  std::array<std::uint16_t, 4> tail_words{};
  std::array<std::vector<std::uint16_t>, 3> value_lists;  // A, B, C

  bool operator==(const LocationsDat&) const = default;
};

Result<Grid> grid(cur::Cur& c);
Result<LocationsDat> parse_locations(std::span<const std::uint8_t> bytes);

struct DamagePart {
  // The three lists have the same length; element i belongs together.
  std::vector<std::uint32_t> images;
  std::vector<std::uint16_t> dx;
  std::vector<std::uint16_t> dy;
  std::uint8_t flag = 0;

  bool operator==(const DamagePart&) const = default;
};

struct DamageSet {
  std::vector<DamagePart> parts;
  std::int16_t value = 0;

  bool operator==(const DamageSet&) const = default;
};

struct DamageSprite {
  std::vector<std::uint8_t> pixels;  // empty when width or height is 0 or negative
  std::int16_t width = 0;
  std::int16_t height = 0;
  std::int16_t x_offset = 0;
  std::int16_t y_offset = 0;
  std::uint16_t centre_width = 0;
  std::uint16_t lift = 0;
  std::uint32_t extra = 0;

  bool operator==(const DamageSprite&) const = default;
};

struct DamageDat {
  std::vector<DamageSet> sets;
  std::vector<std::vector<DamageSprite>> groups;

  bool operator==(const DamageDat&) const = default;
};

Result<DamageDat> parse_damage(std::span<const std::uint8_t> bytes);

}  // namespace formats::locations
