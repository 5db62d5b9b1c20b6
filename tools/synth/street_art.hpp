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
  OVERLAYS = 1070,  // + 0 to 3: a bench, a sign, a hydrant, a kiosk
  // A new city's pictures: the ground piece of every ground code the lot
  // layer lays (the look of ground code c is GROUND + c), then the layers of
  // the building styles (STYLES + 4 * style + part), the cut floors, the cut
  // bases and the railway's track pieces.
  GROUND = 1074,
  GROUND_CODES = 128,
  STYLES = GROUND + GROUND_CODES,
};

// A building's layers: the ground floor, two kinds of upper storey and the
// roof, stacked by a look's raises.
enum Part : std::uint8_t { FLOOR, STOREY_A, STOREY_B, ROOF, PARTS };
enum Style : std::uint8_t {
  S_HOUSE_RED,
  S_HOUSE_BROWN,
  S_SHOP,
  S_OFFICE_BLUE,
  S_OFFICE_SAND,
  S_OFFICE_GREEN,
  S_OFFICE_GREY,
  S_CIVIC,
  S_INDUSTRY,
  S_STATION,
  S_TENEMENT,
  STYLE_COUNT
};
constexpr std::uint16_t layer(Style s, Part p) { return static_cast<std::uint16_t>(STYLES + int{PARTS} * int{s} + int{p}); }
inline constexpr std::uint16_t CUT_TOP = STYLES + int{PARTS} * int{STYLE_COUNT};  // + 0, 1: a cut storey's floor
inline constexpr std::uint16_t CUT_BASE = CUT_TOP + 2;                  // + 0, 1: a cut building's base
inline constexpr std::uint16_t TRACK_STATION = CUT_BASE + 2;           // the track beside a platform
inline constexpr std::uint16_t TRACK = TRACK_STATION + 1;
inline constexpr std::uint16_t LOCATION_COUNT = TRACK + 1;

// The vehicle pictures (object types) of the synthetic vehicle sprites that
// the base scene's tram and train wear.
inline constexpr std::uint16_t TRAM_PICTURE = 18, ENGINE_PICTURE = 19;

// The roofs of the rooftop view, by the byte each location carries: a
// tile whose topmost location carries r shows roof r.
enum Roof : std::uint8_t {
  R_ASPHALT,
  R_LANE,  // a lane along y; R_LANE_X along x
  R_LANE_X,
  R_PAVE,
  R_GRASS,
  R_WATER,
  R_RAIL,
  R_TREES,
  R_TRAM,
  R_BRIDGE,
  R_BANK,
  R_GARDEN,
  R_STYLE,  // + style: the roofs of the building styles
  ROOF_COUNT = R_STYLE + STYLE_COUNT
};

// The four single location numbers of the locations file: the ground marker
// and the storey overlays of the ground, middle and upper layers.
inline constexpr std::array<std::uint16_t, 4> TAIL_WORDS = {MARKER, GROUND_OVERLAY, MIDDLE_OVERLAY, UPPER_OVERLAY};
// The pictures of a tile's overlay byte: the railway's track beside a
// platform (0) and on its own (1), as a new city's railway column carries
// them, then the street furniture of the synthetic cities (2 to 5).
inline constexpr std::array<std::uint16_t, 6> OVERLAY_TABLE = {TRACK_STATION, TRACK,        OVERLAYS + 0,
                                                               OVERLAYS + 1,  OVERLAYS + 2, OVERLAYS + 3};
inline constexpr std::uint8_t FIRST_FURNITURE_OVERLAY = 2;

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
  std::vector<std::uint8_t> roofs;  // per location: its Roof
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

// The look tables of the locations file: the first look of every look
// class, the look records (a record's first location and the sequences it
// may draw), the sequences (middle, extra and closing locations) and the
// three value lists (the cut tops, the cut bases, the overlay pictures).
// Ground looks (class 0, one per ground code) are single pieces; the
// building classes draw a style's storeys and roof.
struct LookRecord {
  std::vector<std::uint8_t> choices;
  std::uint16_t first = 0;
};
struct LookTable {
  std::vector<std::uint32_t> starts;
  std::vector<LookRecord> records;
  std::vector<std::array<std::vector<std::uint16_t>, 3>> sequences;
  std::array<std::vector<std::uint16_t>, 3> values;
};
const LookTable& look_table();
// The style of the buildings of look class `cls` and kind `kind`.
Style style_of(std::uint32_t cls, std::uint32_t kind);

// Whether quarter q ((v >= 48) + 2 (u >= 48)) of a new city's ground piece
// of street kind `code` is pavement, as its picture shows it: the block side
// of a lane and of a corner, the whole of a yard or a lawn.
bool ground_pavement(std::uint8_t code, std::uint8_t q);

// The palette index of the synthetic palette (red i, green 7i mod 256, blue
// 255 - i; entry 1 near black) nearest to a colour, never entry 0.
std::uint8_t ink(int r, int g, int b);

}  // namespace synth::street_art
