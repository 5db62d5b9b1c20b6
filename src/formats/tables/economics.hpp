#pragma once
// Economy tables: legal businesses, land-value tables, market shares, land
// value reductions, illegal businesses and the illegal profit table.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "formats/error.hpp"
#include "formats/xtx.hpp"

namespace formats::tables::economics {

// One legal business: a name, 36 numbers and five texts.
struct Business {
  std::string name;
  std::uint8_t t2 = 0;
  std::int32_t t3 = 0;
  std::int32_t t4 = 0;
  std::int32_t t5 = 0;
  std::int32_t t6 = 0;
  std::uint8_t t7 = 0;
  std::uint8_t t8 = 0;
  std::uint8_t t9 = 0;
  std::uint8_t t10 = 0;
  std::int32_t t11 = 0;
  std::int16_t t12 = 0;
  std::uint8_t t13 = 0;
  std::uint8_t t14 = 0;
  std::uint8_t t15 = 0;
  std::uint8_t t16 = 0;
  std::uint8_t t17 = 0;
  std::uint8_t t18 = 0;
  std::uint8_t t19 = 0;
  std::uint8_t t20 = 0;
  std::uint8_t t21 = 0;
  std::uint8_t t22 = 0;
  std::int32_t t23 = 0;
  std::uint8_t t24 = 0;
  std::uint8_t t25 = 0;
  std::uint8_t t26 = 0;
  std::uint8_t t27 = 0;
  std::uint8_t t28 = 0;
  std::uint8_t t29 = 0;
  std::uint8_t t30 = 0;
  std::uint8_t t31 = 0;
  std::uint8_t t32 = 0;
  std::uint8_t t33 = 0;
  std::uint8_t t34 = 0;
  std::uint8_t t35 = 0;
  std::uint8_t t36 = 0;
  std::uint8_t t37 = 0;
  std::string text1, text2, text3, text4, text5;
  std::uint8_t group = 0;  // id of the group it was read in; 0 in filler rows

  static Result<Business> parse(xtx::TextReader& r);
  bool operator==(const Business&) const = default;
};

struct BusinessGroup {
  std::size_t first = 0;
  std::int32_t id = 0;
  std::int32_t count = 0;
  bool operator==(const BusinessGroup&) const = default;
};

struct Economics {
  std::vector<BusinessGroup> groups;
  std::vector<Business> businesses;  // the groups' rows, then filler rows up to total
  std::int32_t total = 0;

  static Result<Economics> parse(std::span<const std::uint8_t> bytes);
  // The rows of the last group with that id; empty when there is none.
  std::span<const Business> group(std::int32_t id) const;
  bool operator==(const Economics&) const = default;
};

struct LandValueTable {
  static constexpr std::size_t ROWS = 16;
  std::vector<std::vector<std::int16_t>> rows;
  std::uint8_t columns = 0;

  static Result<LandValueTable> parse(std::span<const std::uint8_t> bytes);
  bool operator==(const LandValueTable&) const = default;
};

struct MarketShare {
  std::vector<std::int32_t> values;
  std::vector<std::uint8_t> shares;

  static Result<MarketShare> parse(std::span<const std::uint8_t> bytes);
  bool operator==(const MarketShare&) const = default;
};

struct LandValueReductions {
  std::array<std::uint8_t, 5> reductions{};

  static Result<LandValueReductions> parse(std::span<const std::uint8_t> bytes);
  bool operator==(const LandValueReductions&) const = default;
};

// One illegal business; the row number is the illegal-business kind.
struct IllegalBusiness {
  std::string name;
  std::uint8_t t2 = 0;
  std::uint8_t t3 = 0;
  std::uint8_t t4 = 0;
  std::uint8_t t5 = 0;
  std::uint8_t t6 = 0;
  std::uint8_t t7 = 0;
  std::uint8_t t8 = 0;
  std::uint8_t t9 = 0;
  std::uint8_t t10 = 0;
  std::uint8_t t11 = 0;
  std::uint8_t t12 = 0;
  std::uint8_t t13 = 0;
  std::uint8_t t14 = 0;
  std::int32_t t15 = 0;
  std::uint8_t t16 = 0;
  std::uint8_t t17 = 0;
  std::uint8_t t18 = 0;
  std::uint8_t t19 = 0;
  std::uint8_t t20 = 0;
  std::uint8_t t21 = 0;
  std::uint8_t t22 = 0;
  std::string text1, text2, text3, text4, text5;

  static constexpr std::size_t COUNT = 15;
  static Result<IllegalBusiness> parse(xtx::TextReader& r);
  static Result<std::vector<IllegalBusiness>> parse_all(std::span<const std::uint8_t> bytes);
  bool operator==(const IllegalBusiness&) const = default;
};

struct IllegalProfit {
  std::vector<std::int32_t> values;  // row by row: row r, column c at r * C + c
  std::int32_t columns = 0;
  std::int32_t rows = 0;

  static Result<IllegalProfit> parse(std::span<const std::uint8_t> bytes);
  bool operator==(const IllegalProfit&) const = default;
};

}  // namespace formats::tables::economics
