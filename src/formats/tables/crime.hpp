/*
 * Declares two tables whose sizes are fixed here and not taken from the file. CrimeType reads one
 * row from a shared reader, and parse_all builds the whole list from it.
 */
#pragma once
// Crime types ("Data\crime.txt") and the business suspicion table.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "formats/error.hpp"
#include "formats/xtx.hpp"

namespace formats::tables::crime {

// The fields stand in the order in which parse reads them.
struct CrimeType {
  std::int32_t value1 = 0;
  std::int32_t manpower = 0;
  std::int32_t manpower_max = 0;
  std::uint8_t suspicion = 0;
  std::uint8_t bribe_factor = 0;
  std::uint8_t byte6 = 0;
  std::uint8_t byte7 = 0;
  std::uint8_t byte8 = 0;
  std::uint8_t byte9 = 0;
  std::string name;
  std::string text2;

  static constexpr std::size_t COUNT = 61;
  // Leaves the reader just after this row, so the next call continues with the following one.
  static Result<CrimeType> parse(xtx::TextReader& r);
  static Result<std::vector<CrimeType>> parse_all(std::span<const std::uint8_t> bytes);
  bool operator==(const CrimeType&) const = default;
};

struct BusinessSuspicion {
  static constexpr std::size_t ROWS = 150;
  static constexpr std::size_t COLUMNS = 15;
  // parse fills this with exactly ROWS rows; a default-constructed table has none.
  std::vector<std::array<std::uint8_t, COLUMNS>> rows;

  static Result<BusinessSuspicion> parse(std::span<const std::uint8_t> bytes);
  bool operator==(const BusinessSuspicion&) const = default;
};

}  // namespace formats::tables::crime
