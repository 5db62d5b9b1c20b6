#pragma once
// The organiser's orders pages' own state, kept while the organiser is open.

namespace game::organiser::orders {

struct State {
  // The clipboard: open, and its second switch.
  bool clip_open = false, clip_second = false;
  bool operator==(const State&) const = default;
};

}  // namespace game::organiser::orders
