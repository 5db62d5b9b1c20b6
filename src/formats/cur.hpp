#pragma once
// Sequential little-endian cursor over borrowed bytes.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "formats/error.hpp"
#include "formats/spr.hpp"

namespace formats::cur {

using Bytes = std::span<const std::uint8_t>;

class Cur {
 public:
  // `what` names the context in every error and must outlive the cursor
  // (a static text). The wide flag is copied from the WIDE switch now.
  Cur(Bytes data, std::string_view what);
  Cur(Bytes data, std::string_view what, bool wide) : data_(data), what_(what), wide_(wide) {}

  Result<std::uint8_t> u8();
  Result<std::int16_t> i16();
  Result<std::uint16_t> u16();
  Result<std::uint32_t> u32();
  // Map position: 2 bytes when wide, else 1 byte widened.
  Result<std::uint16_t> pos();
  // As pos(); in the narrow layout 255 becomes 0xFFFF (none).
  Result<std::uint16_t> pos_none();
  // u32 count that may not exceed the bytes left after it.
  Result<std::size_t> count32();
  Result<std::string> string32();
  Result<std::vector<std::uint16_t>> u16s(std::size_t n);
  Result<std::vector<std::uint32_t>> u32s(std::size_t n);
  Result<std::vector<std::uint32_t>> u32_list();
  Result<Bytes> take(std::size_t n);
  Result<void> done() const;
  Result<std::vector<spr::Sprite>> inline_sprites(std::size_t n);

  // Position of the next byte; a copy of the cursor serves trial reads.
  std::size_t position() const { return pos_; }
  void set_position(std::size_t p) { pos_ = p; }
  std::size_t left() const { return pos_ <= data_.size() ? data_.size() - pos_ : 0; }
  std::size_t size() const { return data_.size(); }
  Bytes data() const { return data_; }
  std::string_view what() const { return what_; }
  bool wide() const { return wide_; }

 private:
  Result<const std::uint8_t*> need(std::size_t w);

  Bytes data_;
  std::string_view what_;
  std::size_t pos_ = 0;
  bool wide_ = false;
};

// A u8 count, then that many items, each read by `one(c)`.
template <class F>
auto u8_list(Cur& c, F one) -> Result<std::vector<typename std::invoke_result_t<F&, Cur&>::value_type>> {
  TRY(std::uint8_t n, c.u8());
  std::vector<typename std::invoke_result_t<F&, Cur&>::value_type> out;
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    TRY(auto v, one(c));
    out.push_back(std::move(v));
  }
  return out;
}

}  // namespace formats::cur
