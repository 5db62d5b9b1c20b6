#pragma once
// Where a tile of the street lies in the saved city's blocks, the tile facts
// the street and rooftop pictures draw it from, and the street palette.
#include <cstdint>
#include <optional>
#include <span>

#include "game/gfx/gang_colour.hpp"

namespace sim::world {
struct World;
}
namespace formats::save::city {
struct Tile;
}

namespace game::views::street {

// Borrowed from the world for one frame.
struct TileLook {
  std::span<const std::uint16_t> path_words;  // layers, ground first
  std::span<const std::uint8_t> path_bytes;   // each layer's raise in cell rows
  std::uint16_t path_e = 0;                   // top replacement
  std::uint16_t path_10 = 0;                  // base replacement; 0xFFFF none
  std::uint8_t kind = 0;
  std::uint8_t street_kind = 0;
  std::uint8_t b_6 = 0;  // overlay; 0xFF none
  std::uint8_t path_12 = 0;
  std::uint8_t building_bits = 0;
  std::uint8_t density = 0;
  bool lit = false;
  const formats::save::city::Tile* tile = nullptr;  // the saved tile
};

struct TileIndex {
  std::int32_t width = 0;   // tiles across
  std::int32_t height = 0;  // tiles down
  std::int32_t stride = 1;  // blocks per row, never 0

  static TileIndex make(const sim::world::World& w);
  // None off the map or for a tile missing from a short block.
  std::optional<TileLook> get(const sim::world::World& w, std::int32_t x, std::int32_t y) const;
  // The saved tile alone, by the same rule.
  const formats::save::city::Tile* saved(const sim::world::World& w, std::int32_t x, std::int32_t y) const;
};

// The street picture's palette: the given one, or with many gangs a copy
// whose entries 7, 62, 92 and 94 carry entry 179 in the colours of gang
// slots 4 to 7.
gfx::gang_colour::Palette street_palette(const gfx::Colours& palette, bool many_gangs);

}  // namespace game::views::street
