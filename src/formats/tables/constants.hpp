/*
 * Holds the constants as one flat array that parse fills in file order, so a constant's index is
 * its meaning to callers.
 */
#pragma once
// The game's 138 tuning numbers, by position in "Data\Constants.txt".
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "formats/error.hpp"

namespace formats::tables::constants {

struct Constants {
  static constexpr std::size_t COUNT = 138;
  std::array<std::int32_t, COUNT> items{};

  static Result<Constants> parse(std::span<const std::uint8_t> bytes);
  std::vector<std::int32_t> values() const { return {items.begin(), items.end()}; }
  // There is no range check, so i must stay below COUNT.
  std::int32_t operator[](std::size_t i) const { return items[i]; }
  bool operator==(const Constants&) const = default;
};

}  // namespace formats::tables::constants
