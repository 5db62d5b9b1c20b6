/*
 * Wraps a byte view and a name for error messages without copying either, so both must outlive
 * their use here. With no read position kept, reads can come in whatever order a table needs.
 */
#pragma once
// Little-endian reads at explicit offsets, for table files.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "formats/error.hpp"

namespace formats {

class Reader {
 public:
  Reader(std::span<const std::uint8_t> data, std::string_view what) : data_(data), what_(what) {}

  Result<std::uint16_t> u16(std::size_t offset) const;
  Result<std::int16_t> i16(std::size_t offset) const;
  Result<std::uint32_t> u32(std::size_t offset) const;
  Result<std::span<const std::uint8_t>> bytes(std::size_t offset, std::size_t n) const;

  std::size_t size() const { return data_.size(); }
  std::string_view what() const { return what_; }

 private:
  std::span<const std::uint8_t> data_;
  std::string_view what_;
};

}  // namespace formats
