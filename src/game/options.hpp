#pragma once
// What every service that reads the command line shares: the argument list,
// the presence test and the number forms of its values.
#include <charconv>
#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace game {

// The key of the current user's values that the program reads and writes.
inline constexpr std::string_view REGISTRY_KEY = "SOFTWARE\\Tolvane";

// Every process argument, the program path first.
using Args = std::span<const std::string>;

// Some argument equals `option` exactly (the program path included).
inline bool present(Args args, std::string_view option) {
  for (const std::string& a : args)
    if (a == option) return true;
  return false;
}

// Decimal digits with an optional leading "+" ("-" too for signed types);
// anything else, an empty text or an overflow gives nothing.
template <std::integral T>
std::optional<T> number(std::string_view text) {
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) return std::nullopt;
  } else if (!text.empty() && text.front() == '-' && std::unsigned_integral<T>) {
    return std::nullopt;
  }
  if (text.empty() || text == "-") return std::nullopt;
  T v{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return v;
}

// ASCII white space trimmed at both ends.
inline std::string_view trim_blanks(std::string_view s) {
  auto ws = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
  while (!s.empty() && ws(s.front())) s.remove_prefix(1);
  while (!s.empty() && ws(s.back())) s.remove_suffix(1);
  return s;
}

// ASCII letters in lower case.
inline std::string lower_ascii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

}  // namespace game
