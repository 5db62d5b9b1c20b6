#pragma once
// Hand-made chunk bytes for the world-chunk tests.
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <span>
#include <string_view>
#include <vector>

#include "formats/error.hpp"

namespace tests {

using Bytes = std::vector<std::uint8_t>;

class B {
 public:
  B& u8(std::uint32_t v) {
    b_.push_back(static_cast<std::uint8_t>(v));
    return *this;
  }
  B& u16(std::uint32_t v) { return u8(v).u8(v >> 8); }
  B& u32(std::uint32_t v) { return u16(v).u16(v >> 16); }
  // A map position: two bytes when wide, else one.
  B& pos(std::uint32_t v, bool wide) { return wide ? u16(v) : u8(v); }
  B& fill(std::size_t n, std::uint8_t v = 0) {
    b_.insert(b_.end(), n, v);
    return *this;
  }
  B& bytes(std::initializer_list<std::uint8_t> v) {
    b_.insert(b_.end(), v);
    return *this;
  }
  B& bytes(const Bytes& v) {
    b_.insert(b_.end(), v.begin(), v.end());
    return *this;
  }
  // One length byte, then the text.
  B& str8(std::string_view s) {
    u8(static_cast<std::uint32_t>(s.size()));
    b_.insert(b_.end(), s.begin(), s.end());
    return *this;
  }
  // A u32 length, then the text.
  B& str32(std::string_view s) {
    u32(static_cast<std::uint32_t>(s.size()));
    b_.insert(b_.end(), s.begin(), s.end());
    return *this;
  }
  std::size_t size() const { return b_.size(); }
  const Bytes& get() const { return b_; }
  operator const Bytes&() const { return b_; }
  operator std::span<const std::uint8_t>() const { return b_; }

 private:
  Bytes b_;
};

}  // namespace tests

namespace formats {
inline void PrintTo(const Error& e, std::ostream* os) { *os << e.display(); }
}  // namespace formats
