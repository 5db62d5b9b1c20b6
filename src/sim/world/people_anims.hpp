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
  std::uint8_t dirs(std::size_t anim) const;
  // Frames of a direction: 1 beyond the table, else 1 to 255.
  std::uint8_t frames(std::size_t anim, std::size_t dir) const;

  bool operator==(const PeopleAnims&) const = default;
};

}  // namespace sim::world
