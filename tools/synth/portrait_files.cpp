// The street's and the newspaper's head sets: wardrobe, face parts, part
// files and the sepia remap.
#include "synth/portrait_files.hpp"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "synth/art.hpp"
#include "synth/install.hpp"

namespace synth::portraits {

namespace {

// Colours of the synthetic palette (entry i is red i, green 7i, blue 255 - i).
constexpr std::uint8_t BACKDROPS[4] = {91, 60, 101, 128};
constexpr std::uint8_t SKINS[4] = {196, 200, 205, 201};
// Green is 7i modulo 256: LIPS has red 220, green 4, blue 35, and BADGE has red 255, green 249,
// blue 0.
constexpr std::uint8_t NOSE = 192, LIPS = 220, SHIRT = 128, BADGE = 255;
constexpr std::uint8_t EYE_COLOURS[4] = {37, 183, 110, 38};
constexpr std::uint8_t HAIR_COLOURS[4] = {183, 110, 147, 38};
constexpr std::uint8_t JACKETS[6] = {192, 74, 130, 38, 3, 183};
// Indexed by shirt front; the 0 at index 2 is never drawn.
constexpr std::uint8_t TIES[4] = {220, 3, 0, 183};  // the open collar has none

// A picture of side `size` drawn in the units of a 64-pixel portrait, then
// cropped to its opaque pixels.
struct Canvas {
  std::int32_t size;
  std::vector<std::uint8_t> px;
  // Pixels start at 0, which counts as transparent when the picture is cropped.
  explicit Canvas(std::int32_t s) : size(s), px(std::size_t(s) * std::size_t(s), 0) {}

  // Scales portrait units to pixels and cuts off the fraction: at size 80, 31 becomes 38 (from
  // 38.75).
  std::int32_t at(double v) const { return static_cast<std::int32_t>(v * size / 64.0); }
  void dot(std::int32_t x, std::int32_t y, std::uint8_t c) {
    // Points outside the picture are ignored, so shapes may overhang its edges. Drawing colour 0
    // erases what was there.
    if (x >= 0 && y >= 0 && x < size && y < size) px[std::size_t(y) * std::size_t(size) + std::size_t(x)] = c;
  }
  void rect(double x, double y, double w, double h, std::uint8_t c) {
    // Both edges are scaled on their own, so rectangles that touch in units also touch in pixels.
    // At size 80, x 31 and width 3 cover columns 38 to 41.
    for (std::int32_t r = at(y); r < at(y + h); ++r)
      for (std::int32_t k = at(x); k < at(x + w); ++k) dot(k, r, c);
  }
  // The part of an ellipse between rows `top` and `bottom`.
  void ellipse(double cx, double cy, double rx, double ry, std::uint8_t c, double top = -1, double bottom = 65) {
    for (std::int32_t r = 0; r < size; ++r)
      for (std::int32_t k = 0; k < size; ++k) {
        // Tests the pixel's centre in portrait units, so the shape keeps its proportions at either
        // size.
        const double u = (k + 0.5) * 64.0 / size, v = (r + 0.5) * 64.0 / size;
        const double a = (u - cx) / rx, b = (v - cy) / ry;
        if (a * a + b * b <= 1.0 && v >= top && v < bottom) dot(k, r, c);
      }
  }
  // The V of an open jacket: `half` wide each side at row `top`, closing at `bottom`.
  void vee(double top, double bottom, double half, std::uint8_t c) {
    for (std::int32_t r = 0; r < size; ++r)
      for (std::int32_t k = 0; k < size; ++k) {
        const double u = (k + 0.5) * 64.0 / size, v = (r + 0.5) * 64.0 / size;
        // The half width shrinks linearly to nothing at `bottom`. With top 49, bottom 62 and half
        // 7, the row centred on 49.5 reaches 6.73 units either side of 32.
        if (v >= top && v < bottom && std::abs(u - 32) < half * (bottom - v) / (bottom - top)) dot(k, r, c);
      }
  }
  formats::spr::Sprite sprite() const {
    // The box starts inside out, and x1 and y1 are exclusive. If no opaque pixel widens it, x1
    // stays 0 and an empty sprite is returned.
    std::int32_t x0 = size, y0 = size, x1 = 0, y1 = 0;
    for (std::int32_t r = 0; r < size; ++r)
      for (std::int32_t k = 0; k < size; ++k)
        if (px[std::size_t(r) * std::size_t(size) + std::size_t(k)])
          x0 = std::min(x0, k), y0 = std::min(y0, r), x1 = std::max(x1, k + 1), y1 = std::max(y1, r + 1);
    formats::spr::Sprite s;
    if (x1 <= x0) return s;
    s.width = static_cast<std::uint16_t>(x1 - x0);
    s.height = static_cast<std::uint16_t>(y1 - y0);
    // The offsets keep the cropped picture in its place within the portrait.
    s.x_offset = static_cast<std::int16_t>(x0);
    s.y_offset = static_cast<std::int16_t>(y0);
    for (std::int32_t r = y0; r < y1; ++r)
      for (std::int32_t k = x0; k < x1; ++k) s.pixels.push_back(px[std::size_t(r) * std::size_t(size) + std::size_t(k)]);
    return s;
  }
};

// Two palette entries per step: 74 at step 2 gives 78. The colours used here stay well below 256,
// so the sum does not wrap to the transparent 0.
std::uint8_t shade(std::uint8_t c, std::size_t step) { return static_cast<std::uint8_t>(c + 2 * step); }

// The hat of each clothes but the first (casual).
std::uint32_t hat_of(std::uint32_t c) { return c - 1; }

formats::spr::Sprite hat(std::uint32_t style, std::uint8_t c, std::int32_t size) {
  Canvas k(size);
  switch (style) {
    case 0:  // a brimmed hat with a band
      k.ellipse(32, 12, 12, 9, c, -1, 13);
      k.rect(19, 10, 26, 2, LIPS);
      k.rect(10, 13, 44, 3, c);
      break;
    case 1:  // a round crown
      k.ellipse(32, 13, 13, 10, c, -1, 13);
      k.rect(13, 13, 38, 3, c);
      break;
    case 2:  // a tall crown
      k.rect(21, 0, 22, 13, c);
      k.rect(12, 13, 40, 3, c);
      break;
    case 3:  // a cap with a peak and a badge
      k.rect(17, 5, 30, 9, c);
      k.rect(30, 7, 4, 4, BADGE);
      k.rect(18, 14, 28, 3, shade(c, 3));
      break;
    default:  // a flat cap
      k.ellipse(32, 13, 16, 6, c, -1, 15);
      k.rect(36, 13, 14, 3, shade(c, 3));
      break;
  }
  return k.sprite();
}

}  // namespace

std::vector<formats::heads::Clothes> clothes(bool hatless) {
  // Sprite numbers in the clothes file, where 18 to 21 are the shirt fronts that follow the
  // eighteen jackets.
  const std::vector<std::uint32_t> fronts[6] = {{20}, {18, 19}, {21, 18}, {21}, {19}, {}};
  std::vector<formats::heads::Clothes> out;
  for (std::uint32_t c = 0; c < 6; ++c) {
    formats::heads::Clothes cl;
    auto& under = cl.layers.first;
    // Jacket c owns three consecutive shades: clothes 2 uses sprites 6, 7 and 8.
    under.images = {{3 * c, 3 * c + 1, 3 * c + 2}, fronts[c]};
    // The tables run parallel to the images and name the part file for each sprite, so both must
    // have the same lengths.
    under.tables = {{CLOTHES_FILE, CLOTHES_FILE, CLOTHES_FILE}, std::vector<std::uint32_t>(fronts[c].size(), CLOTHES_FILE)};
    if (!hatless && c != 0) {
      const std::uint32_t h = hat_of(c);
      // Clothes 2 wears hat 1, sprites 3 to 5 of the hats file; hat_parts must keep that order.
      cl.layers.second.images = {{3 * h, 3 * h + 1, 3 * h + 2}};
      cl.layers.second.tables = {{HATS_FILE, HATS_FILE, HATS_FILE}};
    }
    out.push_back(std::move(cl));
  }
  return out;
}

std::vector<std::vector<std::vector<std::uint32_t>>> groups() {
  const std::vector<std::vector<std::uint32_t>> kinds = {{5}, {1, 2}, {2, 1}, {3},    {4},   {0, 5},
                                                         {0, 5, 1}, {0}, {5, 0}, {4, 3}, {3, 1}};
  std::vector<std::vector<std::vector<std::uint32_t>>> out(FACE_GROUPS, kinds);
  // The kinds were copied into each group, so clearing this one leaves the others unchanged.
  out[0][7].clear();
  return out;
}

std::vector<std::uint32_t> face_sprites(std::uint32_t face, std::uint32_t count) {
  // The background changes with every face and the head with every fourth: face 13 gets background
  // 1 and head sprite 7. The pairs repeat after 32 faces, and counts above six are cut to six.
  const std::uint32_t all[6] = {BACKGROUNDS + face % 4, HEADS + (face / 4) % 8, NOSES, EYES, HAIR, MOUTHS};
  return std::vector<std::uint32_t>(all, all + std::min<std::uint32_t>(count, 6));
}

// The push order has to match the sprite numbers in the header: 4 backgrounds, 8 heads, 2 noses, 8
// eyes, 4 hair and 8 mouths make 34. `file` only rotates the backdrop and skin colours.
std::vector<formats::spr::Sprite> face_parts(std::size_t file, std::int32_t size) {
  std::vector<formats::spr::Sprite> out;
  for (std::size_t b = 0; b < 4; ++b) {
    Canvas k(size);
    const std::uint8_t c = BACKDROPS[(b + file) % 4];
    k.rect(0, 0, 64, 64, shade(c, 1));
    // Inset by one unit, so the shade drawn before it remains as a border.
    k.rect(1, 1, 62, 62, c);
    out.push_back(k.sprite());
  }
  for (std::size_t h = 0; h < 8; ++h) {
    Canvas k(size);
    const std::uint8_t skin = SKINS[(h + file) % 4];
    k.rect(27, 44, 10, 9, skin);
    k.ellipse(17, 29, 2.5, 4, skin);
    k.ellipse(47, 29, 2.5, 4, skin);
    // Heads 4 to 7 are one unit wider on each side, since h / 4 is an integer division.
    k.ellipse(32, 29, 15 + double(h / 4), 18, skin);
    out.push_back(k.sprite());
  }
  for (std::size_t n = 0; n < 2; ++n) {
    Canvas k(size);
    k.rect(31 - double(n), 28, 2 + 2 * double(n), 6 + double(n), NOSE);
    out.push_back(k.sprite());
  }
  for (std::size_t e = 0; e < 8; ++e) {
    Canvas k(size);
    const std::uint8_t c = EYE_COLOURS[e % 4];
    const double w = e < 4 ? 3 : 4, h = e < 4 ? 3 : 2;
    // The wider eyes grow outwards: the left one starts at 24 instead of 25 and still ends at 28.
    k.rect(25 - (w - 3), 24, w, h, c);
    k.rect(37, 24, w, h, c);
    k.rect(24, 21, 6, 1, HAIR_COLOURS[e % 4]);
    k.rect(35, 21, 6, 1, HAIR_COLOURS[e % 4]);
    out.push_back(k.sprite());
  }
  for (std::size_t a = 0; a < 4; ++a) {
    Canvas k(size);
    const std::uint8_t c = HAIR_COLOURS[a];
    k.ellipse(32, 22, 16, 13, c, -1, a == 2 ? 14 : 18);
    if (a == 1 || a == 3) k.rect(16, 16, 3, a == 1 ? 18 : 10, c), k.rect(45, 16, 3, a == 1 ? 18 : 10, c);
    out.push_back(k.sprite());
  }
  for (std::size_t d = 0; d < 8; ++d) {
    Canvas k(size);
    // Four widths in each of two heights: mouth 5 is 8 wide and 3 high, starting at 28.
    const double w = 6 + 2 * double(d % 4), h = 2 + double(d / 4);
    k.rect(32 - w / 2, 39, w, h, LIPS);
    out.push_back(k.sprite());
  }
  return out;
}

std::vector<formats::spr::Sprite> clothes_parts(std::int32_t size) {
  std::vector<formats::spr::Sprite> out;
  for (std::size_t c = 0; c < 6; ++c)
    for (std::size_t e = 0; e < 3; ++e) {
      Canvas k(size);
      // The ellipse is centred below the picture and cut at row 49, which leaves only the
      // shoulders.
      k.ellipse(32, 66, 30, 17, shade(JACKETS[c], e), 49);
      // Colour 0 cuts the opening out of the jacket. The shirt fronts use the same V, so they fill
      // it exactly; change both together.
      k.vee(49, 62, 7, 0);
      out.push_back(k.sprite());
    }
  for (std::size_t t = 0; t < 4; ++t) {
    Canvas k(size);
    k.vee(49, 62, 7, SHIRT);
    if (t < 2) k.rect(31, 51, 3, 10, TIES[t]);
    if (t == 3) k.rect(28, 50, 9, 3, TIES[t]);
    out.push_back(k.sprite());
  }
  return out;
}

std::vector<formats::spr::Sprite> hat_parts(std::int32_t size) {
  std::vector<formats::spr::Sprite> out;
  for (std::uint32_t h = 0; h < 5; ++h)
    for (std::size_t e = 0; e < 3; ++e) out.push_back(hat(h, shade(JACKETS[h + 1], e), size));
  // Hat h takes the colours of jacket h + 1, the inverse of hat_of.
  return out;
}

std::array<std::uint8_t, 256> sepia() {
  // Brightness in hundredths, computed from the palette's formula instead of a stored palette.
  auto brightness = [](unsigned i) { return 30 * i + 59 * ((7 * i) % 256) + 11 * (255 - i); };
  std::vector<unsigned> browns;
  for (unsigned i = 1; i < 256; ++i) {
    const unsigned r = i, g = (7 * i) % 256, b = 255 - i;
    // Entries 160 to 170, 192 to 213 and 224 to 255 pass, so the list is never empty and front()
    // below is valid.
    if (r >= g && g >= b && r >= b + 60) browns.push_back(i);
  }
  std::array<std::uint8_t, 256> out{};
  for (unsigned p = 1; p < 256; ++p) {
    // Only a strictly closer brown replaces the best, so ties go to the lower entry. Entry 1,
    // brightness 3237, gets 224, the darkest brown at 8949.
    unsigned best = browns.front();
    for (unsigned q : browns)
      if (std::abs(int(brightness(q)) - int(brightness(p))) < std::abs(int(brightness(best)) - int(brightness(p))))
        best = q;
    out[p] = static_cast<std::uint8_t>(best);
  }
  return out;
}

}  // namespace synth::portraits

namespace synth {

void write_portraits(Install& in) {
  using namespace portraits;
  for (const auto& [folder, size] : {std::pair{"640", 64}, std::pair{"800", 80}}) {
    const std::string faces = std::string("Graphics/Interface/") + folder + "/Faces/";
    for (std::size_t f = 0; f < PART_FILES.size(); ++f) {
      // The position in PART_FILES chooses the contents, and clothes() refers to files by that
      // same number.
      const auto sprites = f == CLOTHES_FILE ? clothes_parts(size) : f == HATS_FILE ? hat_parts(size) : face_parts(f, size);
      in.write(faces + std::string(PART_FILES[f]), art::spr_file(sprites));
    }
  }
  std::vector<std::uint8_t> table(1024, 0);
  const auto s = sepia();
  // Four bytes per colour, with the brown's number in the first and zeros in the rest: colour 3 is
  // at byte 12.
  for (std::size_t j = 0; j < s.size(); ++j) table[4 * j] = s[j];
  // Failure is reported only through in.error, after the part files have been written.
  if (!in.exe.put(SEPIA_VA, table)) in.error = "the sepia table's address is not mapped";
}

}  // namespace synth
