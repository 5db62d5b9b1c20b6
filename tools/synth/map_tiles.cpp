/*
 * Computes palette-index pixels for the plan, border and roof tile sets by rule, with no source
 * pictures. The plan and roof functions loop over tile, row and column and ask one pixel function
 * for each ink and its kept flag; the caller's loop then decides between the ink and index 0.
 * Because a plain tile and its cut-out copy come from the same pixel function, they line up
 * exactly. The border set has no cut-out copy and picks its inks directly. The results are bare
 * pixels without a header, so position alone identifies a tile.
 */
#include "synth/map_tiles.hpp"

#include <cstdlib>

#include "synth/street_art.hpp"

namespace synth::map_tiles {

namespace {


// A pixel of a picture and whether it belongs to what stands on the block
// (kept in the overlay set) or to its ground (tinted there).
struct Px {
  std::uint8_t ink;
  bool kept;
};

// Palette indices of the synthetic palette (red i, green 7i mod 256, blue
// 255 - i), whose only neutral grey is 128: the pieces differ by hue.
struct Inks {
  // No ink here may be 0, since the overlay and keyed copies write 0 for a dropped pixel and a
  // kept one would vanish with it.
  std::uint8_t asphalt = 128, kerb = 165, line = 254;
  // The indices are chosen through the palette formula: grass 140 gives red 140, green 980 mod 256
  // = 212 and blue 115, a light green.
  std::uint8_t grass = 140, tree = 96, water = 3, wave = 32;
  std::uint8_t stone = 212, stone_dark = 126, rail = 126;
  std::uint8_t bed = 160, roof_red = 220, roof_brown = 186;
  std::uint8_t dark = 37, factory = 196, cross = 37;
  std::uint8_t office[4] = {40, 200, 143, 157};
  std::uint8_t awning = 220, pave = 165;
};
const Inks& inks() {
  static const Inks i;
  return i;
}

bool is(std::size_t k, std::initializer_list<std::size_t> ks) {
  for (std::size_t x : ks)
    if (x == k) return true;
  return false;
}

// Kinds 19 and 20 carry a straight band ten pixels wide, the others a diagonal one. In column 0,
// kind 21 has water in rows 25 to 31 and kind 22 in rows 0 to 6.
bool water_at(std::size_t k, int x, int y) {
  switch (k) {
    case 19: return x >= 11 && x <= 20;
    case 20: return y >= 11 && y <= 20;
    case 21: case 23: return std::abs(x + y - 31) <= 6;
    case 22: case 24: return std::abs(x - y) <= 6;
    default: return false;
  }
}

// Which sides of the block are streets.
bool street_ring(std::size_t k, int x, int y) {
  // Each street strip is six pixels wide (0 to 5 and 26 to 31), which leaves 20 x 20 for the
  // block. Kinds 19 and 20 lose the strips their water would have to cross, so the band reaches
  // the tile's edge.
  const bool xs = x < 6 || x > 25, ys = y < 6 || y > 25;
  if (k == 19) return xs;
  if (k == 20) return ys;
  if (k >= 21 && k <= 24) return false;
  return xs || ys;
}

// The tests run from special to general and the first match wins, so their order is part of the
// picture. Kinds that no test claims (40, 41, 58 to 61 and 71) end as plain paving with dots.
Px plan_pixel(std::size_t k, int x, int y) {
  const Inks& c = inks();
  // The block's own mark: k + 1 in dots along its lower edge, so that kinds
  // of one picture tell apart.
  const int i = x - 7, j = y - 7;  // inside the ring, 0 to 17
  auto dots = [&]() {
    // The remainder keeps the count within 1 to 9: kind 10 gets two dots, at x 8 and 10, and nine
    // dots end at x 24, still inside the ring.
    const int n = static_cast<int>(k % 9) + 1;
    return y == 23 && x >= 8 && x < 8 + 2 * n && (x - 8) % 2 == 0;
  };
  // Tested before the street ring, because these kinds fill the whole tile and would otherwise get
  // streets round their edge.
  if (is(k, {34, 35, 36, 37})) {
    const bool along_x = k == 34 || k == 36, along_y = k == 35 || k == 36 || k == 37;
    // Rails come before kerbs, so on kind 36, which has both directions, they run unbroken to the
    // tile's edge.
    if ((along_x && (y == 13 || y == 18)) || (along_y && (x == 13 || x == 18))) return {c.rail, true};
    if ((along_x && (y == 0 || y == 31)) || (along_y && (x == 0 || x == 31))) return {c.kerb, true};
    return {c.asphalt, true};
  }
  if (street_ring(k, x, y)) {
    const bool kerb = x == 5 || x == 26 || y == 5 || y == 26;
    if (kerb && !(x < 5 || x > 26) != !(y < 5 || y > 26)) return {c.kerb, true};
    if ((x == 2 || x == 29) && y % 4 < 2 && y > 5 && y < 26) return {c.line, true};
    if ((y == 2 || y == 29) && x % 4 < 2 && x > 5 && x < 26) return {c.line, true};
    return {c.asphalt, true};
  }
  if (k >= 19 && k <= 24) {
    if (water_at(k, x, y)) return {(x + 2 * y) % 7 == 0 ? c.wave : c.water, true};
    return {c.grass, false};
  }
  if (k <= 3 || k == 39) {
    // Houses in their gardens; the railway's block has the track down its middle.
    if (k == 39 && x >= 14 && x <= 17) return {x == 14 || x == 17 ? c.rail : c.bed, true};
    // Next to the ring i and j can be -1, whose remainder is also -1; the lower bound below turns
    // those pixels into grass.
    const int hx = i % 9, hy = j % 9;
    if (hx >= 1 && hx <= 6 && hy >= 1 && hy <= 6)
      return {hx == 1 || hy == 1 ? c.dark : (k % 2 ? c.roof_brown : c.roof_red), true};
    return {c.grass, false};
  }
  if (is(k, {25, 26, 27, 28, 29, 30, 31, 32, 33, 62, 63, 64, 65, 66, 67})) {
    // Three times k is 0 or 3 modulo 6, so odd kinds have their trees shifted half a step against
    // even ones. The distance limit of 2 makes each tree a 3 x 3 square.
    const int tx = (i + 3 * static_cast<int>(k)) % 6, ty = j % 6;
    if ((tx - 2) * (tx - 2) + (ty - 2) * (ty - 2) <= 2) return {c.tree, true};
    return {c.grass, false};
  }
  if (is(k, {5, 68, 69, 70})) {
    if ((x >= 14 && x <= 17 && y >= 9 && y <= 22) || (y >= 12 && y <= 14 && x >= 10 && x <= 21)) return {c.cross, true};
    if (i == 0 || j == 0 || i == 17 || j == 17) return {c.stone_dark, true};
    return {c.stone, false};
  }
  if (k == 38) {
    if (x % 5 == 1 || x % 5 == 3) return {c.rail, true};
    return {c.bed, false};
  }
  if (is(k, {7, 9, 10, 11, 12, 13, 14})) {
    // The water covers row 23, so kind 9 shows no dots.
    if (k == 9 && y >= 19) return {(x + y) % 7 == 0 ? c.wave : c.water, true};
    if (dots()) return {c.line, true};
    if ((i + j) % 6 == 0) return {c.dark, true};
    return {c.factory, false};
  }
  if (is(k, {15, 16, 17, 18, 55})) {
    if (k == 16 && (i < 2 || j < 2 || i > 15 || j > 15)) return {(i + j) % 2 ? c.awning : c.line, true};
    if (i == 8 || j == 8) return {c.dark, true};
    if (dots()) return {c.line, true};
    // Kinds 15 and 55 both take office[3] and are told apart by their dots, seven against two.
    return {c.office[k % 4], false};
  }
  // Kind 55 lies in this range too, but the office test above has already taken it.
  if (is(k, {4, 6, 8}) || (k >= 42 && k <= 57)) {
    if (k == 4 && (x == 15 || x == 16) && y >= 8 && y <= 22) return {c.dark, true};
    if (i == 0 || j == 0 || i == 17 || j == 17) return {c.stone_dark, true};
    if (dots()) return {c.dark, true};
    if (j >= 4 && j <= 13 && i % 3 == 1) return {c.stone_dark, true};  // columns
    return {c.stone, false};
  }
  if (dots()) return {c.dark, true};
  return {c.pave, false};
}

// A roof of the rooftop view, 20 x 20, with what its keyed copy keeps.
Px roof_pixel(std::size_t r, int x, int y) {
  const Inks& c = inks();
  using namespace street_art;
  switch (r) {
    case R_ASPHALT: return {c.asphalt, false};
    // The whole two-pixel strip is kept, the asphalt between the dashes included.
    case R_LANE: return {(x == 9 || x == 10) && y % 6 < 3 ? c.line : c.asphalt, x == 9 || x == 10};
    case R_LANE_X: return {(y == 9 || y == 10) && x % 6 < 3 ? c.line : c.asphalt, y == 9 || y == 10};
    case R_PAVE: return {x % 10 == 0 || y % 10 == 0 ? c.kerb : c.pave, false};
    case R_GRASS: return {(x * 7 + y * 3) % 13 == 0 ? c.tree : c.grass, false};
    case R_WATER: return {(x + 2 * y) % 9 == 0 ? c.wave : c.water, false};
    case R_RAIL: return {x == 6 || x == 13 ? c.rail : y % 4 == 0 && x > 3 && x < 16 ? c.stone_dark : c.bed, x == 6 || x == 13};
    case R_TREES: {
      const int dx = x - 10, dy = y - 10;
      if (dx * dx + dy * dy <= 50) return {(dx + dy) % 3 == 0 ? c.grass : c.tree, true};
      return {c.grass, false};
    }
    case R_TRAM: return {x == 7 || x == 12 || y == 7 || y == 12 ? c.rail : c.asphalt, x == 7 || x == 12 || y == 7 || y == 12};
    case R_BRIDGE: return {x < 2 || x > 17 || y < 2 || y > 17 ? c.kerb : c.asphalt, x < 2 || x > 17 || y < 2 || y > 17};
    case R_BANK: return {y < 10 ? c.grass : y < 12 ? c.kerb : c.water, y >= 10 && y < 12};
    case R_GARDEN: return {(x + y) % 5 == 0 ? c.tree : c.grass, false};
    default: break;
  }
  // A building's roof: its edge, its colour, and a chimney.
  static const std::uint8_t COLOURS[STYLE_COUNT] = {
      inks().roof_red, inks().roof_brown, 209,              inks().office[0], inks().office[1], inks().office[2],
      inks().office[3], inks().stone,      inks().factory, 137,              180};
  // The subtraction is unsigned, so an r below R_STYLE wraps to a huge number and fails the
  // comparison just as one past the last style does; both use the grey office colour, and COLOURS
  // is never read out of range.
  const std::size_t s = r - R_STYLE < STYLE_COUNT ? r - R_STYLE : std::size_t{S_OFFICE_GREY};
  const bool edge = x == 0 || y == 0 || x == 19 || y == 19;
  if (edge) return {c.dark, true};
  if (x >= 12 && x <= 15 && y >= 4 && y <= 7) return {c.dark, true};
  if (s == S_INDUSTRY && x % 5 == 0) return {c.dark, true};
  return {COLOURS[s], false};
}

}  // namespace

std::vector<std::uint8_t> plan_tiles(bool overlay) {
  std::vector<std::uint8_t> out;
  out.reserve(PLAN_KINDS * 32 * 32);
  for (std::size_t k = 0; k < PLAN_KINDS; ++k)
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        const Px p = plan_pixel(k, x, y);
        // Ground becomes index 0 only in the overlay set. Pixel (x, y) of kind k lies at k * 1024
        // + y * 32 + x in both sets.
        out.push_back(overlay && !p.kept ? 0 : p.ink);
      }
  return out;
}

std::vector<std::uint8_t> border_tiles(std::size_t side, std::size_t count) {
  // Pieces 0 to 7 of the ring round the map (left, right, top, bottom, then
  // the corners): a dark frame with a light line along the map's side.
  std::vector<std::uint8_t> out;
  const int n = static_cast<int>(side);
  for (std::size_t k = 0; k < count; ++k)
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        // Counts above eight repeat the pieces, so tile 9 is again the right side. Pieces 4 to 7
        // match no line test and stay plain frame.
        const std::size_t piece = k % 8;
        const bool line = (piece == 0 && x == n - 2) || (piece == 1 && x == 1) || (piece == 2 && y == n - 2) ||
                          (piece == 3 && y == 1);
        out.push_back(line ? inks().kerb : (x + y) % 8 == 0 ? inks().stone_dark : inks().dark);
      }
  return out;
}

// Each tile takes 400 bytes and the plain copy precedes the keyed one, so the keyed copy of roof 3
// is tile 7, at byte 2800.
std::vector<std::uint8_t> roof_tiles() {
  std::vector<std::uint8_t> out;
  for (std::size_t r = 0; r < street_art::ROOF_COUNT; ++r)
    for (bool keyed : {false, true})
      for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
          const Px p = roof_pixel(r, x, y);
          out.push_back(keyed && !p.kept ? 0 : p.ink);
        }
  return out;
}

}  // namespace synth::map_tiles
