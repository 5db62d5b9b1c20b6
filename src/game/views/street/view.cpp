/*
 * Converts between the view's corner, its picture centre and world points, and keeps the centre
 * inside the city.
 */
#include "game/views/street/view.hpp"

#include <algorithm>

#include "sim/world/world.hpp"

namespace game::views::street {

std::pair<std::int32_t, std::int32_t> StreetView::centre() const {
  if (mirrored) return {x - w / 2, y - h / 2 - 144};
  return {x + w / 2, y + h / 2 + 48};
}

// Undoes x = a + b, y = (b - a) / 2: picture point (400, 100) gives world point (100, 300).
std::pair<std::int32_t, std::int32_t> StreetView::centre_world() const {
  const auto [cx, cy] = centre();
  return {cx / 2 - cy, cx / 2 + cy};
}

void StreetView::centre_on(std::int32_t a, std::int32_t b, std::int32_t width_blocks, std::int32_t height_blocks) {
  a = std::clamp(a, 0, std::max(width_blocks, 0) * 480);
  b = std::clamp(b, 0, std::max(height_blocks, 0) * 480);
  if (mirrored) {
    // Clearing the two low bits rounds down to a multiple of 4, also below zero: -5 becomes -8.
    x = (a + b + w / 2) & ~3;
    y = (b - a) / 2 + h / 2 + 144;
  } else {
    x = (a + b - w / 2) & ~3;
    y = (b - a) / 2 - h / 2 - 48;
  }
}

void StreetView::centre_on(std::int32_t a, std::int32_t b, const sim::world::World& w) {
  centre_on(a, b, w.city_width(), w.city_height());
}

void StreetView::clamp(const sim::world::World& world) {
  const auto [a, b] = centre_world();
  if (a < 0 || b < 0 || a > world.city_width() * 480 || b > world.city_height() * 480) centre_on(a, b, world);
  else x &= ~3;
}

}  // namespace game::views::street
