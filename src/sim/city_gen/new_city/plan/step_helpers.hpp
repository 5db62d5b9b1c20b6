#pragma once
// Small helpers the plan's steps share.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>
#include <utility>

#include "sim/city_gen/new_city/plan/frame.hpp"

namespace sim::city_gen::new_city::plan::step_helpers {

inline std::int32_t draw(GameRng& rng) { return static_cast<std::int32_t>(rng.next()); }

// A draw's low three bits as an offset of -4 … -1 or 1 … 4.
inline std::int32_t offset4(std::int32_t d) {
  const std::int32_t v = (d & 7) - 4;
  return v >= 0 ? v + 1 : v;
}

inline bool empty_on_plan(const CityPlan& p, std::int32_t x, std::int32_t y) {
  return p.on_plan(x, y) && p.empty_at(x, y);
}

inline std::unexpected<build::BuildError> fail(std::string text) {
  return std::unexpected(build::BuildError::layout_error(std::move(text)));
}

// Whether the river turns in the column (false off the plan).
inline bool turn_at(const CityPlan& p, std::int32_t col) {
  return col >= 0 && static_cast<std::size_t>(col) < p.river.size() && p.river[static_cast<std::size_t>(col)].turn == 1;
}

}  // namespace sim::city_gen::new_city::plan::step_helpers
