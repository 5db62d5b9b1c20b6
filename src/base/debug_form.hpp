#pragma once
// Debug forms of optional values and lists, as printed in messages written
// for another language's runtime: `Some(3)`, `None`, `[1, 2]`.
#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.hpp"

namespace base {

template <std::integral T>
std::string debug_opt(const std::optional<T>& v) {
  return v ? cat("Some(", *v, ")") : std::string("None");
}

template <std::integral T>
std::string debug_list(std::span<const T> v) {
  std::string out = "[";
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (i) out += ", ";
    out += cat(v[i]);
  }
  out += ']';
  return out;
}

template <std::integral T>
std::string debug_list(const std::vector<T>& v) {
  return debug_list(std::span<const T>(v));
}

// An ordered map of integers as `{1: 2, 3: 4}`; with `hex` keys and values
// in lower-case hexadecimal without prefix (`{a: 1f}`).
template <class Map>
std::string debug_map(const Map& m, bool hex_form = false) {
  std::string out = "{";
  bool first = true;
  for (const auto& [k, v] : m) {
    if (!first) out += ", ";
    first = false;
    if (hex_form) out += cat(hex(static_cast<std::uint64_t>(k)), ": ", hex(static_cast<std::uint64_t>(v)));
    else out += cat(static_cast<std::int64_t>(k), ": ", static_cast<std::int64_t>(v));
  }
  out += '}';
  return out;
}

// A text in double quotes with backslash escapes: \" \\ \t \r \n \0, other
// control characters as \u{..}; everything else as it stands.
inline std::string debug_str(std::string_view s) {
  std::string out = "\"";
  for (char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      case 0: out += "\\0"; break;
      default:
        if (c < 0x20 || c == 0x7F) out += cat("\\u{", hex(c), "}");
        else out += ch;
    }
  }
  out += '"';
  return out;
}

}  // namespace base
