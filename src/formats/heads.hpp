#pragma once
// The heads file: the image tables, clothes, face groups and faces from
// which portraits are composed.
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "formats/cur.hpp"
#include "formats/error.hpp"

namespace formats::heads {

struct ClothesLayer {
  // Same shape: per row the candidate images and the table of each.
  std::vector<std::vector<std::uint32_t>> images;
  std::vector<std::vector<std::uint32_t>> tables;  // indices into Heads::names

  bool operator==(const ClothesLayer&) const = default;
};

struct Clothes {
  std::pair<ClothesLayer, ClothesLayer> layers;  // the first is drawn first

  bool operator==(const Clothes&) const = default;
};

struct Face {
  std::string name;  // image table of the face's own images
  std::uint32_t group = 0;
  // [0] head, [1] a feature without variants, [2]..[5] first images of four
  // features whose variant counts are counts[2]..[5].
  std::vector<std::uint32_t> sprites;
  std::vector<std::uint32_t> counts;
  std::uint16_t value = 0;

  bool operator==(const Face&) const = default;
};

struct Heads {
  // Texts are decoded as Latin-1, so that every byte maps to one character
  // and the image table's file can be found again from the name.
  std::vector<std::string> names;
  std::vector<Clothes> clothes;
  std::vector<std::vector<std::vector<std::uint32_t>>> groups;  // per group, per outfit class
  std::vector<std::pair<std::vector<std::uint32_t>, std::vector<std::uint32_t>>> pairs;  // men, women
  std::vector<Face> faces;

  bool operator==(const Heads&) const = default;
};

Result<Heads> parse(std::span<const std::uint8_t> bytes);

// One clothes layer: a row count, the row lengths, then images and tables.
Result<ClothesLayer> layer(cur::Cur& c);

}  // namespace formats::heads
