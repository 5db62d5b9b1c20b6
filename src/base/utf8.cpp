/*
 * Decodes and encodes UTF-8 by lead byte. next does the checking, and valid just steps through the
 * text with it until a step fails.
 */
#include "base/utf8.hpp"

namespace base::utf8 {

Step next(std::string_view s, std::size_t at) {
  auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
  const std::uint8_t c = byte(at);
  if (c < 0x80) return {c, 1, true};
  std::size_t len;
  // These bounds apply to the second byte alone; later bytes may be anything from 80 to BF.
  std::uint8_t lo = 0x80, hi = 0xBF;
  std::uint32_t cp;
  // C0 and C1 are left out because they could only start overlong forms of values below 0x80.
  if (c >= 0xC2 && c <= 0xDF) {
    len = 2;
    cp = c & 0x1Fu;
  } else if (c >= 0xE0 && c <= 0xEF) {
    len = 3;
    cp = c & 0x0Fu;
    // Below E0 A0 the value would fit in two bytes; above ED 9F the surrogates begin.
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    len = 4;
    cp = c & 0x07u;
    // F0 90 starts at U+10000 and F4 8F ends at U+10FFFF.
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    return {REPLACEMENT, 1, false};
  }
  for (std::size_t j = 1; j < len; ++j) {
    if (at + j >= s.size()) return {REPLACEMENT, j, false};
    const std::uint8_t d = byte(at + j);
    // The offending byte is not counted, so the next step starts on it: E2 82 41 gives length 2,
    // then 41 is read as a letter.
    if (d < (j == 1 ? lo : 0x80) || d > (j == 1 ? hi : 0xBF)) return {REPLACEMENT, j, false};
    cp = cp << 6 | (d & 0x3Fu);
  }
  return {cp, len, true};
}

bool valid(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    Step st = next(s, i);
    if (!st.valid) return false;
    i += st.len;
  }
  return true;
}

void append(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace base::utf8
