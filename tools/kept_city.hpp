#pragma once
// The tools that look into a new city: a seed or size word read as a plain
// decimal.
#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>
#include <system_error>

#include "game/session/session.hpp"

namespace tools::kept_city {

// A whole decimal word, nothing else.
inline std::optional<std::uint32_t> number(std::string_view s) {
  std::uint32_t v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
  return v;
}

}  // namespace tools::kept_city
