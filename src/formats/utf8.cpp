/*
 * Converts between stored bytes and UTF-8 strings. The two functions that read UTF-8 walk it with
 * base::utf8::next and advance by the length it reports, so both depend on that length never being
 * zero.
 */
#include "formats/utf8.hpp"

#include <string_view>

#include "base/utf8.hpp"

namespace formats::utf8 {

std::string decode_lossy(std::span<const std::uint8_t> b) {
  const std::string_view s(reinterpret_cast<const char*>(b.data()), b.size());
  std::string out;
  out.reserve(b.size());
  for (std::size_t i = 0; i < s.size();) {
    const base::utf8::Step st = base::utf8::next(s, i);
    if (st.valid) out.append(s.substr(i, st.len));
    else base::utf8::append(out, base::utf8::REPLACEMENT);
    i += st.len;
  }
  return out;
}

std::string from_latin1(std::span<const std::uint8_t> bytes) {
  std::string out;
  // A lower bound only: bytes from 0x80 up take two bytes in UTF-8.
  out.reserve(bytes.size());
  for (auto c : bytes) base::utf8::append(out, c);
  return out;
}

std::vector<std::uint8_t> to_latin1(std::string_view text) {
  std::vector<std::uint8_t> out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const base::utf8::Step st = base::utf8::next(text, i);
    // The bytes C3 A9 become the single byte E9, while the euro sign (U+20AC) becomes '?'.
    out.push_back(st.cp < 256 ? static_cast<std::uint8_t>(st.cp) : std::uint8_t('?'));
    i += st.len;
  }
  return out;
}

}  // namespace formats::utf8
