#pragma once
// The organiser's orders pages' own state, kept while the organiser is open.

namespace game::organiser::orders {

struct State {
  bool operator==(const State&) const = default;
};

}  // namespace game::organiser::orders
