#pragma once
// The vehicle and street-furniture sprite file: object types with
// animations and separately animated parts, then the sprites.
#include <cstdint>
#include <span>
#include <vector>

#include "formats/cur.hpp"
#include "formats/error.hpp"
#include "formats/spr.hpp"

namespace formats::vehicles {

struct Frame {
  std::vector<std::uint16_t> sprites;  // numbers into VehicleSprites::sprites, drawing order
  std::uint8_t mark = 0;

  bool operator==(const Frame&) const = default;
};

struct Anim {
  std::vector<std::vector<Frame>> directions;

  bool operator==(const Anim&) const = default;
};

struct PartDir {
  std::vector<std::vector<std::uint16_t>> frames;  // each a list of sprite numbers
  std::int8_t dx = 0;
  std::int8_t dy = 0;

  bool operator==(const PartDir&) const = default;
};

struct Part {
  std::vector<PartDir> dirs;
  std::uint8_t key = 0;

  bool operator==(const Part&) const = default;
};

struct ObjectType {
  std::vector<Anim> anims;
  std::vector<Part> parts;

  bool operator==(const ObjectType&) const = default;
};

struct VehicleSprites {
  std::vector<ObjectType> types;  // index = object type number
  std::vector<spr::Sprite> sprites;

  bool operator==(const VehicleSprites&) const = default;
};

Result<VehicleSprites> parse(std::span<const std::uint8_t> bytes);

// A u8 count n, then n u16 values.
Result<std::vector<std::uint16_t>> u16_list(cur::Cur& c);

}  // namespace formats::vehicles
