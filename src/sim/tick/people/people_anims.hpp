#pragma once
// The people animation table: one signed mark per animation frame.
#include <cstdint>
#include <vector>

#include "formats/people.hpp"

namespace sim::tick::people {

struct PeopleAnims {
  std::vector<std::vector<std::vector<std::int8_t>>> anims;  // per animation, direction, frame

  // Each frame's mark in animation, direction and frame order.
  static PeopleAnims from_sprites(const formats::people::PeopleSprites& sprites);

  bool operator==(const PeopleAnims&) const = default;
};

}  // namespace sim::tick::people
