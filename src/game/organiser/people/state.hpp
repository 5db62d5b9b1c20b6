#pragma once
// The organiser's people pages' own state, kept while the organiser is open.

namespace game::organiser::people {

struct State {
  bool operator==(const State&) const = default;
};

}  // namespace game::organiser::people
