#pragma once
// Vehicle manoeuvre scripts: per script a head, a name and its steps.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "formats/error.hpp"

namespace formats::vehscript {

// The head fields before the step count, in file order.
struct Head {
  std::uint32_t value1 = 0;
  std::uint32_t value2 = 0;
  std::uint8_t byte1 = 0;
  std::uint8_t byte2 = 0;
  std::array<std::uint32_t, 11> table{};
  std::uint32_t value3 = 0;
  std::uint8_t byte3 = 0;

  bool operator==(const Head&) const = default;
};

struct Item {
  std::uint8_t kind = 0;
  std::uint8_t value = 0;
  std::uint16_t at = 0;  // applied once the remaining distance is no longer above this

  bool operator==(const Item&) const = default;
};

struct Step {
  std::vector<Item> items;
  std::uint8_t turn = 0;
  std::uint16_t distance = 0;

  bool operator==(const Step&) const = default;
};

struct Script {
  Head head;
  std::string name;  // Latin-1 decoded
  std::vector<Step> steps;

  bool operator==(const Script&) const = default;
};

Result<std::vector<Script>> parse(std::span<const std::uint8_t> bytes);

}  // namespace formats::vehscript
