#pragma once
// The tools that look into a new city: the standard build, with a copy kept
// of the city it made, and a seed or size word read as a plain decimal.
#include <charconv>
#include <cstdint>
#include <expected>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "game/session/session.hpp"

namespace tools::kept_city {

namespace nb = sim::city_gen::new_city::build;

// The city the last build made.
inline std::optional<nb::NewCity> last;

// The standard build, keeping a copy of what it made.
inline std::expected<nb::NewCity, nb::BuildError> keeping(sim::world::World templ, std::uint32_t seed,
                                                          const nb::NewGameSettings& settings,
                                                          std::optional<nb::Clock> clock) {
  auto made = game::session::CityBuild::standard().build_with_clock(std::move(templ), seed, settings, clock);
  if (made) last = *made;
  return made;
}

// A whole decimal word, nothing else.
inline std::optional<std::uint32_t> number(std::string_view s) {
  std::uint32_t v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
  return v;
}

}  // namespace tools::kept_city
