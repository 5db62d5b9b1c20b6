/*
 * Reads a frame size written as "1920x1080"; parse adds the lower and upper bounds to what
 * size_pair reads.
 */
#include "base/text.hpp"
#include "game/shell/hires.hpp"

#include <algorithm>
#include <string>

#include "game/shell/options.hpp"

namespace game::shell::hires {

std::optional<std::pair<std::int32_t, std::int32_t>> size_pair(std::string_view text) {
  std::string t = base::lower_ascii(text);
  return two_numbers(base::trim(t), 'x');
}

std::optional<std::pair<std::int32_t, std::int32_t>> parse(std::string_view text) {
  auto s = size_pair(text);
  if (!s) return std::nullopt;
  auto [w, h] = *s;
  // Refused only when both sides fit 1024x768: 1100x300 passes and becomes 1100x480.
  if (w <= 0 || h <= 0 || (w <= 1024 && h <= 768)) return std::nullopt;
  return std::pair{std::clamp(w, 640, 7680), std::clamp(h, 480, 4320)};
}

}  // namespace game::shell::hires
