#pragma once
// What every service that reads the command line shares: the argument list,
// the presence test, the value lookup and the number forms of its values.
#include <charconv>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "base/text.hpp"

namespace game::shell {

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

// The argument right after the first argument equal to `option`; an option
// given as the last argument has no value.
inline std::optional<std::string_view> arg(Args args, std::string_view option) {
  for (std::size_t i = 0; i + 1 < args.size(); ++i)
    if (args[i] == option) return args[i + 1];
  return std::nullopt;
}

// Some argument equal to one of the options is followed by another.
inline bool followed(Args args, std::initializer_list<std::string_view> options) {
  for (std::size_t i = 0; i + 1 < args.size(); ++i)
    for (std::string_view o : options)
      if (args[i] == o) return true;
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

// Two signed numbers written with a separator: the text cut at the first
// `sep`, each piece trimmed of white space.
inline std::optional<std::pair<std::int32_t, std::int32_t>> two_numbers(std::string_view text, char sep) {
  auto at = text.find(sep);
  if (at == std::string_view::npos) return std::nullopt;
  auto a = number<std::int32_t>(base::trim(text.substr(0, at)));
  auto b = number<std::int32_t>(base::trim(text.substr(at + 1)));
  if (!a || !b) return std::nullopt;
  return std::pair{*a, *b};
}

// "3,4" or " 3 , 4 ": both pieces of the text cut at its first comma,
// trimmed and read as i32.
inline std::optional<std::pair<std::int32_t, std::int32_t>> pair(std::string_view text) {
  return two_numbers(text, ',');
}

// A value without white space and then without double quotes at both ends.
inline std::string_view unquoted(std::string_view v) { return base::trim(base::trim(v), '"'); }

}  // namespace game::shell
