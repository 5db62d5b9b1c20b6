#pragma once
// Tile sets (.tyl): square palette-indexed tiles.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "formats/error.hpp"

namespace formats::tyl {

struct Tile {
  std::vector<std::uint8_t> pixels;  // side x side, rows top to bottom
  std::size_t side = 0;

  bool operator==(const Tile&) const = default;
};

// A 32 x 32 tile of the location tile set with its two trailing words.
struct LocationTile {
  std::vector<std::uint8_t> pixels;  // 1,024 bytes
  std::uint16_t tag = 0;             // low 13 bits of the first word
  std::uint8_t layer = 0;            // top 3 bits of the first word
  std::uint16_t extra = 0;

  bool operator==(const LocationTile&) const = default;
};

// Tiles back to back; the length must be a multiple of side x side.
Result<std::vector<Tile>> parse_raw(std::span<const std::uint8_t> bytes, std::size_t side);
// A u32 tile count, then the tiles; bytes after the last one are ignored.
Result<std::vector<Tile>> parse_counted(std::span<const std::uint8_t> bytes, std::size_t side);
// Whole 1,028-byte records; a shorter remainder is ignored.
std::vector<LocationTile> parse_locations(std::span<const std::uint8_t> bytes);

}  // namespace formats::tyl
