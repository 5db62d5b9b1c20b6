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

#include "base/bytes.hpp"
#include "formats/error.hpp"
#include "formats/save/layout.hpp"
#include "formats/spr.hpp"

namespace formats::cur {

using Bytes = std::span<const std::uint8_t>;

using base::load_le;

class Cur {
 public:
  // `what` names the context in every error and must outlive the cursor
  // (a static text). A saved game's readers take its layout from the cursor.
  Cur(Bytes data, std::string_view what) : data_(data), what_(what) {}
  Cur(Bytes data, std::string_view what, const save::Layout& layout) : data_(data), what_(what), layout_(layout) {}

  // A little-endian number of 1, 2 or 4 bytes into v; false, with nothing
  // read, when the bytes are not there (short_error then tells why).
  template <class T>
    requires(std::is_integral_v<T> && (sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4))
  [[gnu::always_inline]] bool next(T& v) {
    if (!fits(sizeof(T))) [[unlikely]]
      return false;
    v = static_cast<T>(load_le<std::make_unsigned_t<T>>(data_.data() + pos_));
    pos_ += sizeof(T);
    return true;
  }
  // A map position as pos() reads it, into v; false, with nothing read,
  // when it is not there (it is pos_width() bytes).
  [[gnu::always_inline]] bool next_pos(std::uint16_t& v) {
    if (layout_.wide) return next(v);
    std::uint8_t b;
    if (!next(b)) return false;
    v = b;
    return true;
  }
  std::size_t pos_width() const { return layout_.wide ? 2 : 1; }
  // The error of a read of w bytes here that does not fit.
  [[gnu::cold]] Error short_error(std::size_t w) const;
  [[gnu::cold]] std::unexpected<Error> short_of(std::size_t w) const { return std::unexpected(short_error(w)); }

  // The small reads are inline: on success they cost a bounds check.
  [[gnu::always_inline]] Result<std::uint8_t> u8() {
    if (pos_ < data_.size()) [[likely]]
      return data_[pos_++];
    return short_of(1);
  }
  [[gnu::always_inline]] Result<std::int16_t> i16() {
    if (fits(2)) [[likely]]
      return static_cast<std::int16_t>(le16());
    return short_of(2);
  }
  [[gnu::always_inline]] Result<std::uint16_t> u16() {
    if (fits(2)) [[likely]]
      return le16();
    return short_of(2);
  }
  [[gnu::always_inline]] Result<std::uint32_t> u32() {
    if (fits(4)) [[likely]] {
      const std::uint32_t v = load_le<std::uint32_t>(data_.data() + pos_);
      pos_ += 4;
      return v;
    }
    return short_of(4);
  }
  // Map position: 2 bytes when wide, else 1 byte widened.
  [[gnu::always_inline]] Result<std::uint16_t> pos() {
    if (layout_.wide) return u16();
    if (pos_ < data_.size()) [[likely]]
      return data_[pos_++];
    return short_of(1);
  }
  // As pos(); in the narrow layout 255 becomes 0xFFFF (none).
  [[gnu::always_inline]] Result<std::uint16_t> pos_none() {
    if (layout_.wide) return u16();
    if (pos_ < data_.size()) [[likely]] {
      const std::uint8_t v = data_[pos_++];
      return v == 255 ? std::uint16_t{0xFFFF} : std::uint16_t{v};
    }
    return short_of(1);
  }
  // u32 count that may not exceed the bytes left after it.
  Result<std::size_t> count32();
  Result<std::string> string32();
  Result<std::vector<std::uint16_t>> u16s(std::size_t n);
  Result<std::vector<std::uint32_t>> u32s(std::size_t n);
  Result<std::vector<std::uint32_t>> u32_list();
  [[gnu::always_inline]] Result<Bytes> take(std::size_t n) {
    if (fits(n)) [[likely]] {
      const Bytes b = data_.subspan(pos_, n);
      pos_ += n;
      return b;
    }
    return short_of(n);
  }
  Result<void> done() const;
  Result<std::vector<spr::Sprite>> inline_sprites(std::size_t n);

  // Position of the next byte; a copy of the cursor serves trial reads.
  std::size_t position() const { return pos_; }
  void set_position(std::size_t p) { pos_ = p; }
  std::size_t left() const { return pos_ <= data_.size() ? data_.size() - pos_ : 0; }
  std::size_t size() const { return data_.size(); }
  Bytes data() const { return data_; }
  std::string_view what() const { return what_; }
  bool wide() const { return layout_.wide; }
  const save::Layout& layout() const { return layout_; }
  // How many nested readers are open on this cursor (objects::nested).
  std::uint32_t depth() const { return depth_; }
  void set_depth(std::uint32_t d) { depth_ = d; }

 private:
  bool fits(std::size_t w) const { return pos_ <= data_.size() && w <= data_.size() - pos_; }
  std::uint16_t le16() {
    const std::uint16_t v = load_le<std::uint16_t>(data_.data() + pos_);
    pos_ += 2;
    return v;
  }

  Bytes data_;
  std::string_view what_;
  std::size_t pos_ = 0;
  save::Layout layout_;
  std::uint32_t depth_ = 0;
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
