#pragma once
// Small text builders in place of std::format (not on this compiler).
#include <charconv>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace base {

namespace detail {
inline void append(std::string& out, std::string_view s) { out.append(s); }
inline void append(std::string& out, const char* s) { out.append(s); }
inline void append(std::string& out, const std::string& s) { out.append(s); }
inline void append(std::string& out, char c) { out.push_back(c); }
template <std::integral T>
  requires(!std::same_as<T, char> && !std::same_as<T, bool>)
void append(std::string& out, T v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}
inline void append(std::string& out, bool b) { out.append(b ? "true" : "false"); }
}  // namespace detail

// Concatenates texts and decimal integers: cat("chunk ", 12, ": ", text).
template <class... Args>
std::string cat(const Args&... args) {
  std::string out;
  (detail::append(out, args), ...);
  return out;
}

// Lower-case hexadecimal without prefix, at least `width` digits.
std::string hex(std::uint64_t v, int width = 1);

// A text safe to show on a terminal: well-formed UTF-8 as it stands, control
// characters (C0, DEL, C1) and the bytes of ill-formed sequences as \xNN (a
// backslash as \\), so that junk bytes read from a file cannot drive it.
std::string printable(std::string_view s);

// ASCII letters A to Z become a to z; every other byte stays as it is.
constexpr char lower_ascii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
std::string lower_ascii(std::string_view s);
// Equal when ASCII letters are compared without regard to case.
bool same_ignoring_case(std::string_view a, std::string_view b);
bool ends_ignoring_case(std::string_view s, std::string_view suffix);

// Without the ASCII white space (space, tab, line feed, vertical tab, form
// feed, carriage return) at both ends.
std::string_view trim(std::string_view s);
// Without the character `c` at both ends.
std::string_view trim(std::string_view s, char c);

// Calls f with each piece of `list` between the separators, in order, empty
// pieces included.
template <class F>
void each_piece(std::string_view list, char sep, F&& f) {
  for (std::size_t start = 0;;) {
    const std::size_t end = list.find(sep, start);
    f(list.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return;
    start = end + 1;
  }
}

}  // namespace base
