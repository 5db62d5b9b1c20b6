/*
 * Turns the sprite file into count tables nested as the file is, and answers part lookups from
 * them, falling back to the animation counts.
 */
#include "sim/vehicles/vehicle_anims.hpp"

#include <algorithm>

namespace sim::vehicles {

namespace {
// A count above 255 saturates: 300 gives 255, where a bare cast would wrap to 44.
std::uint8_t at_most_255(std::size_t n) { return static_cast<std::uint8_t>(std::min<std::size_t>(n, 255)); }
}  // namespace

VehicleAnims VehicleAnims::from_sprites(const formats::vehicles::VehicleSprites& sprites) {
  VehicleAnims v;
  v.counts.reserve(sprites.types.size());
  v.parts.reserve(sprites.types.size());
  for (const auto& t : sprites.types) {
    auto& anims = v.counts.emplace_back();
    for (const auto& a : t.anims) {
      auto& dirs = anims.emplace_back();
      for (const auto& d : a.directions) dirs.push_back(at_most_255(d.size()));
    }
    auto& parts = v.parts.emplace_back();
    for (const auto& p : t.parts) {
      auto& dirs = parts.emplace_back();
      for (const auto& d : p.dirs) dirs.push_back(PartFrames{d.dx, d.dy, at_most_255(d.frames.size())});
    }
  }
  return v;
}

// An in-range part may answer 0. Out of range, the part number is looked up as an animation, where
// 0 is read as 1.
std::uint8_t VehicleAnims::part_frames(std::int16_t type, std::uint8_t part, std::uint8_t dir) const {
  if (type >= 0 && static_cast<std::size_t>(type) < parts.size() && part < parts[type].size() &&
      dir < parts[type][part].size())
    return parts[type][part][dir].frames;
  return frames(static_cast<std::uint16_t>(type), part, dir);
}

}  // namespace sim::vehicles
