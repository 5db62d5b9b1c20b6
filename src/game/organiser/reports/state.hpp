#pragma once
// The organiser's reports pages' own state, kept while the organiser is open.
#include <cstdint>
#include <optional>
#include <string>

namespace game::organiser::reports {

struct State {
  // The entry open for editing: its buffer and which entry and field.
  std::optional<std::string> edit;
  std::int32_t edit_entry = -1, edit_field = -1;

  // The maps page was entered by enlarging a page's map panel; the map's
  // zoom box is being drawn.
  bool enlarged = false, zoom = false;
  // A drag on a map panel (its area or an overlay) is running.
  bool map_drag = false;
  bool operator==(const State&) const = default;
};

}  // namespace game::organiser::reports
