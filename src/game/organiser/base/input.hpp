#pragma once
// The organiser's pointer rules: the 640 layout's pointer scaling and the
// hit test over a frame's registered rectangles.
#include <cstdint>

namespace game::organiser {

struct Organiser;

// Whether one of the organiser's editors (the legend's search, the save
// name) is shown holding the keyboard, as the pages draw it; the keys
// themselves follow `Organiser::editor_open` and `Organiser::edit_focus`.
bool editor_focus(const Organiser& o);

// A window coordinate in the 800 layout while the 640 layout is drawn:
// p * 5 / 4, rounded down.
constexpr std::int32_t scaled_coord(std::int32_t p) {
  const std::int64_t v = static_cast<std::int64_t>(p) * 5;
  return static_cast<std::int32_t>(v >= 0 ? v / 4 : -((-v + 3) / 4));
}

// Cursor numbers: the organiser's own, and blocked by a modal box.
inline constexpr std::int32_t CURSOR = 8;
inline constexpr std::int32_t CURSOR_BLOCKED = 9;

}  // namespace game::organiser
