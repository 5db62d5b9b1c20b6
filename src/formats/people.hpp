#pragma once
// The people sprite file: looks, look groups, layered animations and sprites.
#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "formats/error.hpp"
#include "formats/spr.hpp"

namespace formats::people {

inline constexpr std::size_t SLOTS = 25;

using Look = std::array<std::uint8_t, SLOTS>;  // byte s: the variant chosen for slot s

struct LookGroup {
  std::vector<std::uint16_t> first;
  std::vector<std::uint16_t> second;

  bool operator==(const LookGroup&) const = default;
};

struct Part {
  std::uint16_t offset = 0;  // added to the variant's base sprite
  std::uint8_t slot = 0;

  bool operator==(const Part&) const = default;
};

struct Frame {
  std::vector<Part> parts;  // drawing order
  std::int8_t mark = 0;

  bool operator==(const Frame&) const = default;
};

struct Anim {
  std::vector<std::vector<Frame>> directions;

  bool operator==(const Anim&) const = default;
};

struct PeopleSprites {
  std::vector<Look> looks;
  std::vector<LookGroup> look_groups;
  std::vector<Anim> anims;
  std::vector<spr::Sprite> sprites;
  // Per slot: entry v is the first sprite of variant v.
  std::array<std::vector<std::uint32_t>, SLOTS> bases;

  // The sprites of one picture in drawing order; empty when look, animation,
  // direction or frame is out of range. Parts that lead outside the tables
  // are skipped.
  std::vector<const spr::Sprite*> compose(std::size_t look, std::size_t anim, std::size_t dir,
                                          std::size_t frame) const;

  bool operator==(const PeopleSprites&) const = default;
};

Result<PeopleSprites> parse(std::span<const std::uint8_t> bytes);

}  // namespace formats::people
