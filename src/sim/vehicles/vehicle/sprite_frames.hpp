#pragma once
// The frame counts the vehicle code asks of the vehicle sprite file.
#include <cstdint>

namespace sim::vehicles::vehicle {

class SpriteFrames {
 public:
  virtual ~SpriteFrames() = default;
  // Frames of an animation's direction of an object type.
  virtual std::uint8_t anim_frames(std::uint16_t type, std::uint8_t anim, std::uint8_t dir) const = 0;
  // Frames of a part's direction; a part direction may have none.
  virtual std::uint8_t part_frames(std::int16_t type, std::uint8_t part, std::uint8_t dir) const = 0;
};

}  // namespace sim::vehicles::vehicle
