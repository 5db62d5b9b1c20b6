#pragma once
// The organiser's money pages' own state, kept while the organiser is open.

namespace game::organiser::money {

struct State {
  bool operator==(const State&) const = default;
};

}  // namespace game::organiser::money
