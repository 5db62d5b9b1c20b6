#pragma once
// Named characters ("data\Hoods.txt") and the weighted hood types that
// ordinary hoods are rolled from ("data\Character Generation.txt").
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "formats/error.hpp"
#include "formats/xtx.hpp"

namespace formats::tables::hoods {

struct Hood {
  std::uint8_t t1 = 0, t2 = 0, t3 = 0, t4 = 0, t5 = 0, t6 = 0, t7 = 0, t8 = 0, t9 = 0, t10 = 0, t11 = 0,
               t12 = 0, t13 = 0, t14 = 0, t15 = 0, t16 = 0, t17 = 0, t18 = 0, t19 = 0, t20 = 0, t21 = 0;

  static Result<Hood> parse(xtx::TextReader& r);
  static Result<std::vector<Hood>> parse_all(std::span<const std::uint8_t> bytes);
  bool operator==(const Hood&) const = default;
};

struct HoodType {
  std::int32_t weight = 0;
  std::int32_t extra_base = 0;
  std::int32_t extra_spread = 0;
  std::array<std::int32_t, 10> base{};
  std::array<std::int32_t, 10> spread{};
  bool operator==(const HoodType&) const = default;
};

struct CharacterGeneration {
  std::vector<HoodType> types;
  std::int32_t total_weight = 0;  // wrapping sum of the weights

  static Result<CharacterGeneration> parse(std::span<const std::uint8_t> bytes);
  bool operator==(const CharacterGeneration&) const = default;
};

}  // namespace formats::tables::hoods
