/*
 * Converts program text to the zero-closed Latin-1 bytes of a Str8 and back, and stores those
 * bytes behind a one-byte count.
 */
#include "formats/save/objects/text_record.hpp"

#include <algorithm>

#include "formats/utf8.hpp"

namespace formats::save::objects {

namespace chunks {

Str8 Str8::from_text(std::u32string_view text) {
  Str8 s;
  // 254 characters at most, so the closing zero fits the length byte.
  std::size_t n = std::min<std::size_t>(text.size(), 254);
  s.bytes.reserve(n + 1);
  for (std::size_t i = 0; i < n; ++i) s.bytes.push_back(static_cast<std::uint8_t>(text[i]));
  s.bytes.push_back(0);
  return s;
}

std::string Str8::text() const {
  // With no zero byte the search stops at the end, so all the bytes are text.
  auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
  return utf8::from_latin1(std::span<const std::uint8_t>(bytes.data(), static_cast<std::size_t>(end - bytes.begin())));
}

}  // namespace chunks

Result<void> Codec<chunks::Str8>::read(Cur& c, chunks::Str8& s) {
  TRY(auto n, c.u8());
  TRY(auto b, c.take(n));
  s.bytes.assign(b.begin(), b.end());
  return {};
}

void Codec<chunks::Str8>::write(const chunks::Str8& s, Out& out) {
  // The cast holds only up to 255 bytes; from_text (254 and the zero) and read (a one-byte count)
  // both stay within that.
  write::put_u8(out, static_cast<std::uint8_t>(s.bytes.size()));
  write::put_bytes(out, s.bytes);
}

void Codec<chunks::Str8>::debug(const chunks::Str8& s, std::string& out) {
  out += "Str8(";
  detail::debug_bytes(out, s.bytes);
  out += ')';
}

}  // namespace formats::save::objects
