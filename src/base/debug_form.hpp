#pragma once
// Debug forms of optional values and lists, as printed in messages written
// for another language's runtime: `Some(3)`, `None`, `[1, 2]`.
#include <concepts>
#include <optional>
#include <span>
#include <string>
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

}  // namespace base
