#pragma once
// Frame counts of the vehicle and street-furniture sprite file: per object
// type, animation and direction, and per object type, part and direction.
#include <cstdint>
#include <tuple>
#include <vector>

#include "formats/vehicles.hpp"
#include "sim/vehicles/vehicle/sprite_frames.hpp"

namespace sim::vehicles {

struct PartFrames {
  std::int8_t dx = 0;
  std::int8_t dy = 0;
  std::uint8_t frames = 0;
  bool operator==(const PartFrames&) const = default;
};

struct VehicleAnims : vehicles::vehicle::SpriteFrames {
  std::vector<std::vector<std::vector<std::uint8_t>>> counts;  // [type][anim][dir], at most 255
  std::vector<std::vector<std::vector<PartFrames>>> parts;      // [type][part][dir]

  static VehicleAnims from_sprites(const formats::vehicles::VehicleSprites& sprites);

  // 8 for an empty table; 1 out of range; else the count, 0 read as 1.
  std::uint8_t frames(std::uint16_t type, std::uint8_t anim, std::uint8_t dir) const {
    if (counts.empty()) return 8;
    if (type >= counts.size() || anim >= counts[type].size() || dir >= counts[type][anim].size()) return 1;
    const std::uint8_t n = counts[type][anim][dir];
    return n == 0 ? std::uint8_t{1} : n;
  }
  // The train's lookups by direction: object types 6 (carriages) and 15
  // (the engine), animation 0.
  std::uint8_t carriage_frames(std::uint8_t dir) const { return frames(6, 0, dir); }
  std::uint8_t engine_frames(std::uint8_t dir) const { return frames(15, 0, dir); }

  std::uint8_t anim_frames(std::uint16_t type, std::uint8_t anim, std::uint8_t dir) const override {
    return frames(type, anim, dir);
  }
  std::uint8_t part_frames(std::int16_t type, std::uint8_t part, std::uint8_t dir) const override;

  bool operator==(const VehicleAnims& o) const { return counts == o.counts && parts == o.parts; }
};

}  // namespace sim::vehicles
