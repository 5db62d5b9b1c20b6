/*
 * Builds escaped, hexadecimal and lower-case copies of text, and compares and trims text in place.
 * The trim functions return views into the caller's characters, so those must outlive the result.
 */
#include "base/text.hpp"

#include "base/utf8.hpp"

namespace base {

std::string printable(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const utf8::Step st = utf8::next(s, i);
    const bool control = st.cp < 0x20 || (st.cp >= 0x7F && st.cp <= 0x9F);
    if (st.valid && !control) {
      // Doubling the backslash keeps a typed \x1b apart from an escaped byte 1B.
      if (s[i] == '\\') out += '\\';
      out.append(s.substr(i, st.len));
    } else {
      // A control character can take two bytes: U+0085 is stored as C2 85 and comes out as
      // \xc2\x85.
      for (std::size_t k = 0; k < st.len; ++k) out += cat("\\x", hex(static_cast<unsigned char>(s[i + k]), 2));
    }
    i += st.len;
  }
  return out;
}

std::string hex(std::uint64_t v, int width) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string out;
  // The body runs once even for 0, which gives "0". Digits come lowest first, hence the insertion
  // at the front; 0x2A at width 4 becomes "002a".
  do {
    out.insert(out.begin(), digits[v & 0xF]);
    v >>= 4;
  } while (v != 0);
  while (static_cast<int>(out.size()) < width) out.insert(out.begin(), '0');
  return out;
}

std::string lower_ascii(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = lower_ascii(c);
  return out;
}

bool same_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower_ascii(a[i]) != lower_ascii(b[i])) return false;
  return true;
}

bool ends_ignoring_case(std::string_view s, std::string_view suffix) {
  // The length test must come first, or the subtraction would wrap around.
  return s.size() >= suffix.size() && same_ignoring_case(s.substr(s.size() - suffix.size()), suffix);
}

std::string_view trim(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

std::string_view trim(std::string_view s, char c) {
  while (!s.empty() && s.front() == c) s.remove_prefix(1);
  while (!s.empty() && s.back() == c) s.remove_suffix(1);
  return s;
}

}  // namespace base
