/*
 * Builds the cursor's longer reads out of its small inline ones. TRY hands the first error
 * straight out and nothing is rewound, so after a failure the position stays behind whatever was
 * already read; a trial read should use a copy.
 */
#include "formats/cur.hpp"

#include <algorithm>

#include "base/text.hpp"
#include "formats/utf8.hpp"

namespace formats::cur {

Error Cur::short_error(std::size_t w) const { return Error::short_read(end_of(pos_, w), data_.size(), what_); }

Result<std::size_t> Cur::count32() {
  // Kept from before the read so that the error names the count's own byte.
  std::size_t at = pos_;
  TRY(auto n, u32());
  if (n > left()) return invalid(base::cat(what_, ": count ", n, " at byte ", at, " is larger than the file"));
  return static_cast<std::size_t>(n);
}

Result<std::string> Cur::string32() {
  TRY(auto n, count32());
  TRY(auto bytes, take(n));
  // The first NUL ends the text, yet all n bytes are consumed; with no NUL the whole field is
  // decoded.
  auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
  return utf8::decode_lossy(bytes.first(static_cast<std::size_t>(end - bytes.begin())));
}

Result<std::vector<std::uint16_t>> Cur::u16s(std::size_t n) {
  std::vector<std::uint16_t> out;
  // A caller's n may be unchecked, so the list grows with the data actually found.
  out.reserve(std::min<std::size_t>(n, 4));
  for (std::size_t i = 0; i < n; ++i) {
    TRY(auto v, u16());
    out.push_back(v);
  }
  return out;
}

Result<std::vector<std::uint32_t>> Cur::u32s(std::size_t n) {
  std::vector<std::uint32_t> out;
  out.reserve(std::min<std::size_t>(n, 4));
  for (std::size_t i = 0; i < n; ++i) {
    TRY(auto v, u32());
    out.push_back(v);
  }
  return out;
}

Result<std::vector<std::uint32_t>> Cur::u32_list() {
  TRY(auto n, count32());
  return u32s(n);
}

Result<void> Cur::done() const {
  if (pos_ == data_.size()) return {};
  return invalid(base::cat(what_, ": ", left(), " bytes left over"));
}

Result<std::vector<spr::Sprite>> Cur::inline_sprites(std::size_t n) {
  std::vector<spr::Sprite> out;
  out.reserve(std::min<std::size_t>(n, 65536));
  for (std::size_t i = 0; i < n; ++i) {
    spr::Sprite s;
    TRY(s.width, u16());
    TRY(s.height, u16());
    TRY(s.x_offset, i16());
    TRY(s.y_offset, i16());
    TRY(s.centre_width, u16());
    TRY(s.lift, u16());
    TRY_VOID(take(4));
    // A set top bit means a negative signed size: 0xFFFF is reported as -1. Passing sizes are at
    // most 32767 each.
    if ((s.width & 0x8000) || (s.height & 0x8000))
      return invalid(base::cat(what_, ": sprite ", i, " has size ", static_cast<std::int16_t>(s.width), "x",
                               static_cast<std::int16_t>(s.height)));
    TRY(auto px, take(static_cast<std::size_t>(s.width) * s.height));
    s.pixels.assign(px.begin(), px.end());
    out.push_back(std::move(s));
  }
  return out;
}

}  // namespace formats::cur
