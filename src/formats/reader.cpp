/*
 * Decodes table values by passing each read through the range check in bytes, whose second test
 * subtracts only after offset is known to be in range, so a huge offset or length cannot wrap.
 */
#include "formats/reader.hpp"

#include "base/bytes.hpp"

namespace formats {

Result<std::span<const std::uint8_t>> Reader::bytes(std::size_t offset, std::size_t n) const {
  if (offset > data_.size() || n > data_.size() - offset) return short_read(end_of(offset, n), data_.size(), what_);
  return data_.subspan(offset, n);
}

Result<std::uint16_t> Reader::u16(std::size_t offset) const {
  TRY(auto b, bytes(offset, 2));
  return base::le16(b, 0);
}

Result<std::int16_t> Reader::i16(std::size_t offset) const {
  TRY(auto v, u16(offset));
  return static_cast<std::int16_t>(v);
}

Result<std::uint32_t> Reader::u32(std::size_t offset) const {
  TRY(auto b, bytes(offset, 4));
  return base::le32(b, 0);
}

}  // namespace formats
