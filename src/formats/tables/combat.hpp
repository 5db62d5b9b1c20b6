#pragma once
// Combat tables: hit and damage tables per weapon, the street actions and
// the close-combat attack types.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "formats/error.hpp"

namespace formats::tables::combat {

// One row per weapon; rows may differ in length.
struct WeaponTable {
  std::vector<std::vector<std::int32_t>> rows;

  static Result<WeaponTable> parse(std::span<const std::uint8_t> bytes);
  bool operator==(const WeaponTable&) const = default;
};

struct Actions {
  static constexpr std::size_t ROWS = 13;
  static constexpr std::size_t COLUMNS = 51;
  std::vector<std::array<std::int16_t, COLUMNS>> rows;

  static Result<Actions> parse(std::span<const std::uint8_t> bytes);
  bool operator==(const Actions&) const = default;
};

struct CartResult {
  std::uint8_t r1 = 0, r2 = 0, r3 = 0, r4 = 0, r5 = 0;
  bool operator==(const CartResult&) const = default;
};

struct AttackType {
  std::array<std::vector<CartResult>, 4> lists;
  std::int32_t id = 0;
  bool operator==(const AttackType&) const = default;
};

struct Cart {
  std::vector<AttackType> types;

  static Result<Cart> parse(std::span<const std::uint8_t> bytes);
  bool operator==(const Cart&) const = default;
};

}  // namespace formats::tables::combat
