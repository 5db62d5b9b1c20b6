#pragma once
// Little-endian reads and writes of bytes held in memory.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>
#include <vector>

namespace base {

// The little-endian unsigned number at p, in one load (a loop over the bytes
// is not made one load by every compiler).
template <class U>
[[gnu::always_inline]] inline U load_le(const std::uint8_t* p) {
  static_assert(std::is_unsigned_v<U>);
  U u;
  std::memcpy(&u, p, sizeof u);
  if constexpr (std::endian::native == std::endian::big) u = std::byteswap(u);
  return u;
}

// Unchecked values at `at`: the caller has made sure the bytes are there.
inline std::uint16_t le16(std::span<const std::uint8_t> b, std::size_t at) {
  return load_le<std::uint16_t>(b.data() + at);
}
inline std::uint32_t le32(std::span<const std::uint8_t> b, std::size_t at) {
  return load_le<std::uint32_t>(b.data() + at);
}

// Appending to a byte vector.
inline void put_u8(std::vector<std::uint8_t>& out, std::uint8_t v) { out.push_back(v); }
inline void put_u16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  put_u16(out, static_cast<std::uint16_t>(v));
  put_u16(out, static_cast<std::uint16_t>(v >> 16));
}
inline void put_i16(std::vector<std::uint8_t>& out, std::int16_t v) { put_u16(out, static_cast<std::uint16_t>(v)); }
inline void put_i32(std::vector<std::uint8_t>& out, std::int32_t v) { put_u32(out, static_cast<std::uint32_t>(v)); }
inline void put_bytes(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> b) {
  out.insert(out.end(), b.begin(), b.end());
}

// Overwriting in place: b must hold the bytes at `at`.
inline void store_u16(std::span<std::uint8_t> b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
inline void store_u32(std::span<std::uint8_t> b, std::size_t at, std::uint32_t v) {
  store_u16(b, at, static_cast<std::uint16_t>(v));
  store_u16(b, at + 2, static_cast<std::uint16_t>(v >> 16));
}

}  // namespace base
