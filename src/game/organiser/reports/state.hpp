#pragma once
// The organiser's reports pages' own state, kept while the organiser is open.

namespace game::organiser::reports {

struct State {
  bool operator==(const State&) const = default;
};

}  // namespace game::organiser::reports
