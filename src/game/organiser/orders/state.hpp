#pragma once
// The organiser's orders pages' own state, kept while the organiser is open.

namespace game::organiser::orders {

struct State {
  // The job card is open; the clipboard is open, and its second switch.
  bool card_open = false;
  bool clip_open = false, clip_second = false;
  bool operator==(const State&) const = default;
};

}  // namespace game::organiser::orders
