#include "formats/reader.hpp"

namespace formats {

Result<std::span<const std::uint8_t>> Reader::bytes(std::size_t offset, std::size_t n) const {
  if (offset > data_.size() || n > data_.size() - offset) return short_read(end_of(offset, n), data_.size(), what_);
  return data_.subspan(offset, n);
}

Result<std::int16_t> Reader::i16(std::size_t offset) const {
  TRY(auto b, bytes(offset, 2));
  return static_cast<std::int16_t>(b[0] | (b[1] << 8));
}

Result<std::uint32_t> Reader::u32(std::size_t offset) const {
  TRY(auto b, bytes(offset, 4));
  return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
         static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

}  // namespace formats
