#pragma once
// The organiser's orders pages' own state, kept while the organiser is open.

namespace game::organiser::orders {

struct State {
  // The job card and the clipboard are open.
  bool card_open = false;
  bool clip_open = false;

  bool operator==(const State&) const = default;
};

}  // namespace game::organiser::orders
