#pragma once
// Measures of the floating windows' frames.
#include <cstdint>

namespace game::gfx {
struct Art;
}

namespace game::ui::windrag {

// Widths of the left and right borders, the height of the title bar (top
// border included) and of the bottom border.
struct Borders {
  std::int32_t left = 4;
  std::int32_t right = 4;
  std::int32_t title = 21;
  std::int32_t bottom = 4;

  // From the frame sheet's pieces: left edge 3, right edge 4, title bar 2,
  // bottom edge 7; a measure whose piece is missing keeps its default.
  static Borders of(const gfx::Art& art);
  bool operator==(const Borders&) const = default;
};

}  // namespace game::ui::windrag
