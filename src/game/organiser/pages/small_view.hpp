#pragma once
// Rectangles of the 800 layout carried into 640-layout pixels.
#include <cstdint>

namespace game::organiser::pages {

struct ViewRect {
  std::int32_t x = 0, y = 0, w = 0, h = 0;
  std::uint64_t payload = 0;
  bool operator==(const ViewRect&) const = default;
};

// Each edge on its own: an edge on the map panel's border lands on the 640
// art's panel border, any other at four fifths rounded down. Without the
// 640 art or its map edge record every edge goes to four fifths.
ViewRect small_view(const ViewRect& r);

}  // namespace game::organiser::pages
