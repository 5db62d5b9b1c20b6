#pragma once
// The people animation table: one signed mark per animation frame.
#include <cstdint>
#include <vector>

#include "formats/people.hpp"

namespace sim::world {

struct PeopleAnims {
  std::vector<std::vector<std::vector<std::int8_t>>> anims;  // per animation, direction, frame

  // Each frame's mark in animation, direction and frame order.
  static PeopleAnims from_sprites(const formats::people::PeopleSprites& sprites);
  // The table used without a people sprite file: 64 animations of 8
  // directions of 8 frames, every mark 2.
  static PeopleAnims fallback();

  // Directions of an animation: 8 beyond the table, else 1 to 255.
  std::uint8_t dirs(std::size_t anim) const {
    return anim < anims.size() ? count_1_255(anims[anim].size()) : 8;
  }
  // Frames of a direction: 1 beyond the table, else 1 to 255.
  std::uint8_t frames(std::size_t anim, std::size_t dir) const {
    if (anim >= anims.size() || dir >= anims[anim].size()) return 1;
    return count_1_255(anims[anim][dir].size());
  }

  bool operator==(const PeopleAnims&) const = default;

 private:
  static std::uint8_t count_1_255(std::size_t n) { return static_cast<std::uint8_t>(n == 0 ? 1 : n > 255 ? 255 : n); }
};

}  // namespace sim::world
