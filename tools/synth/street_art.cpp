/*
 * Paints every picture of the synthetic street art by formula, cuts the pictures into 32 x 32
 * tiles shared by content, and names the locations that make up a street, a park, a building or an
 * entry of the look table. A Paint turns a pixel into a palette index; Builder::grid samples it
 * cell by cell, and Builder::location stores a plain and a half-turned version under a location
 * number. build() paints the locations first and then gives each a roof code, and art() keeps that
 * result for the life of the program. The Look functions and look_table() return location numbers
 * without touching the art, so the numbering they use must stay the one build() fills.
 */
#include "synth/street_art.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "synth/media.hpp"
#include "synth/street_city.hpp"

namespace synth::street_art {

namespace {

// Palette indices of the synthetic palette (red i, green 7i mod 256, blue
// 255 - i) that read as the colours named.
enum Ink : std::uint8_t {
  // Index 128 gives red 128, green 7 x 128 = 896 mod 256 = 128 and blue 127, a middle grey.
  // Several names below share an index, such as PAVE_EDGE, SLEEPER and BARK at 157, so a picture
  // can't be told apart by these values alone.
  ASPHALT = 128,
  ASPHALT_DARK = 126,
  PAVE = 165,
  PAVE_EDGE = 157,
  LINE = 254,
  ARROW = 36,
  STRIPE = 32,
  WATER_INK = 3,
  WAVE = 32,
  GRASS_INK = 140,
  GRASS_DARK = 99,
  MEDIAN_INK = 137,
  BED = 160,
  SLEEPER = 157,
  RAILS = 126,
  BARK = 157,
  LEAF = 143,
  LEAF_DARK = 134,
  RUBBLE = 160,
};

// A picture in a location's own coordinates: a palette index, 0 for none.
using Paint = std::function<std::uint8_t(std::int32_t x, std::int32_t y)>;

// The sub-tile position of a ground pixel, if it lies on the tile.
bool ground_at(std::int32_t x, std::int32_t y, std::int32_t& u, std::int32_t& v) {
  // Screen x is u + v and screen y is (v - u) / 2 - 48, so the tile is a diamond with x from 0 to
  // 190 and its middle at (96, -48). The code below inverts that.
  const std::int32_t s = x, d = 2 * (y + 48);  // u + v, v - u
  if (((s + d) & 1) != 0) {
    // Half pixels: round towards the tile's inside.
  }
  // d is even, so an odd x leaves a half here that the shift rounds down, also for negative sums.
  // u then takes the rest, which keeps u + v == x exact: x = 97, y = -48 gives v = 48 and u = 49.
  v = (s + d) >> 1;
  u = s - v;
  return u >= 0 && u < 96 && v >= 0 && v < 96;
}

// Collects the art while it is painted. seen maps the pixels of a tile to its index in art.tiles,
// so equal cells of different pictures share one tile.
struct Builder {
  Art art;
  std::map<std::array<std::uint8_t, 1024>, std::uint32_t> seen;

  Builder() {
    // Tile 0 must go in first: grid cells with no painted pixel find it through seen and get index
    // 0, so blank areas add no tiles.
    art.tiles.push_back(Tile{{}, 2});  // empty: never drawn
    seen[{}] = 0;
  }

  std::uint32_t tile(const std::array<std::uint8_t, 1024>& px) {
    // The index offered is the current size, the place a new tile is about to take. If the pixels
    // are known, emplace leaves the map alone and the older index is returned, so the push below
    // must happen only for a fresh entry.
    auto [it, fresh] = seen.emplace(px, static_cast<std::uint32_t>(art.tiles.size()));
    if (fresh) art.tiles.push_back(Tile{px, 1});
    return it->second;
  }

  // Samples p over six columns of 32 pixels, 192 in all, which covers the 191 pixel width of a
  // tile. g.rows[i] holds column i from top to bottom, despite its name; height is the cell count
  // of the odd columns, and the even ones have one cell less.
  Grid grid(const Paint& p, std::uint32_t height) {
    Grid g;
    g.row_count = 6;
    g.col_count = height;
    // Columns are staggered by half a cell. With height 4 the even columns have 3 cells for y -96
    // to -1, and the odd ones have 4 cells for y -112 to 15. A picture that rises above the top of
    // its columns is cut off there, so callers choose height from the picture's size.
    const std::int32_t top_even = -32 * std::int32_t(height - 1);
    for (std::uint32_t i = 0; i < 6; ++i) {
      const bool odd = (i % 2) != 0;
      const std::uint32_t cells = odd ? height : height - 1;
      std::vector<std::uint32_t> column;
      for (std::uint32_t j = 0; j < cells; ++j) {
        const std::int32_t top = top_even - (odd ? 16 : 0) + 32 * std::int32_t(j);
        std::array<std::uint8_t, 1024> px{};
        for (std::int32_t cy = 0; cy < 32; ++cy)
          for (std::int32_t cx = 0; cx < 32; ++cx) px[std::size_t(cy * 32 + cx)] = p(32 * std::int32_t(i) + cx, top + cy);
        column.push_back(tile(px));
      }
      g.rows.push_back(std::move(column));
    }
    return g;
  }

  // A location whose variant 1 is painted mirrored; 2 and 3 as 0.
  void location(std::uint16_t n, const std::function<Paint(bool mirrored)>& make, std::uint32_t height) {
    // The resize can move the array, so the reference to entry n is taken after it. Painting adds
    // tiles but no locations, which keeps that reference valid until the end. Numbers skipped on
    // the way get default entries.
    if (art.locations.size() <= n) art.locations.resize(std::size_t(n) + 1);
    auto& l = art.locations[n];
    l[0] = grid(make(false), height);
    l[1] = grid(make(true), height);
    l[2] = l[0];
    l[3] = l[0];
  }
};

// A flat tile painted by sub-tile position; mirrored, the position turns
// half round.
Paint flat(bool mirrored, std::function<std::uint8_t(std::int32_t u, std::int32_t v)> f) {
  // f is stored by value because the Paint outlives the call that made it. Pixels off the diamond
  // become 0, no pixel, and f sees only u and v from 0 to 95.
  return [mirrored, f](std::int32_t x, std::int32_t y) -> std::uint8_t {
    std::int32_t u, v;
    if (!ground_at(x, y, u, v)) return 0;
    // The half turn maps 0 to 95 and back, so a lane painted on the low u side appears on the high
    // one, and its arrow points the other way.
    if (mirrored) u = 95 - u, v = 95 - v;
    return f(u, v);
  };
}

// An arrow along the lane direction (du, dv) in the lane centred at (cu, cv).
bool arrow(std::int32_t u, std::int32_t v, std::int32_t cu, std::int32_t cv, std::int32_t du, std::int32_t dv) {
  // Along and across the direction.
  const std::int32_t a = (u - cu) * du + (v - cv) * dv, c = (u - cu) * dv - (v - cv) * du;
  // The shaft is 20 long and 5 wide, from a = -16 to 3. The head starts at a = 4 with |c| up to 9
  // and narrows to a single pixel at a = 13.
  if (a >= -16 && a < 4 && std::abs(c) <= 2) return true;  // shaft
  return a >= 4 && a < 14 && std::abs(c) <= 13 - a;        // head
}

// Colours one sub-tile position of a street tile. The tests run from the front layer to the back:
// pavement, then markings, then asphalt, with its dark two-pixel rim last, so the rim never
// crosses a pavement or an arrow.
std::uint8_t street_pixel(std::uint8_t kind, std::int32_t u, std::int32_t v) {
  const bool edge = u < 2 || v < 2 || u > 93 || v > 93;
  switch (kind) {
    case synth::SOUTH:  // runs +y, pavement on the west half (u < 48)
      if (u < 40) return u < 36 ? PAVE : PAVE_EDGE;
      // The lane is what the pavement leaves, u 40 to 95, so its arrow is centred at 68. The
      // northern lane is u 0 to 55 with its arrow at 28, and the west and east lanes do the same
      // in v.
      if (arrow(u, v, 68, 48, 0, 1)) return ARROW;
      return edge ? ASPHALT_DARK : ASPHALT;
    case synth::NORTH:
      if (u >= 56) return u >= 60 ? PAVE : PAVE_EDGE;
      if (arrow(u, v, 28, 48, 0, -1)) return ARROW;
      return edge ? ASPHALT_DARK : ASPHALT;
    case synth::WEST:
      if (v < 40) return v < 36 ? PAVE : PAVE_EDGE;
      if (arrow(u, v, 48, 68, -1, 0)) return ARROW;
      return edge ? ASPHALT_DARK : ASPHALT;
    case synth::EAST:
      if (v >= 56) return v >= 60 ? PAVE : PAVE_EDGE;
      if (arrow(u, v, 48, 28, 1, 0)) return ARROW;
      return edge ? ASPHALT_DARK : ASPHALT;
    case synth::AVENUE_SOUTH:
    case synth::AVENUE_NORTH: {
      // The dividing line is dashed, 12 on and 12 off along v: v 0 to 11 is painted and 12 to 23
      // is not. Both lanes of an avenue tile run the same way, hence one direction d for two
      // arrows.
      if ((u == 47 || u == 48) && (v / 12) % 2 == 0) return LINE;
      const std::int32_t d = kind == synth::AVENUE_SOUTH ? 1 : -1;
      if (arrow(u, v, 24, 48, 0, d) || arrow(u, v, 72, 48, 0, d)) return ARROW;
      return edge ? ASPHALT_DARK : ASPHALT;
    }
    case synth::CROSSING_NS:
    case synth::CROSSING_EW: {
      const std::int32_t along = kind == synth::CROSSING_NS ? u : v;
      const std::int32_t across = kind == synth::CROSSING_NS ? v : u;
      // The stripes fill a band 36 deep in the middle of the tile, 8 wide with gaps of 8. For
      // CROSSING_NS they are spaced along u and extend along v; CROSSING_EW swaps the two.
      if (across >= 30 && across < 66 && (along / 8) % 2 == 0) return STRIPE;
      return edge ? ASPHALT_DARK : ASPHALT;
    }
    case synth::JUNCTION_KIND:
      if (std::abs(u - v) <= 1 || std::abs(u + v - 95) <= 1) return LINE;
      return edge ? ASPHALT_DARK : ASPHALT;
    default:
      return (u + v) % 16 < 2 ? ASPHALT_DARK : ASPHALT;
  }
}

// A building of height `h` pixels on the footprint u0..u1 x v0..v1: its two
// visible walls and its roof; `face` gives the colour of each world face
// (0 the u0 face, 1 v1, 2 u1, 3 v0) and `decor` the pattern of a wall pixel
// (its position along the wall and its height).
Paint box(bool mirrored, std::int32_t u0, std::int32_t u1, std::int32_t v0, std::int32_t v1, std::int32_t h,
          std::function<std::uint8_t(std::int32_t face, std::int32_t along, std::int32_t up)> wall,
          std::function<std::uint8_t(std::int32_t u, std::int32_t v)> roof,
          std::function<std::uint8_t(std::int32_t u, std::int32_t v)> ground) {
  // Finds what a pixel shows by trying the roof, the left wall, the right wall and then the
  // ground, and the first hit wins. Mirroring turns the positions handed to the painters but not
  // the outline, so the footprint must be symmetric about the tile's middle, as 8 to 87 is (8 + 87
  // = 95).
  return [=](std::int32_t x, std::int32_t y) -> std::uint8_t {
    // The roof: the footprint lifted by h.
    std::int32_t u, v;
    // A roof point is drawn h pixels above its ground point, so adding h to y asks which ground
    // point this pixel would be. Testing it before the walls gives the shared edge at up == h to
    // the roof.
    if (ground_at(x, y + h, u, v) && u >= u0 && u <= u1 && v >= v0 && v <= v1) {
      const std::int32_t wu = mirrored ? 95 - u : u, wv = mirrored ? 95 - v : v;
      return roof(wu, wv);
    }
    // The left wall (u = u0) and the right wall (v = v1).
    {
      const std::int32_t vv = x - u0;
      // On the wall u is fixed at u0, so x alone gives v, and up is the distance from the wall's
      // foot to the pixel. With u0 = 8, x = 48 gives vv = 40 and a foot at y = 16 - 48 = -32, so y
      // = -42 lies 10 up.
      const std::int32_t up = (vv - u0) / 2 - 48 - y;
      if (vv >= v0 && vv <= v1 && up >= 0 && up <= h && x <= u0 + v1)
        return wall(mirrored ? 2 : 0, mirrored ? 95 - vv : vv, up);
    }
    {
      // The same for the wall with v fixed at v1: x gives u, and the foot is at (v1 - uu) / 2 -
      // 48. When mirrored, these two walls show world faces 3 and 2 in place of 1 and 0, with the
      // position along them reversed.
      const std::int32_t uu = x - v1;
      const std::int32_t up = (v1 - uu) / 2 - 48 - y;
      if (uu >= u0 && uu <= u1 && up >= 0 && up <= h) return wall(mirrored ? 3 : 1, mirrored ? 95 - uu : uu, up);
    }
    if (ground_at(x, y, u, v)) return ground(mirrored ? 95 - u : u, mirrored ? 95 - v : v);
    return 0;
  };
}

// a to d are the wall colours of world faces 0 to 3, in the numbering box() passes to its wall
// painter.
struct Colours {
  std::uint8_t a, b, c, d, roof, window;
};
// Per building type: the colours of its four faces, its roof and windows.
constexpr Colours TYPES[8] = {{186, 222, 188, 224, 201, 253}, {196, 233, 198, 235, 229, 37},
                              {137, 143, 139, 145, 132, 253}, {75, 40, 77, 42, 92, 253},
                              {97, 100, 95, 102, 127, 253},   {212, 216, 210, 218, 209, 37},
                              {157, 162, 155, 164, 160, 253}, {108, 104, 106, 102, 69, 37}};

// Heights repeat every four types: 40, 56, 72 and 88 pixels. build() sizes the grids of houses and
// shops from the same function, so a change here carries over to them.
std::int32_t type_height(std::uint16_t type) { return 40 + 16 * (type % 4); }

// Makes a whole building in one location, either full height or cut down to a 6 pixel stub with
// plain walls and its floor showing. The colours are copied into the painters, which run long
// after this function has returned.
Paint building(bool mirrored, std::uint16_t type, bool shop, bool cut) {
  const Colours c = TYPES[type % 8];
  const std::int32_t h = cut ? 6 : type_height(type);
  auto wall = [c, shop, cut, h](std::int32_t face, std::int32_t along, std::int32_t up) -> std::uint8_t {
    const std::uint8_t base = face == 0 ? c.a : face == 1 ? c.b : face == 2 ? c.c : c.d;
    if (cut) return base;
    if (up == 0 || up >= h - 1) return ASPHALT_DARK;
    if (shop && up >= 18 && up < 24) return (along / 6) % 2 ? 220 : 255;  // the awning
    if (shop && up < 16 && along % 24 >= 8 && along % 24 < 18) return face < 2 ? 36 : 183;  // shop windows
    if (up >= 24 || !shop) {
      // Storeys repeat every 16 pixels, with windows 7 high: up 8 to 14, 24 to 30 and so on. Below
      // up = 6 the remainder is negative and fails story >= 2, so no window appears there. In a
      // shop the first row allowed is up = 24, right above the awning.
      const std::int32_t story = (up - 6) % 16;
      if (story >= 2 && story < 9 && along % 16 >= 5 && along % 16 < 11) return c.window;
    }
    // The world face a wall shows: a mark near its start tells the four apart.
    if (along < 6 && up < 12) return face == 0 ? 254 : face == 1 ? 36 : face == 2 ? 220 : 3;
    return base;
  };
  auto roof = [c, cut, type](std::int32_t u, std::int32_t v) -> std::uint8_t {
    // A cut building: its floor, framed in its roof's colour.
    if (cut) return u < 14 || v < 14 || u > 81 || v > 81 ? c.roof : std::uint8_t((u / 12 + v / 12) % 2 ? PAVE_EDGE : PAVE);
    if (u % 24 < 2 || v % 24 < 2) return ASPHALT_DARK;
    // The building type as a row of dots along the roof's u edge.
    if (v >= 12 && v < 16 && u >= 12 && u < 12 + 8 * (type + 1) && (u - 12) % 8 < 4) return 253;
    return c.roof;
  };
  auto ground = [](std::int32_t, std::int32_t) -> std::uint8_t { return PAVE; };
  return box(mirrored, 8, 87, 8, 87, h, wall, roof, ground);
}

Paint tree_part(bool mirrored, std::int32_t part) {
  // The trunk in two parts, then the crown, each drawn 32 pixels up from its
  // own layer's place.
  return [mirrored, part](std::int32_t x, std::int32_t y) -> std::uint8_t {
    const std::int32_t cx = 96, cy = -48;  // the tile's middle
    const std::int32_t dx = x - cx, dy = y - cy;
    if (part < 2) {
      // The bark stripes alternate by column, and mirroring shifts them by one. For negative dx
      // the remainder is -1, which also counts as true, so the pattern runs evenly through the
      // middle.
      if (std::abs(dx) <= 3 && dy <= 0 && dy > -32) return (dx + (mirrored ? 1 : 0)) % 2 ? BARK : PAVE_EDGE;
      return 0;
    }
    // The crown is an ellipse centred 20 pixels above the tile's middle. Doubling the vertical
    // term flattens it: it reaches 25 pixels to each side but 18 up and down. Mirroring swaps the
    // light and the dark half.
    const std::int32_t r2 = dx * dx + (dy + 20) * (dy + 20) * 2;
    if (r2 < 26 * 26) return (dx > 0) != mirrored ? LEAF_DARK : LEAF;
    return 0;
  };
}

Paint small_thing(bool mirrored, std::uint8_t ink, std::uint8_t ink2, std::int32_t w, std::int32_t h, std::int32_t du,
                  std::int32_t dv) {
  return [=](std::int32_t x, std::int32_t y) -> std::uint8_t {
    // Only the foot point turns with the tile; the thing itself stays an upright w x h rectangle.
    // A foot at (70, 30) lies at x = 100, y = -68, and mirrored at (25, 65), which is x = 90, y =
    // -28.
    const std::int32_t u = mirrored ? 95 - du : du, v = mirrored ? 95 - dv : dv;
    const std::int32_t px = u + v, py = (v - u) / 2 - 48;
    // The lowest row is at py itself, and from there every fourth row upwards takes ink2.
    if (x >= px - w / 2 && x < px + w / 2 && y > py - h && y <= py) return (y - py) % 4 == 0 ? ink2 : ink;
    return 0;
  };
}


// A new city's ground pieces. Quarter q of a tile is (v >= 48) + 2 (u >= 48).
std::uint8_t quarter(std::int32_t u, std::int32_t v) { return static_cast<std::uint8_t>((v >= 48 ? 1 : 0) + (u >= 48 ? 2 : 0)); }

std::uint8_t paved(std::int32_t u, std::int32_t v) {
  if (u % 24 == 0 || v % 24 == 0) return PAVE_EDGE;
  return PAVE;
}

std::uint8_t grass(std::int32_t u, std::int32_t v) { return (u * 7 + v * 13) % 23 == 0 ? GRASS_DARK : GRASS_INK; }

std::uint8_t water(std::int32_t u, std::int32_t v) { return (u + 2 * v) % 20 < 2 ? WAVE : WATER_INK; }

// Asphalt with a pavement quarter and its kerb.
std::uint8_t corner(std::uint8_t q, std::int32_t u, std::int32_t v) {
  const bool edge = u < 2 || v < 2 || u > 93 || v > 93;
  if (quarter(u, v) == q) {
    // The kerb runs along the two inner sides of the quarter. Measuring from 47 makes it 5 wide in
    // a low half (43 to 47) and 4 in a high one (48 to 51).
    const std::int32_t du = std::abs(u - 47) , dv = std::abs(v - 47);
    return du < 5 || dv < 5 ? std::uint8_t{PAVE_EDGE} : paved(u, v);
  }
  return edge ? ASPHALT_DARK : ASPHALT;
}

// A lane without pavement: asphalt with the lane's arrow in the middle.
std::uint8_t bare_lane(std::uint8_t dir, std::int32_t u, std::int32_t v) {
  // dir counts south, north, west, east, the same order as LANE in ground_pixel(), and must be 0
  // to 3 since it indexes both arrays.
  static constexpr std::int32_t DU[4] = {0, 0, -1, 1}, DV[4] = {1, -1, 0, 0};
  if (arrow(u, v, 48, 48, DU[dir], DV[dir])) return ARROW;
  const bool edge = u < 2 || v < 2 || u > 93 || v > 93;
  return edge ? ASPHALT_DARK : ASPHALT;
}

// Tram rails along x (along_x) or y on asphalt.
std::uint8_t tram(bool along_x, bool along_y, std::int32_t u, std::int32_t v) {
  // The rail positions are symmetric under the half turn: 95 - 38 = 57 and 95 - 39 = 56. Rails
  // therefore meet between a plain and a mirrored tile.
  auto rail = [](std::int32_t a) { return a == 38 || a == 39 || a == 56 || a == 57; };
  if (along_x && rail(v)) return PAVE_EDGE;
  if (along_y && rail(u)) return PAVE_EDGE;
  const bool edge = u < 2 || v < 2 || u > 93 || v > 93;
  return edge ? ASPHALT_DARK : ASPHALT;
}

// The bank of a river: water on the side `side` (0 +x, 1 -x, 2 +y, 3 -y).
std::uint8_t bank(std::uint8_t side, std::int32_t u, std::int32_t v) {
  // d grows from the land side towards the water side, so one set of limits serves all four banks:
  // grass below 38, an edge from 38 to 43, water from 44.
  const std::int32_t d = side == 0 ? u : side == 1 ? 95 - u : side == 2 ? v : 95 - v;
  if (d >= 44) return water(u, v);
  if (d >= 38) return PAVE_EDGE;
  return grass(u, v);
}

// Chooses the picture of a ground code. The branches cover separate ranges, and a code that none
// of them takes ends as plain pavement. ground_roof() and ground_pavement() classify the same
// codes, so a change of meaning here has to be carried into them.
std::uint8_t ground_pixel(std::uint8_t code, std::int32_t u, std::int32_t v) {
  static constexpr std::uint8_t LANE[4] = {synth::SOUTH, synth::NORTH, synth::WEST, synth::EAST};
  const bool edge = u < 2 || v < 2 || u > 93 || v > 93;
  const std::uint8_t asphalt = edge ? ASPHALT_DARK : ASPHALT;
  if (code <= 3) return street_pixel(LANE[code], u, v);
  // (code - 32) % 4 turns 33, 34, 35 and 36 into 1, 2, 3 and 0.
  if (code >= 33 && code <= 36) return street_pixel(LANE[(code - 32) % 4], u, v);  // 33..36 lie as 1, 2, 3, 0
  if (code >= 8 && code <= 11) return bare_lane(static_cast<std::uint8_t>(code - 8), u, v);
  // The inner and the outer corners: cells 20, 0, 4, 24 of a block.
  static constexpr std::uint8_t INNER[4] = {1, 3, 2, 0};
  // INNER gives the paved quarter in the numbering of quarter(); code 4 paves quarter 1, where u <
  // 48 and v >= 48. ground_pavement() repeats this table.
  if (code >= 4 && code <= 7) return corner(INNER[code - 4], u, v);
  if (code >= 16 && code <= 19) return corner(INNER[code - 16], u, v);
  if (code == 20 || code == 40 || code == 55) return paved(u, v);
  if (code == 37) return tram(true, false, u, v);
  if (code == 38) return tram(false, true, u, v);
  if (code == 39) return tram(true, true, u, v);
  if (code == 41 || (code >= 64 && code <= 67)) return grass(u, v);
  if (code >= 56 && code <= 63) {
    // Gardens: grass with a bed of flowers or a hedge along one side.
    const std::int32_t d = code % 4 == 0 ? u : code % 4 == 1 ? v : code % 4 == 2 ? 95 - u : 95 - v;
    if (d < 12) return code < 60 ? LEAF_DARK : LEAF;
    if (code >= 60 && std::abs(u - 48) < 14 && std::abs(v - 48) < 14) return (u + v) % 6 < 3 ? ARROW : LINE;
    return grass(u, v);
  }
  if (code >= 68 && code <= 71) return bank(static_cast<std::uint8_t>(code - 68), u, v);
  if (code >= 72 && code <= 83) {
    // The river's diagonal: a bank across one corner.
    const std::int32_t k = (code - 72) % 4;
    const std::int32_t a = k % 2 ? 95 - u : u, b = k / 2 ? 95 - v : v;
    if (a + b < 40) return grass(u, v);
    if (a + b < 48) return PAVE_EDGE;
    return water(u, v);
  }
  if (code == 84) return water(u, v);
  if (code >= 85 && code <= 90) {
    // A bridge's end: its deck with parapets.
    if (u < 8 || u > 87 || v < 8 || v > 87) return PAVE_EDGE;
    return asphalt;
  }
  if (code == 54) return (u == 47 || u == 48 || v == 47 || v == 48) && (u + v) % 12 < 5 ? std::uint8_t{ASPHALT_DARK} : asphalt;
  if (code >= 12 && code <= 15) return asphalt;
  if (code >= 21 && code <= 32) return asphalt;
  return paved(u, v);
}

// Reduces a ground code to the coarser roof kind stored in Art::roofs. The lane codes split by
// axis: those running along v give R_LANE, those along u give R_LANE_X.
Roof ground_roof(std::uint8_t code) {
  if (code <= 1 || code == 33 || code == 36 || code == 8 || code == 9) return R_LANE;
  if (code == 2 || code == 3 || code == 34 || code == 35 || code == 10 || code == 11) return R_LANE_X;
  // Two groups share this test, and the return separates them: the corner codes 4 to 7 and 16 to
  // 19 become asphalt, while 20, 40, 55 and those above 90 become pavement.
  if (code == 20 || code == 40 || code == 55 || code > 90 || (code >= 4 && code <= 7) || (code >= 16 && code <= 19))
    return code >= 4 && code <= 19 ? R_ASPHALT : R_PAVE;
  if (code >= 37 && code <= 39) return R_TRAM;
  if (code == 41 || (code >= 64 && code <= 67)) return R_GRASS;
  if (code >= 56 && code <= 63) return R_GARDEN;
  if (code >= 68 && code <= 83) return R_BANK;
  if (code == 84) return R_WATER;
  if (code >= 85 && code <= 90) return R_BRIDGE;
  return R_ASPHALT;
}

// The colours of a building style.
struct StyleInk {
  std::uint8_t light, dark, trim, window, lit, roof, roof_edge, door;
  bool shopfront;
};

// Each colour costs a search of the whole palette in ink(), so painters call this once when they
// are made and keep the result rather than asking per pixel.
StyleInk style_ink(Style s) {
  switch (s) {
    case S_HOUSE_RED: return {ink(178, 60, 40), ink(130, 40, 30), ink(220, 210, 190), ink(40, 50, 90), ink(250, 230, 120), ink(120, 50, 40), ink(80, 30, 30), ink(90, 50, 20), false};
    case S_HOUSE_BROWN: return {ink(150, 100, 60), ink(110, 70, 40), ink(230, 220, 200), ink(40, 50, 90), ink(250, 230, 120), ink(90, 70, 60), ink(60, 40, 30), ink(60, 40, 20), false};
    case S_SHOP: return {ink(230, 210, 160), ink(180, 160, 120), ink(200, 40, 40), ink(60, 140, 200), ink(250, 240, 160), ink(160, 150, 140), ink(110, 100, 90), ink(120, 60, 30), true};
    case S_OFFICE_BLUE: return {ink(100, 130, 200), ink(60, 90, 150), ink(220, 220, 230), ink(200, 230, 250), ink(250, 250, 200), ink(90, 100, 130), ink(50, 60, 90), ink(40, 40, 60), false};
    case S_OFFICE_SAND: return {ink(220, 190, 130), ink(170, 140, 90), ink(250, 240, 220), ink(60, 80, 120), ink(250, 230, 120), ink(150, 130, 100), ink(100, 90, 70), ink(70, 50, 30), false};
    case S_OFFICE_GREEN: return {ink(110, 170, 120), ink(70, 120, 80), ink(230, 240, 230), ink(40, 60, 80), ink(250, 240, 160), ink(90, 120, 100), ink(50, 80, 60), ink(40, 60, 40), false};
    case S_OFFICE_GREY: return {ink(160, 160, 165), ink(115, 115, 120), ink(230, 230, 230), ink(50, 60, 90), ink(250, 240, 170), ink(120, 120, 125), ink(80, 80, 85), ink(50, 50, 50), false};
    case S_CIVIC: return {ink(235, 230, 215), ink(190, 185, 170), ink(140, 130, 110), ink(70, 80, 110), ink(250, 240, 180), ink(170, 170, 160), ink(120, 120, 110), ink(110, 80, 40), false};
    case S_INDUSTRY: return {ink(120, 90, 80), ink(85, 60, 55), ink(60, 60, 60), ink(150, 170, 160), ink(230, 200, 120), ink(90, 80, 80), ink(50, 45, 45), ink(70, 70, 70), false};
    case S_STATION: return {ink(200, 170, 120), ink(150, 120, 80), ink(90, 60, 30), ink(80, 100, 130), ink(250, 230, 140), ink(90, 110, 90), ink(60, 80, 60), ink(90, 60, 30), false};
    case S_TENEMENT: return {ink(190, 120, 90), ink(140, 85, 65), ink(210, 200, 180), ink(50, 60, 80), ink(240, 220, 130), ink(110, 90, 80), ink(70, 60, 50), ink(80, 50, 30), false};
    case STYLE_COUNT: break;
  }
  // Reached for STYLE_COUNT or a value outside the enum. The nested call ends at once because
  // S_OFFICE_GREY has its own case.
  return style_ink(S_OFFICE_GREY);
}

constexpr std::int32_t LAYER_H = 64;  // a layer's raise of two cell rows
// The two limits add up to 95, so the half turn maps the footprint onto itself and mirrored walls
// and roofs keep their outline.
constexpr std::int32_t FOOT0 = 6, FOOT1 = 89;

// The walls of one layer of a building (up 0 to LAYER_H - 1) on its
// footprint; the ground floor stands on its pavement, the roof is the
// footprint at the layer's own height.
Paint storey(bool mirrored, Style style, Part part) {
  // Paints one layer of a building made of stacked locations, unlike building(), which holds a
  // whole one. A roof is not lifted here; it lies flat and relies on being placed at the height of
  // the layer above the last storey.
  const StyleInk c = style_ink(style);
  if (part == ROOF) {
    return flat(mirrored, [c, style](std::int32_t u, std::int32_t v) -> std::uint8_t {
      if (u < FOOT0 || u > FOOT1 || v < FOOT0 || v > FOOT1) return 0;
      if (u < FOOT0 + 4 || u > FOOT1 - 4 || v < FOOT0 + 4 || v > FOOT1 - 4) return c.roof_edge;
      // A chimney, a skylight or a water tank by style.
      const std::int32_t du = u - 34, dv = v - 58;
      // This test comes before the trim block, and its band u 32 to 47 covers the block's u 34 to
      // 43, so S_INDUSTRY shows stripes where the other styles show the block.
      if (style == S_INDUSTRY && (u / 16) % 2 == 0) return c.roof_edge;
      if (du >= 0 && du < 10 && dv >= 0 && dv < 10) return c.trim;
      return (u + v) % 32 < 2 ? c.roof_edge : c.roof;
    });
  }
  return [=](std::int32_t x, std::int32_t y) -> std::uint8_t {
    const std::int32_t h = LAYER_H;
    auto wall = [&](std::int32_t face, std::int32_t along, std::int32_t up) -> std::uint8_t {
      const std::uint8_t base = face == 0 || face == 2 ? c.light : c.dark;
      // The top three rows are trim in each wall part, so the joint to the next layer is a visible
      // band whatever lies below it.
      if (up >= h - 3) return c.trim;
      if (part == FLOOR) {
        if (up < 3) return ASPHALT_DARK;
        if (c.shopfront) {
          if (up >= 34 && up < 44) return (along / 8) % 2 ? c.trim : c.lit;  // the awning
          if (up >= 6 && up < 32 && along % 28 >= 4 && along % 28 < 24) return c.window;
          return base;
        }
        // Faces 0 and 2 are the left wall in the plain and the mirrored picture, so a door shows
        // in both. It is tested before the windows because their ranges overlap.
        if (face % 2 == 0 && along >= 38 && along < 54 && up < 34) return c.door;
        if (up >= 16 && up < 40 && along % 20 >= 7 && along % 20 < 14) return c.window;
        return base;
      }
      if (up < 2) return c.trim;
      // With these numbers STOREY_A has windows 7 wide at 4 to 10 of every 16, and STOREY_B has
      // windows 14 wide at 5 to 18 of every 24.
      const std::int32_t period = part == STOREY_A ? 16 : 24, width = part == STOREY_A ? 7 : 14;
      // up / 32 changes from 0 to 1 inside the window's range of 14 to 45, so the lit colour is
      // chosen separately below and above 32. Column 0 is lit in its lower part and column 4 in
      // its upper part.
      if (up >= 14 && up < 46 && along % period >= (period - width) / 2 && along % period < (period + width) / 2)
        return (along / period + up / 32) % 5 == 0 ? c.lit : c.window;
      return base;
    };
    // The left wall (u = FOOT0) and the right wall (v = FOOT1).
    {
      const std::int32_t vv = x - FOOT0;
      const std::int32_t up = (vv - FOOT0) / 2 - 48 - y;
      // up stops short of h, so a layer fills rows 0 to 63 and the one raised by LAYER_H continues
      // at 64 without overlap.
      if (vv >= FOOT0 && vv <= FOOT1 && up >= 0 && up < h && x <= FOOT0 + FOOT1)
        return wall(mirrored ? 2 : 0, mirrored ? 95 - vv : vv, up);
    }
    {
      const std::int32_t uu = x - FOOT1;
      const std::int32_t up = (FOOT1 - uu) / 2 - 48 - y;
      if (uu >= FOOT0 && uu <= FOOT1 && up >= 0 && up < h) return wall(mirrored ? 3 : 1, mirrored ? 95 - uu : uu, up);
    }
    std::int32_t u, v;
    // Only the ground floor paints the tile around the walls. Upper storeys leave 0 there, so that
    // what is drawn beneath them stays visible.
    if (part == FLOOR && ground_at(x, y, u, v)) return paved(u, v);
    return 0;
  };
}

// A cut storey's floor (at its layer's height) or a cut building's base.
Paint cut(bool mirrored, bool base, std::uint8_t variant) {
  const std::uint8_t frame = variant ? ink(150, 120, 90) : ink(120, 110, 100);
  return flat(mirrored, [=](std::int32_t u, std::int32_t v) -> std::uint8_t {
    // A base stands on the ground and fills its surroundings with pavement; a cut top leaves them
    // empty, as it lies above other layers.
    if (u < FOOT0 || u > FOOT1 || v < FOOT0 || v > FOOT1) return base ? paved(u, v) : 0;
    if (u < FOOT0 + 5 || u > FOOT1 - 5 || v < FOOT0 + 5 || v > FOOT1 - 5) return frame;
    return (u / 12 + v / 12) % 2 ? PAVE_EDGE : PAVE;
  });
}

// The railway's track along y, over the tile's own look; beside a platform
// when `station`.
Paint track(bool mirrored, bool station) {
  return flat(mirrored, [station](std::int32_t u, std::int32_t v) -> std::uint8_t {
    // The platform is tested before the track's limits because it covers u 68 to 91, partly over
    // the bed, which otherwise reaches to 74. Outside both the result is 0, so the tile below
    // shows.
    if (station && u >= 68 && u < 92) return u == 68 || u == 69 ? PAVE_EDGE : PAVE;
    if (u < 22 || u > 74) return 0;
    if (u == 32 || u == 33 || u == 62 || u == 63) return RAILS;
    if (v % 12 < 3 && u > 24 && u < 72) return SLEEPER;
    return BED;
  });
}

// Fills a Builder in a fixed order: the plain looks, the numbered locations, and last the roof
// codes, whose array is sized by the finished list of locations.
Art build() {
  Builder b;
  // Plain looks by number: eight styles of low blocks.
  for (std::uint16_t n = 0; n < GENERIC; ++n) {
    if (n < 8) {
      b.location(n, [n](bool m) { return building(m, n, false, false); }, 6);
      continue;
    }
    // push_back puts the copy at index n only because the list holds exactly n entries here, so
    // this loop has to run before any higher location is made. The copies share the tiles of the
    // first eight.
    b.art.locations.push_back(b.art.locations[n % 8]);
  }
  for (std::uint8_t k = 0; k < 10; ++k) {
    static constexpr std::uint8_t KINDS[10] = {synth::SOUTH,       synth::NORTH,       synth::WEST,        synth::EAST,
                                               synth::AVENUE_SOUTH, synth::AVENUE_NORTH, synth::CROSSING_NS,
                                               synth::CROSSING_EW, synth::JUNCTION_KIND, 99};
    const std::uint8_t kind = KINDS[k];
    // The order of KINDS fixes which picture STREET + k holds. street() repeats that order, and
    // the roof codes below rely on it too.
    b.location(std::uint16_t(STREET + k), [kind](bool m) { return flat(m, [kind](auto u, auto v) { return street_pixel(kind, u, v); }); }, 4);
  }
  b.location(WATER, [](bool m) {
    return flat(m, [](std::int32_t u, std::int32_t v) -> std::uint8_t { return (u + 2 * v) % 20 < 2 ? WAVE : WATER_INK; });
  }, 4);
  b.location(MEDIAN, [](bool m) {
    return flat(m, [](std::int32_t u, std::int32_t) -> std::uint8_t { return u > 40 && u < 56 ? MEDIAN_INK : ASPHALT; });
  }, 4);
  b.location(GRASS, [](bool m) {
    return flat(m, [](std::int32_t u, std::int32_t v) -> std::uint8_t { return (u * 7 + v * 13) % 23 == 0 ? GRASS_DARK : GRASS_INK; });
  }, 4);
  b.location(RAIL, [](bool m) {
    return flat(m, [](std::int32_t u, std::int32_t v) -> std::uint8_t {
      if (u == 32 || u == 33 || u == 62 || u == 63) return RAILS;
      if (v % 12 < 3 && u > 24 && u < 72) return SLEEPER;
      return BED;
    });
  }, 4);
  b.location(TRUNK, [](bool m) { return tree_part(m, 0); }, 4);
  b.location(TRUNK_TOP, [](bool m) { return tree_part(m, 1); }, 4);
  b.location(CROWN, [](bool m) { return tree_part(m, 2); }, 4);
  b.location(STUMP, [](bool m) {
    return flat(m, [](std::int32_t u, std::int32_t v) -> std::uint8_t {
      return std::abs(u - 48) < 5 && std::abs(v - 48) < 5 ? BARK : GRASS_DARK;
    });
  }, 4);
  b.location(CUT_TRUNK, [](bool m) { return small_thing(m, BARK, RUBBLE, 8, 10, 48, 48); }, 4);
  for (std::uint16_t t = 0; t < 8; ++t) {
    // The division rounds up the pixels needed, and the extra cell makes up for the even columns
    // being one shorter. Type 0, 40 high, gives 183 / 32 = 5, plus 1 = 6 cells; type 3, 88 high,
    // gives 8.
    const std::uint32_t cells = std::uint32_t(96 + type_height(t) + 16 + 31) / 32 + 1;
    b.location(std::uint16_t(HOUSE + t), [t](bool m) { return building(m, t, false, false); }, cells);
    b.location(std::uint16_t(SHOP + t), [t](bool m) { return building(m, t, true, false); }, cells);
    b.location(std::uint16_t(HOUSE_CUT + t), [t](bool m) { return building(m, t, false, true); }, 4);
    b.location(std::uint16_t(SHOP_CUT + t), [t](bool m) { return building(m, t, true, true); }, 4);
  }
  b.location(MARKER, [](bool m) {
    return flat(m, [](std::int32_t u, std::int32_t v) -> std::uint8_t { return std::abs(u - v) < 3 || std::abs(u + v - 95) < 3 ? 183 : 0; });
  }, 4);
  b.location(GROUND_OVERLAY, [](bool m) {
    return flat(m, [](std::int32_t u, std::int32_t v) -> std::uint8_t { return (u % 16 < 3 && v % 16 < 3) ? 219 : 0; });
  }, 4);
  b.location(MIDDLE_OVERLAY, [](bool m) { return small_thing(m, 74, 36, 6, 14, 20, 76); }, 4);
  b.location(UPPER_OVERLAY, [](bool m) { return small_thing(m, 36, 74, 14, 6, 48, 48); }, 4);
  b.location(OVERLAYS + 0, [](bool m) { return small_thing(m, 200, 157, 18, 6, 70, 30); }, 4);   // a bench
  b.location(OVERLAYS + 1, [](bool m) { return small_thing(m, 220, 255, 10, 24, 80, 20); }, 4);  // a sign
  b.location(OVERLAYS + 2, [](bool m) { return small_thing(m, 183, 220, 6, 10, 20, 20); }, 4);   // a hydrant
  b.location(OVERLAYS + 3, [](bool m) { return small_thing(m, 92, 36, 16, 20, 75, 75); }, 4);    // a kiosk
  for (std::uint16_t c = 0; c < GROUND_CODES; ++c) {
    const auto code = static_cast<std::uint8_t>(c);
    b.location(static_cast<std::uint16_t>(GROUND + c), [code](bool m) {
      return flat(m, [code](std::int32_t u, std::int32_t v) { return ground_pixel(code, u, v); });
    }, 4);
  }
  // The same sum for a storey: 207 / 32 = 6, plus 1 = 7. The even columns then reach 192 pixels
  // up, more than the 160 of a tile with its wall. Roof parts are flat and need 4.
  const std::uint32_t tall = std::uint32_t(96 + LAYER_H + 16 + 31) / 32 + 1;
  for (std::uint8_t st = 0; st < STYLE_COUNT; ++st)
    for (std::uint8_t p = 0; p < PARTS; ++p) {
      const auto style = static_cast<Style>(st);
      const auto part = static_cast<Part>(p);
      b.location(layer(style, part), [style, part](bool m) { return storey(m, style, part); }, part == ROOF ? 4 : tall);
    }
  for (std::uint8_t k = 0; k < 2; ++k) {
    b.location(static_cast<std::uint16_t>(CUT_TOP + k), [k](bool m) { return cut(m, false, k); }, 4);
    b.location(static_cast<std::uint16_t>(CUT_BASE + k), [k](bool m) { return cut(m, true, k); }, 4);
  }
  b.location(TRACK_STATION, [](bool m) { return track(m, true); }, 4);
  b.location(TRACK, [](bool m) { return track(m, false); }, 4);

  // The rooftop's roof of every location.
  auto& roofs = b.art.roofs;
  // Locations not assigned below, such as MEDIAN, keep R_PAVE. The array gets its length here, so
  // a location added after this line would have no entry.
  roofs.assign(b.art.locations.size(), R_PAVE);
  // A styled roof is R_STYLE plus the style's number. This line uses four consecutive Style values
  // from S_OFFICE_BLUE, so reordering that enum changes the result, here and in style_of().
  for (std::uint16_t n = 0; n < GENERIC; ++n) roofs[n] = static_cast<std::uint8_t>(int{R_STYLE} + int{S_OFFICE_BLUE} + n % 4);
  for (std::uint16_t k = 0; k < 10; ++k) roofs[STREET + k] = k == 2 || k == 3 ? R_LANE_X : k < 6 ? R_LANE : R_ASPHALT;
  roofs[WATER] = R_WATER;
  roofs[GRASS] = R_GRASS;
  roofs[RAIL] = R_RAIL;
  for (std::uint16_t n : {TRUNK, TRUNK_TOP, CROWN, STUMP, CUT_TRUNK}) roofs[n] = R_TREES;
  for (std::uint16_t t = 0; t < 8; ++t) {
    static constexpr Style HOUSES[4] = {S_HOUSE_RED, S_HOUSE_BROWN, S_TENEMENT, S_HOUSE_RED};
    roofs[HOUSE + t] = static_cast<std::uint8_t>(int{R_STYLE} + int{HOUSES[t % 4]});
    roofs[SHOP + t] = static_cast<std::uint8_t>(int{R_STYLE} + int{S_SHOP});
  }
  for (std::uint16_t n : {MARKER, GROUND_OVERLAY, MIDDLE_OVERLAY, UPPER_OVERLAY}) roofs[n] = R_ASPHALT;
  for (std::uint16_t c = 0; c < GROUND_CODES; ++c) roofs[GROUND + c] = ground_roof(static_cast<std::uint8_t>(c));
  for (std::uint8_t st = 0; st < STYLE_COUNT; ++st)
    for (std::uint8_t p = 0; p < PARTS; ++p)
      roofs[layer(static_cast<Style>(st), static_cast<Part>(p))] = static_cast<std::uint8_t>(R_STYLE + st);
  roofs[TRACK_STATION] = roofs[TRACK] = R_RAIL;
  // art is a member of b, not a local variable of its own, so without the move the tiles and
  // locations would be copied.
  return std::move(b.art);
}

}  // namespace

const Art& art() {
  // Painted on the first call and kept; later calls return the same object, so references to it
  // stay valid.
  static const Art a = build();
  return a;
}

Look street(std::uint8_t street_kind) {
  // Kinds without a case of their own get STREET + 9, the hatched asphalt.
  std::uint16_t n = STREET + 9;
  switch (street_kind) {
    case synth::SOUTH: n = STREET + 0; break;
    case synth::NORTH: n = STREET + 1; break;
    case synth::WEST: n = STREET + 2; break;
    case synth::EAST: n = STREET + 3; break;
    case synth::AVENUE_SOUTH: n = STREET + 4; break;
    case synth::AVENUE_NORTH: n = STREET + 5; break;
    case synth::CROSSING_NS: n = STREET + 6; break;
    case synth::CROSSING_EW: n = STREET + 7; break;
    case synth::JUNCTION_KIND: n = STREET + 8; break;
    default: break;
  }
  return plain(n);
}

Look plain(std::uint16_t location) { return Look{{location}, {0}, 0xFFFF, 0xFFFF, 0}; }

Look park() { return Look{{GRASS, TRUNK, TRUNK_TOP, CROWN}, {0, 0, 1, 1}, CUT_TRUNK, STUMP, 0x07}; }

Look house(std::uint16_t type) {
  // The type wraps to the eight that build() paints, and the same remainder chooses the cut
  // version, so both show the same colours. shop() works alike.
  return Look{{std::uint16_t(HOUSE + type % 8)}, {0}, 0xFFFF, std::uint16_t(HOUSE_CUT + type % 8), 0};
}

Look shop(std::uint16_t type) {
  return Look{{std::uint16_t(SHOP + type % 8)}, {0}, 0xFFFF, std::uint16_t(SHOP_CUT + type % 8), 0};
}

bool ground_pavement(std::uint8_t code, std::uint8_t q) {
  // Each row lists the two paved quarters of a lane code, matching street_pixel(): south has its
  // pavement at low u, which is quarters 0 and 1, and west at low v, which is 0 and 2.
  static constexpr std::uint8_t LANE[4][2] = {{0, 1}, {2, 3}, {0, 2}, {1, 3}};
  static constexpr std::uint8_t INNER[4] = {1, 3, 2, 0};
  if (code <= 3) return q == LANE[code][0] || q == LANE[code][1];
  if (code >= 4 && code <= 7) return q == INNER[code - 4];
  if (code >= 16 && code <= 19) return q == INNER[code - 16];
  return code == 20 || code == 40 || code == 41 || code == 55;
}

// Returns the palette index nearest to a colour by weighted squared distance, with green counting
// most and blue least. The result is never 0, so a colour can't turn into a hole in the picture.
std::uint8_t ink(int r, int g, int b) {
  std::uint8_t best = 1;
  long best_d = -1;
  // Entry 0 is no pixel; entry 1 is the palette's near black.
  for (int i = 1; i < 256; ++i) {
    // Entry 1 is measured as (16, 16, 24), not by the palette's formula. For black its distance is
    // 2 x 256 + 4 x 256 + 576 = 2112, far below the others, so ink(0, 0, 0) is 1.
    const int pr = i == 1 ? 16 : i, pg = i == 1 ? 16 : (i * 7) % 256, pb = i == 1 ? 24 : 255 - i;
    const long dr = pr - r, dg = pg - g, db = pb - b;
    const long d = 2 * dr * dr + 4 * dg * dg + db * db;
    // The negative start value marks that nothing has been measured yet. On a tie the lower index
    // stays.
    if (best_d < 0 || d < best_d) best_d = d, best = static_cast<std::uint8_t>(i);
  }
  return best;
}

// Maps a look class and its kind to a building style. Classes 9 and 10 alternate the same two
// house styles but start with opposite ones, and unknown classes become S_OFFICE_GREY.
Style style_of(std::uint32_t cls, std::uint32_t kind) {
  switch (cls) {
    case 3: return static_cast<Style>(int{S_OFFICE_BLUE} + int(kind % 4));
    case 6: return S_INDUSTRY;
    case 7:
    case 12: return S_SHOP;
    case 8: return S_CIVIC;
    case 9: return kind % 2 ? S_HOUSE_BROWN : S_HOUSE_RED;
    case 10: return kind % 2 ? S_HOUSE_RED : S_HOUSE_BROWN;
    case 11:
      if (kind == 1) return S_SHOP;
      if (kind == 3 || kind == 5 || kind == 14) return S_CIVIC;
      if (kind == 12 || kind == 13) return S_STATION;
      if (kind >= 22 && kind <= 25) return S_INDUSTRY;
      return S_TENEMENT;
    case 13: return S_TENEMENT;
    default: return S_OFFICE_GREY;
  }
}

const LookTable& look_table() {
  static const LookTable t = [] {
    LookTable l;
    // starts is taken from media::look_start, while the records below are appended class by class
    // with look_span(c) of them each, so both must follow the same numbering.
    for (std::size_t c = 0; c < media::LOOK_KINDS; ++c) l.starts.push_back(static_cast<std::uint32_t>(media::look_start(c)));
    for (std::size_t c = 0; c < media::LOOK_KINDS; ++c)
      for (std::size_t k = 0; k < media::look_span(c); ++k) {
        LookRecord r;
        if (c == 0) {
          // Class 0 is the ground, with kind k used as the ground code; kinds beyond the last code
          // repeat the last picture.
          r.first = static_cast<std::uint16_t>(GROUND + std::min<std::size_t>(k, GROUND_CODES - 1));
        } else {
          const Style s = style_of(static_cast<std::uint32_t>(c), static_cast<std::uint32_t>(k));
          r.first = layer(s, FLOOR);
          // Indices into sequences, which the loop below fills with two entries per style,
          // STOREY_A and then STOREY_B. Style number 3 thus chooses between 6 and 7, and the two
          // loops must keep that order.
          r.choices = {static_cast<std::uint8_t>(2 * s), static_cast<std::uint8_t>(2 * s + 1)};
        }
        l.records.push_back(std::move(r));
      }
    for (std::uint8_t s = 0; s < STYLE_COUNT; ++s)
      for (Part p : {STOREY_A, STOREY_B})
        l.sequences.push_back({std::vector<std::uint16_t>{layer(static_cast<Style>(s), p)}, std::vector<std::uint16_t>{},
                               std::vector<std::uint16_t>{layer(static_cast<Style>(s), ROOF)}});
    l.values[0] = {CUT_TOP, CUT_TOP, CUT_TOP + 1, CUT_TOP, CUT_TOP + 1};
    l.values[1] = {CUT_BASE, CUT_BASE, CUT_BASE + 1};
    l.values[2] = {OVERLAY_TABLE.begin(), OVERLAY_TABLE.end()};
    return l;
  }();
  return t;
}

}  // namespace synth::street_art
