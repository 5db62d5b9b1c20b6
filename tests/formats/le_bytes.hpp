/*
 * Appends values to one growing byte vector; each call returns the builder itself, so a chain
 * writes its fields in the order it is read.
 */
#pragma once
// Little-endian byte builder for hand-made file fixtures.
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace test {

struct Le {
  std::vector<std::uint8_t> b;

  Le& u8(unsigned v) {
    b.push_back(static_cast<std::uint8_t>(v));
    return *this;
  }
  Le& u16(unsigned v) { return u8(v & 0xFF).u8((v >> 8) & 0xFF); }
  // The cast keeps the two's complement bits: -2 becomes 0xFFFE, stored as FE FF.
  Le& i16(int v) { return u16(static_cast<std::uint16_t>(v)); }
  // The low half goes first: 0x01020304 is stored as 04 03 02 01.
  Le& u32(std::uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
  Le& i32(std::int32_t v) { return u32(static_cast<std::uint32_t>(v)); }
  Le& bytes(std::initializer_list<std::uint8_t> v) {
    b.insert(b.end(), v);
    return *this;
  }
  Le& bytes(const std::vector<std::uint8_t>& v) {
    b.insert(b.end(), v.begin(), v.end());
    return *this;
  }
  Le& text(std::string_view s) {
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  Le& fill(std::size_t n, std::uint8_t v = 0) {
    b.insert(b.end(), n, v);
    return *this;
  }
  std::size_t size() const { return b.size(); }
};

}  // namespace test
