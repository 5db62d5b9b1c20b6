#pragma once
// Where a sound is heard: audibility, distance, level and pan of a map
// position for the listener's view, and the doppler pitch of a moving source.
#include <cstdint>

namespace game::audio {

// The listener: the view's origin in the street view's pixel frame, the
// size of the heard area, and whether the view is mirrored.
struct Ear {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t w = 0;
  std::int32_t h = 0;
  bool flipped = false;
  bool operator==(const Ear&) const = default;
};

struct Placement {
  bool audible = false;
  std::int32_t distance = 0;  // pixels
  std::uint16_t volume = 0;   // level
  std::int16_t pan = 0;       // pixels, positive when left of the centre
  bool operator==(const Placement&) const = default;
};


// Distance in pixels from the centre of the heard area to a fine map
// position (tile * 96 + offset).
std::int32_t ear_distance(std::int32_t x, std::int32_t y, const Ear& ear);

Placement positional(std::int32_t x, std::int32_t y, const Ear& ear, std::uint16_t volume, std::int32_t radius,
                     std::int32_t full_radius);

// Playback rate for a source that moved from `previous` to `distance`.
std::uint32_t doppler_frequency(std::uint8_t factor, std::int32_t previous, std::int32_t distance);

}  // namespace game::audio
