#pragma once
// Hand-made byte fixtures: hex text and a little-endian builder.
#include <cstdint>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace fx {

using Bytes = std::vector<std::uint8_t>;

// Parses pairs of hex digits; spaces, newlines and '|' between them are ignored.
inline Bytes hex(std::string_view s) {
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  Bytes out;
  int hi = -1;
  for (char c : s) {
    if (c == ' ' || c == '\n' || c == '|') continue;
    int d = digit(c);
    if (d < 0) throw std::invalid_argument("bad hex fixture");
    if (hi < 0) {
      hi = d;
    } else {
      out.push_back(static_cast<std::uint8_t>(hi * 16 + d));
      hi = -1;
    }
  }
  if (hi >= 0) throw std::invalid_argument("odd hex fixture");
  return out;
}

// Appends little-endian values: LeBytes().u8(1).u16(2).hex("ff 00").b
struct LeBytes {
  Bytes b;
  LeBytes& u8(std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    return *this;
  }
  LeBytes& u16(std::uint32_t v) { return u8(v).u8(v >> 8); }
  LeBytes& u32(std::uint32_t v) { return u16(v).u16(v >> 16); }
  LeBytes& i16(int v) { return u16(static_cast<std::uint16_t>(v)); }
  LeBytes& i32(std::int32_t v) { return u32(static_cast<std::uint32_t>(v)); }
  // A map position: two bytes when wide, else one.
  LeBytes& pos(std::uint32_t v, bool wide) { return wide ? u16(v) : u8(v); }
  LeBytes& hex(std::string_view s) { return bytes(fx::hex(s)); }
  LeBytes& bytes(std::initializer_list<std::uint8_t> x) {
    b.insert(b.end(), x);
    return *this;
  }
  LeBytes& bytes(const Bytes& x) {
    b.insert(b.end(), x.begin(), x.end());
    return *this;
  }
  // The characters as they are, with no length or terminator.
  LeBytes& text(std::string_view s) {
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  // One length byte, then the text.
  LeBytes& str8(std::string_view s) { return u8(static_cast<std::uint32_t>(s.size())).text(s); }
  // A u32 length, then the text.
  LeBytes& str32(std::string_view s) { return u32(static_cast<std::uint32_t>(s.size())).text(s); }
  LeBytes& fill(std::size_t n, std::uint8_t v = 0) {
    b.insert(b.end(), n, v);
    return *this;
  }
  LeBytes& zeros(std::size_t n) { return fill(n, 0); }
  // A run of n bytes counting up from `first`.
  LeBytes& seq(std::size_t n, std::uint8_t first) {
    for (std::size_t i = 0; i < n; ++i) b.push_back(static_cast<std::uint8_t>(first + i));
    return *this;
  }
  std::size_t size() const { return b.size(); }
  const Bytes& get() const { return b; }
  operator const Bytes&() const { return b; }
  operator std::span<const std::uint8_t>() const { return b; }
};

}  // namespace fx
