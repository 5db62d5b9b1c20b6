#pragma once
// A road vehicle's flag bytes as saved and the 32-bit words the driving code
// works with: each byte's bits are moved to the word's bit order on reading
// and back on writing; only the low byte of a word is saved.
#include <array>
#include <cstdint>

namespace sim::vehicles::vehicle::flag_bytes {

// Word bit i comes from byte bit FROM[i], for i = 0 .. 7.
using Order = std::array<std::uint8_t, 8>;
inline constexpr Order B0 = {7, 6, 5, 1, 2, 3, 4, 0};    // flags
inline constexpr Order LANE = {6, 7, 4, 5, 2, 3, 1, 0};  // bits_140
inline constexpr Order B158 = {7, 6, 5, 3, 4, 1, 2, 0};  // bits_158
inline constexpr Order B1 = {2, 3, 4, 5, 6, 7, 1, 0};    // state_bits

namespace detail {
constexpr std::uint8_t widen_bits(std::uint8_t byte, const Order& from) {
  std::uint32_t w = 0;
  for (std::size_t i = 0; i < 8; ++i) w |= std::uint32_t{(byte >> from[i]) & 1u} << i;
  return static_cast<std::uint8_t>(w);
}
constexpr std::uint8_t narrow_bits(std::uint32_t word, const Order& from) {
  std::uint32_t b = 0;
  for (std::size_t i = 0; i < 8; ++i) b |= ((word >> i) & 1u) << from[i];
  return static_cast<std::uint8_t>(b);
}
// Both moves of one order for every byte, so that a move is one load.
struct Table {
  std::array<std::uint8_t, 256> wide{}, narrow{};
};
constexpr Table table(const Order& from) {
  Table t;
  for (std::size_t b = 0; b < 256; ++b) {
    t.wide[b] = widen_bits(static_cast<std::uint8_t>(b), from);
    t.narrow[b] = narrow_bits(static_cast<std::uint32_t>(b), from);
  }
  return t;
}
inline constexpr std::array<Table, 4> TABLES = {table(B0), table(LANE), table(B158), table(B1)};
// The table of one of the four orders, null for another.
constexpr const Table* table_of(const Order& from) {
  if (&from == &B0) return &TABLES[0];
  if (&from == &LANE) return &TABLES[1];
  if (&from == &B158) return &TABLES[2];
  if (&from == &B1) return &TABLES[3];
  return nullptr;
}
}  // namespace detail

constexpr std::uint32_t widen(std::uint8_t byte, const Order& from) {
  if !consteval {
    if (const detail::Table* t = detail::table_of(from)) return t->wide[byte];
  }
  return detail::widen_bits(byte, from);
}
constexpr std::uint8_t narrow(std::uint32_t word, const Order& from) {
  if !consteval {
    if (const detail::Table* t = detail::table_of(from)) return t->narrow[word & 0xFF];
  }
  return detail::narrow_bits(word, from);
}

}  // namespace sim::vehicles::vehicle::flag_bytes
