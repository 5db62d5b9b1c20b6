#pragma once
// The synthetic installation's street pictures: the location tiles and the
// location grids of streets, water, parks, the railway, houses and shops,
// and the looks (layer lists) the synthetic cities give their tiles.
//
// A location is drawn in 32 x 32 cells: column i covers x from 32 i, its
// cells end at the tile's bottom corner (even columns) or 16 pixels below it
// (odd columns). In a location's own picture the tile's diamond has its
// corners at (0, -48), (96, -96), (192, -48) and (96, 0), and sub-tile
// position (u, v) lies at (u + v, (v - u) / 2 - 48). Variant 1, for the
// mirrored view, is the picture turned half round; variants 2 and 3 are the
// damaged looks.
#include <array>
#include <cstdint>
#include <vector>

namespace synth::street_art {

// Location numbers below 1000 have plain looks by number (the looks the
// simulation's own look tables name); the synthetic cities' looks start at
// 1000.
inline constexpr std::uint16_t GENERIC = 1000;
enum Loc : std::uint16_t {
  STREET = 1000,  // + 0 south, 1 north, 2 west, 3 east, 4 avenue south, 5 avenue north,
                  // 6 crossing north-south, 7 crossing east-west, 8 junction, 9 any other
  WATER = 1010,
  MEDIAN,
  GRASS,
  RAIL,
  TRUNK,
  TRUNK_TOP,
  CROWN,
  STUMP,      // a cut tree's base
  CUT_TRUNK,  // a cut tree's top layer
  HOUSE = 1020,      // + type 0 to 7
  SHOP = 1030,       // + type
  HOUSE_CUT = 1040,  // + type: the base left of a cut house
  SHOP_CUT = 1050,
  MARKER = 1060,  // the ground marker of a damaged lit building
  GROUND_OVERLAY,
  MIDDLE_OVERLAY,
  UPPER_OVERLAY,
  OVERLAYS = 1070,  // + 0 to 3: the pictures a tile's overlay byte names
  LOCATION_COUNT = 1074
};

// The four single location numbers of the locations file: the ground marker
// and the storey overlays of the ground, middle and upper layers.
inline constexpr std::array<std::uint16_t, 4> TAIL_WORDS = {MARKER, GROUND_OVERLAY, MIDDLE_OVERLAY, UPPER_OVERLAY};
inline constexpr std::array<std::uint16_t, 4> OVERLAY_TABLE = {OVERLAYS, OVERLAYS + 1, OVERLAYS + 2, OVERLAYS + 3};

struct Tile {
  std::array<std::uint8_t, 1024> pixels{};
  std::uint8_t layer = 1;  // the kind the street view draws: 1 or 4
};

struct Grid {
  std::uint32_t row_count = 0;  // columns of cells
  std::uint32_t col_count = 0;  // cells of an odd column
  std::vector<std::vector<std::uint32_t>> rows;
};

struct Art {
  std::vector<Tile> tiles;
  std::vector<std::array<Grid, 4>> locations;
};
// Built once.
const Art& art();

// A tile's look: its layers (ground first), their raises in cell rows, the
// top and base replacements of a cut tile and the overlay mask.
struct Look {
  std::vector<std::uint16_t> layers;
  std::vector<std::uint8_t> raises;
  std::uint16_t top = 0xFFFF, base = 0xFFFF;
  std::uint8_t mask = 0;
};
Look street(std::uint8_t street_kind);
Look plain(std::uint16_t location);
Look park();
Look house(std::uint16_t type);
Look shop(std::uint16_t type);

}  // namespace synth::street_art
