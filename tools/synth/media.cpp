// The installed game's art and media tables: names, palette, bitmaps, tile
// sets, sprite sheets, people and vehicle sprites, vehicle scripts,
// locations, damage looks and heads.
#include "synth/media.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/pack_write.hpp"
#include "synth/art.hpp"
#include "synth/install.hpp"
#include "synth/map_tiles.hpp"
#include "synth/portrait_files.hpp"
#include "synth/street_art.hpp"

namespace synth {

namespace {

using namespace media;

struct Le {
  std::vector<std::uint8_t> b;
  Le& u8(unsigned v) {
    b.push_back(static_cast<std::uint8_t>(v));
    return *this;
  }
  Le& u16(unsigned v) { return u8(v & 0xFF).u8((v >> 8) & 0xFF); }
  Le& u32(std::uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
  Le& text(std::string_view s) {
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  Le& fill(std::size_t n, std::uint8_t v) {
    b.insert(b.end(), n, v);
    return *this;
  }
};

// A 16-byte sprite header (hot spot 0, 0: centred on the width, the offsets
// alone placing it) and its pixels.
void sprite(Le& f, unsigned w, unsigned h, int x, int y, const std::vector<std::uint8_t>& px) {
  f.u16(w).u16(h).u16(static_cast<std::uint16_t>(x)).u16(static_cast<std::uint16_t>(y)).u16(0).u16(0).u32(0);
  for (unsigned i = 0; i < w * h; ++i) f.u8(i < px.size() ? px[i] : 0);
}

// A box of length len along the heading (du, dv), width wid and height hgt
// seen from the street view's side, in a sprite whose bottom middle is the
// box's middle on the ground: (w, h, pixels).
struct Picture {
  unsigned w = 0, h = 0;
  std::vector<std::uint8_t> px;
};
Picture box_sprite(double du, double dv, double len, double wid, double hgt, std::uint8_t side, std::uint8_t front,
                   std::uint8_t top, std::uint8_t stripe, bool flat) {
  const double nu = -dv, nv = du;  // across the heading
  auto project = [](double u, double v, double z) { return std::pair<double, double>{u + v, (v - u) / 2 - z}; };
  double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
  for (int a : {-1, 1})
    for (int b : {-1, 1})
      for (double z : {0.0, flat ? 0.0 : hgt}) {
        const auto [x, y] = project(a * du * len / 2 + b * nu * wid / 2, a * dv * len / 2 + b * nv * wid / 2, z);
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  Picture p;
  const int ix0 = int(std::floor(x0)) - 1, iy0 = int(std::floor(y0)) - 1;
  p.w = unsigned(int(std::ceil(x1)) - ix0 + 2);
  p.h = unsigned(-iy0 + 1);  // the bottom row is the ground point's
  p.px.assign(std::size_t(p.w) * p.h, 0);
  auto plot = [&](double u, double v, double z, std::uint8_t ink) {
    const auto [x, y] = project(u, v, z);
    const int px = int(std::lround(x)) - ix0, py = int(std::lround(y)) - iy0;
    if (px >= 0 && py >= 0 && px < int(p.w) && py < int(p.h)) p.px[std::size_t(py) * p.w + std::size_t(px)] = ink;
  };
  // The faces the view sees (outward normal towards -u, +v), then the top.
  struct Face {
    double nu, nv;
  };
  const double step = 0.4;
  if (!flat)
    for (int a : {-1, 1})
      for (int axis = 0; axis < 2; ++axis) {
        const double fu = axis == 0 ? du * a : nu * a, fv = axis == 0 ? dv * a : nv * a;
        if (-fu + fv <= 0) continue;
        const double half_l = axis == 0 ? len / 2 : wid / 2, half_w = axis == 0 ? wid / 2 : len / 2;
        const double tu = axis == 0 ? nu : du, tv = axis == 0 ? nv : dv;
        for (double s = -half_w; s <= half_w; s += step)
          for (double z = 0; z <= hgt; z += step) {
            const bool window = z > hgt * 0.45 && z < hgt * 0.8 && std::fmod(s + 100, 8.0) < 5;
            plot(fu * half_l + tu * s, fv * half_l + tv * s, z, window ? stripe : axis == 0 ? front : side);
          }
      }
  for (double s = -len / 2; s <= len / 2; s += step)
    for (double r = -wid / 2; r <= wid / 2; r += step) {
      const bool nose = s > len / 2 - 4;
      plot(du * s + nu * r, dv * s + nv * r, flat ? 0 : hgt, nose && !flat ? stripe : top);
    }
  return p;
}

void names(Install& in) {
  Le f;
  auto rec = [&f](const std::string& n) {
    std::string r = n.substr(0, 32);
    r.resize(32, '\0');
    f.text(r);
  };
  f.u32(NAME_GROUPS);
  for (std::size_t g = 0; g < NAME_GROUPS; ++g) {
    f.u32(static_cast<std::uint32_t>(g + 1));
    for (std::size_t i = 0; i <= g; ++i) rec("First" + std::to_string(g) + "_" + std::to_string(i));
    if (g % 2 == 0) {
      f.u32(0);  // some groups have no second first-name list entries
    } else {
      f.u32(2);
      rec("Second" + std::to_string(g) + "a");
      rec("Second" + std::to_string(g) + "b");
    }
    f.u32(3);
    rec(g == 0 ? "Caf\xE9" : g == 4 ? "Jones" : "Last" + std::to_string(g));  // "Jones" ends in "s"
    rec(std::string(32, static_cast<char>('A' + g)));  // fills the record: no zero byte
    rec("Last" + std::to_string(g) + "z");
  }
  f.u32(NICKNAMES);
  // Nick name 9 fills 24 of its 32 bytes.
  for (std::size_t i = 0; i < NICKNAMES; ++i)
    rec(i == 7 ? "Andr\xE9" : i == 9 ? "The-Twenty-Four-Byte-Kid" : "Nick" + std::to_string(i));
  auto packed = formats::pack_write::pack(f.b);
  if (!packed) {
    in.error = "Names.dat: " + packed.error().display();
    return;
  }
  in.write("Data/Names/Names.dat", *packed);
}

void palette(Install& in) {
  std::string t = "JASC-PAL\r\n0100\r\n256\r\n";
  // Entries 0 and 1 are the windows' text and the plain text ink: near black.
  for (unsigned i = 0; i < 256; ++i)
    t += i <= 1 ? std::string("16 16 24\r\n")
                : std::to_string(i) + " " + std::to_string((i * 7) % 256) + " " + std::to_string(255 - i) + "\r\n";
  in.write_text("Graphics/game.pal", t);
}

void border_set(Install& in, std::string_view rel, std::size_t side, std::size_t count) {
  Le f;
  f.u32(static_cast<std::uint32_t>(count));
  const auto px = map_tiles::border_tiles(side, count);
  f.b.insert(f.b.end(), px.begin(), px.end());
  in.write(rel, f.b);
}

void location_tiles(Install& in) {
  Le f;
  const auto& tiles = street_art::art().tiles;
  for (std::size_t t = 0; t < tiles.size(); ++t) {
    f.b.insert(f.b.end(), tiles[t].pixels.begin(), tiles[t].pixels.end());
    f.u16(static_cast<unsigned>(tiles[t].layer) << 13 | static_cast<unsigned>((t * 97) % 0x2000)).u16(static_cast<unsigned>(t));
  }
  in.write("Graphics/Map Graphics/locations.tyl", f.b);
}

// A sprite table with mixed sizes, an empty sprite and shared pixel data.
void sheet(Install& in, std::string_view rel, std::size_t count, unsigned max_w, unsigned max_h, bool shadow = false) {
  struct E {
    unsigned w, h;
    int x, y;
    std::size_t data;
  };
  std::vector<E> entries;
  Le pixels;
  const std::size_t table = 4 + 16 * count;
  for (std::size_t i = 0; i < count; ++i) {
    unsigned w = 1 + (i * 7) % max_w, h = 1 + (i * 5) % max_h;
    if (i == 1) w = h = 0;  // no pixels
    if (i == 3 && count > 3) {  // the same pixels as sprite 2
      entries.push_back(entries[2]);
      continue;
    }
    if (i == 0 && shadow) {
      // The street's shadow: a dark ellipse around the feet.
      w = 14, h = 5;
      entries.push_back({w, h, 0, -40, table + pixels.b.size()});
      for (unsigned p = 0; p < w * h; ++p) {
        const double dx = (double(p % w) + 0.5 - w / 2.0) / (w / 2.0), dy = (double(p / w) + 0.5 - h / 2.0) / (h / 2.0);
        pixels.u8(dx * dx + dy * dy <= 1.0 ? 126 : 0);
      }
      continue;
    }
    entries.push_back({w, h, -static_cast<int>(w / 2), -static_cast<int>(h), table + pixels.b.size()});
    for (unsigned p = 0; p < w * h; ++p) pixels.u8(p % 5 == 0 ? 0 : (i + p) % 256);
  }
  Le f;
  f.u32(static_cast<std::uint32_t>(count));
  for (const E& e : entries)
    f.u16(e.w).u16(e.h).u16(static_cast<std::uint16_t>(e.x)).u16(static_cast<std::uint16_t>(e.y))
        .u16(shadow && &e == &entries.front() ? 0 : e.w).u16(shadow && &e == &entries.front() ? 0 : e.h / 4)
        .u32(static_cast<std::uint32_t>(e.data));
  f.b.insert(f.b.end(), pixels.b.begin(), pixels.b.end());
  in.write(rel, f.b);
}

void people_sprites(Install& in) {
  // Slot s has 1 + s % 4 variants of 4 sprites each, one per frame offset.
  auto variants = [](std::size_t s) { return 1 + s % 4; };
  Le f;
  f.u16(PEOPLE_LOOKS);
  for (std::size_t l = 0; l < PEOPLE_LOOKS; ++l)
    for (std::size_t s = 0; s < 25; ++s) f.u8(static_cast<unsigned>((l + s) % variants(s)));
  f.u16(LOOK_GROUPS);
  for (std::size_t g = 0; g < LOOK_GROUPS; ++g) {
    std::size_t a = 1 + g % 5, b = 2;
    f.u32(static_cast<std::uint32_t>(a));
    for (std::size_t i = 0; i < a; ++i) f.u16(static_cast<unsigned>((g * 25 + i) % PEOPLE_LOOKS));
    f.u32(static_cast<std::uint32_t>(b));
    for (std::size_t i = 0; i < b; ++i) f.u16(static_cast<unsigned>(PEOPLE_LOOKS - 1 - i - g));
  }
  f.u8(PEOPLE_ANIMS);
  for (std::size_t a = 0; a < PEOPLE_ANIMS; ++a) {
    std::size_t dirs = a == 5 ? 0 : a == 6 ? 1 : 8;
    f.u8(static_cast<unsigned>(dirs));
    for (std::size_t d = 0; d < dirs; ++d) {
      std::size_t frames = a == 7 && d == 2 ? 0 : 4;
      f.u8(static_cast<unsigned>(frames));
      for (std::size_t fr = 0; fr < frames; ++fr) {
        std::size_t parts = a == 8 ? 0 : 6;
        f.u8(static_cast<unsigned>(parts));
        for (std::size_t p = 0; p < parts; ++p) f.u16(static_cast<unsigned>(fr));
        for (std::size_t p = 0; p < parts; ++p) f.u8(static_cast<unsigned>(p == 5 && a == 9 ? 25 : (p * 5 + a) % 25));
        // Step lengths of a walk frame: 5 to 8 fine units.
        f.u8(static_cast<unsigned>(5 + (fr + a) % 4));
      }
    }
  }
  std::uint32_t sprites = 0;
  for (std::size_t s = 0; s < 25; ++s) sprites += static_cast<std::uint32_t>(4 * variants(s));
  f.u32(sprites);
  // Sprite (slot s, variant v, frame k): slot s / 5 is the body part (feet,
  // legs, torso, arms, head) drawn at its own height above the feet, so
  // that the parts of a frame never overlap; the variant picks colours and
  // the frame the walking step.
  {
    static constexpr std::uint8_t TROUSERS[4] = {37, 126, 157, 75};
    static constexpr std::uint8_t SHIRTS[8] = {220, 212, 137, 97, 196, 253, 40, 183};
    static constexpr std::uint8_t HAIR[4] = {157, 254, 128, 183};
    for (std::size_t s = 0; s < 25; ++s)
      for (std::size_t v = 0; v < variants(s); ++v)
        for (unsigned k = 0; k < 4; ++k) {
          const std::size_t part = s / 5;
          const std::uint8_t shirt = SHIRTS[(s % 5 + v * 3) % 8];
          std::vector<std::uint8_t> px;
          switch (part) {
            case 0: {  // feet: apart on the stepping frames
              const unsigned w = 8, h = 3;
              px.assign(w * h, 0);
              for (unsigned y = 0; y < h; ++y)
                for (unsigned x = 0; x < w; ++x)
                  if (k % 2 == 0 ? (x != 3 && x != 4) : (x < 3 || x > 4 || y == 2)) px[y * w + x] = 157;
              sprite(f, w, h, 0, -41, px);
              break;
            }
            case 1: {  // legs
              const unsigned w = 6, h = 8;
              px.assign(w * h, 0);
              for (unsigned y = 0; y < h; ++y)
                for (unsigned x = 0; x < w; ++x) {
                  const bool gap = x == 2 || x == 3;
                  if (!gap || y < 2 || (k % 2 == 1 && y < 5)) px[y * w + x] = TROUSERS[v % 4];
                }
              sprite(f, w, h, 0, -49, px);
              break;
            }
            case 2: {  // torso
              const unsigned w = 8, h = 9;
              px.assign(w * h, shirt);
              px[3] = px[4] = 165;  // the neck
              sprite(f, w, h, 0, -58, px);
              break;
            }
            case 3: {  // arms beside the torso, swinging with the step
              const unsigned w = 12, h = 8;
              px.assign(w * h, 0);
              const unsigned lift = k % 2;
              for (unsigned y = lift; y < h; ++y)
                for (unsigned x : {0u, 1u, 10u, 11u}) px[y * w + x] = y + 2 >= h ? 165 : shirt;
              sprite(f, w, h, 0, -57, px);
              break;
            }
            default: {  // head
              const unsigned w = 6, h = 8;
              px.assign(w * h, 165);
              for (unsigned x = 0; x < w; ++x) px[x] = px[w + x] = HAIR[v % 4];
              px[3 * w + 1] = px[3 * w + 4] = 37;  // eyes
              sprite(f, w, h, 0, -66, px);
              break;
            }
          }
        }
  }
  std::uint32_t base = 0;
  for (std::size_t s = 0; s < 25; ++s) {
    f.u8(static_cast<unsigned>(variants(s)));
    for (std::size_t v = 0; v < variants(s); ++v, base += 4) f.u32(base);
  }
  in.write("Graphics/PeopleSprites.dat", f.b);
}

// Object types 0 to 15 as the simulation knows them (the bird flocks' 3, the
// parts of 1 to 15); 16 to 20 the street's vehicles by kind (car, truck,
// tram, engine, carriage), each with its body and its shadow in 8
// directions, and the same bodies for a new city's trucks (8) and cars (9,
// 14); 33 the gang marks: 20 animations of 6 frames (animation c and 6 + c
// hood marks of colour c, 12 + c and 16 + c riders' marks, 4 the mark of
// kinds 19 and 20, 5 of no gang, 10 and 11 the second marks), colour 0's in
// index 179; the street furniture a new city lays (4, 5, 21 to 30, 37 to
// 40), one picture in every direction; the others empty.
namespace {

// A piece of street furniture: its picture and where its foot stands below
// the anchor of its drawable kind (1: the decorations, else 2 or 3).
struct FurniturePiece {
  std::uint16_t type;
  std::uint8_t kind;
  Picture pic;
};

Picture piece_picture(std::uint16_t type, bool across) {
  using street_art::ink;
  Picture p;
  auto canvas = [&](unsigned w, unsigned h) {
    p.w = w, p.h = h;
    p.px.assign(std::size_t(w) * h, 0);
  };
  auto put = [&](unsigned x, unsigned y, std::uint8_t c) {
    if (x < p.w && y < p.h) p.px[std::size_t(y) * p.w + x] = c;
  };
  auto rect = [&](unsigned x0, unsigned y0, unsigned w, unsigned h, std::uint8_t c) {
    for (unsigned y = y0; y < y0 + h; ++y)
      for (unsigned x = x0; x < x0 + w; ++x) put(x, y, c);
  };
  auto blob = [&](int cx, int cy, int r, std::uint8_t a, std::uint8_t b) {
    for (int y = cy - r; y <= cy + r; ++y)
      for (int x = cx - r; x <= cx + r; ++x)
        if ((x - cx) * (x - cx) + 2 * (y - cy) * (y - cy) <= r * r && x >= 0 && y >= 0)
          put(unsigned(x), unsigned(y), (x + y) % 3 ? a : b);
  };
  const std::uint8_t pole = ink(50, 50, 60), lamp = ink(250, 240, 140), leaf = ink(40, 120, 50),
                     leaf_light = ink(90, 170, 70), bark = ink(110, 70, 40), red = ink(210, 40, 40),
                     white = ink(245, 245, 245), grey = ink(150, 150, 155), wood = ink(170, 120, 70);
  switch (type) {
    case 26:  // a street lamp
      canvas(6, 30);
      rect(2, 4, 2, 26, pole);
      rect(0, 0, 6, 4, lamp);
      break;
    case 29:  // a corner lamp with two arms
      canvas(12, 34);
      rect(5, 3, 2, 31, pole);
      rect(0, 2, 12, 1, pole);
      rect(0, 0, 3, 2, lamp), rect(9, 0, 3, 2, lamp);
      break;
    case 27:  // a litter bin
      canvas(6, 7);
      rect(0, 0, 6, 7, ink(40, 90, 50));
      rect(0, 0, 6, 1, pole);
      break;
    case 28:  // a bush
      canvas(14, 9);
      blob(7, 5, 6, leaf, leaf_light);
      break;
    case 30:  // a sign on its post
      canvas(8, 20);
      rect(3, 6, 2, 14, pole);
      rect(0, 0, 8, 6, red);
      rect(1, 2, 6, 2, white);
      break;
    case 4:  // a bollard
      canvas(4, 8);
      rect(0, 0, 4, 8, grey);
      rect(0, 2, 4, 1, white);
      break;
    case 5:  // a fence panel along x or along y
      canvas(24, 14);
      for (unsigned x = 0; x < 24; ++x) {
        const unsigned y = across ? 12 - x / 2 : x / 2;
        for (unsigned k = 0; k < 3; ++k) put(x, y - k + (y >= k ? 0 : k), wood);
        if (x % 5 == 0)
          for (unsigned k = 0; k < 6 && y >= k; ++k) put(x, y - k, pole);
      }
      break;
    case 21: case 22: case 23: {  // trees, small to large
      const int r = type == 21 ? 6 : type == 22 ? 9 : 12;
      canvas(unsigned(2 * r + 2), unsigned(2 * r + 10));
      rect(unsigned(r), unsigned(r), 2, 10 + unsigned(r), bark);
      blob(r + 1, r, r, leaf, leaf_light);
      break;
    }
    case 24: case 37:  // a barrier across the way: a striped bar on two posts
      canvas(24, 12);
      rect(0, 2, 2, 10, pole), rect(22, 2, 2, 10, pole);
      for (unsigned x = 0; x < 24; ++x) rect(x, 2, 1, 3, (x / 4) % 2 ? red : white);
      break;
    case 38:  // flowers
      canvas(10, 5);
      for (unsigned x = 0; x < 10; ++x) put(x, 4, leaf), put(x, x % 3, x % 2 ? red : lamp);
      break;
    case 39:  // a stone
      canvas(8, 5);
      rect(1, 1, 6, 4, grey);
      rect(2, 0, 4, 1, grey);
      break;
    default:  // 40: a shrub
      canvas(10, 8);
      blob(5, 4, 4, leaf_light, leaf);
      break;
  }
  return p;
}

}  // namespace

void vehicle_sprites(Install& in) {
  constexpr std::uint32_t kGeneric = 40;
  struct Kind {
    double len, wid, hgt;
    std::uint8_t side, front, top, stripe;
    int ground;  // the ground point below the anchor
  };
  static constexpr Kind KINDS[5] = {{36, 18, 14, 220, 222, 224, 37, -32}, {52, 22, 22, 209, 212, 246, 157, -32},
                                    {80, 24, 24, 137, 143, 132, 253, -37}, {84, 26, 28, 126, 130, 128, 253, 88},
                                    {84, 26, 24, 157, 162, 164, 253, 82}};
  std::vector<Picture> bodies, shadows;
  for (const Kind& k : KINDS)
    for (int d = 0; d < 8; ++d) {
      const double a = d * 3.14159265358979 / 4;
      bodies.push_back(box_sprite(std::cos(a), std::sin(a), k.len, k.wid, k.hgt, k.side, k.front, k.top, k.stripe, false));
      shadows.push_back(box_sprite(std::cos(a), std::sin(a), k.len + 4, k.wid + 4, 0, 126, 126, 126, 126, true));
    }
  // The street furniture's pictures, after the marks; the fence has one
  // along each axis.
  static constexpr std::uint16_t FURNITURE[] = {4, 5, 21, 22, 23, 24, 26, 27, 28, 29, 30, 37, 38, 39, 40};
  std::vector<FurniturePiece> pieces;
  for (std::uint16_t t : FURNITURE) {
    const std::uint8_t kind = t == 4 || t == 30 || (t >= 38 && t <= 40) ? 1 : t == 28 || t == 29 ? 2 : 3;
    pieces.push_back({t, kind, piece_picture(t, false)});
    if (t == 5) pieces.push_back({t, kind, piece_picture(t, true)});
  }
  auto piece_of = [&](std::size_t t, bool across) -> std::optional<std::uint32_t> {
    for (std::size_t i = 0; i < pieces.size(); ++i)
      if (pieces[i].type == t && (t != 5 || (i + 1 < pieces.size() && pieces[i + 1].type == 5) != across))
        return static_cast<std::uint32_t>(i);
    return std::nullopt;
  };
  // A new city's vehicle types and the body kind each shows.
  auto body_of = [](std::size_t t) -> std::optional<std::uint32_t> {
    if (t >= 16 && t <= 20) return static_cast<std::uint32_t>(t - 16);
    if (t == 9) return 0;
    if (t == 8 || t == 14) return 1;
    return std::nullopt;
  };
  const std::uint32_t first_vehicle = kGeneric, first_mark = first_vehicle + 2 * 40;
  const std::uint32_t first_piece = first_mark + 20 * 6;
  const std::uint32_t sprites = first_piece + static_cast<std::uint32_t>(pieces.size());
  Le f;
  f.u32(sprites).u8(VEHICLE_TYPES);
  for (std::size_t t = 0; t < VEHICLE_TYPES; ++t) {
    const auto body = body_of(t);
    const auto piece = piece_of(t, false);
    std::size_t anims = t == 0 ? 0 : body ? 2 : piece ? 1 : t < 16 ? 1 + t % 3 : t == 33 ? 20 : 0;
    f.u8(static_cast<unsigned>(anims));
    for (std::size_t a = 0; a < anims; ++a) {
      if (body) {
        f.u8(8);
        for (std::uint32_t d = 0; d < 8; ++d) {
          const std::uint32_t n = first_vehicle + 2 * (8 * *body + d) + std::uint32_t(a);
          const unsigned frames = a == 0 ? 4 : 1;
          f.u8(frames);
          for (unsigned fr = 0; fr < frames; ++fr) f.u8(1).u16(n).u8(0);
        }
        continue;
      }
      if (piece) {
        f.u8(4);
        for (std::uint32_t d = 0; d < 4; ++d)
          f.u8(1).u8(1).u16(first_piece + *piece_of(t, d % 2 == 1)).u8(0);
        continue;
      }
      if (t == 33) {
        f.u8(1).u8(6);
        for (std::uint32_t fr = 0; fr < 6; ++fr) f.u8(1).u16(first_mark + 6 * std::uint32_t(a) + fr).u8(0);
        continue;
      }
      std::size_t dirs = t % 2 ? 8 : 4;
      f.u8(static_cast<unsigned>(dirs));
      for (std::size_t d = 0; d < dirs; ++d) {
        f.u8(2);
        for (std::size_t fr = 0; fr < 2; ++fr) {
          std::size_t n = (t + fr) % 3;
          f.u8(static_cast<unsigned>(n));
          for (std::size_t i = 0; i < n; ++i) f.u16(static_cast<unsigned>((t * 4 + d + i) % kGeneric));
          f.u8(static_cast<unsigned>(a));
        }
      }
    }
    std::size_t parts = t == 15 || t == VEHICLE_TYPES - 1 ? 255 : t < 16 ? t % 3 : 0;
    f.u8(static_cast<unsigned>(parts));
    for (std::size_t p = 0; p < parts; ++p) {
      std::size_t dirs = parts == 255 ? 1 : 4;
      f.u8(static_cast<unsigned>(p)).u8(static_cast<unsigned>(dirs));
      for (std::size_t d = 0; d < dirs; ++d) {
        f.u8(static_cast<std::uint8_t>(-static_cast<int>(d) - 1)).u8(static_cast<unsigned>(d * 2)).u8(1);
        f.u8(1).u16(kGeneric - 1);
      }
    }
  }
  // The generic sprites: small birds.
  for (std::uint32_t i = 0; i < kGeneric; ++i) {
    std::vector<std::uint8_t> px(7 * 4, 0);
    const unsigned flap = i % 2;
    for (unsigned x = 0; x < 7; ++x) {
      const unsigned y = x < 3 ? (flap ? x : 3 - x) : x > 3 ? (flap ? 6 - x : x - 3) : 3;
      px[std::min(y, 3u) * 7 + x] = 37;
    }
    sprite(f, 7, 4, 0, -70, px);
  }
  for (std::size_t k = 0; k < 5; ++k)
    for (std::size_t d = 0; d < 8; ++d) {
      const Picture& b = bodies[8 * k + d];
      sprite(f, b.w, b.h, 0, KINDS[k].ground - int(b.h) + 1, b.px);
      const Picture& s = shadows[8 * k + d];
      sprite(f, s.w, s.h, 0, -38 - int(s.h) / 2, s.px);
    }
  // The marks.
  static constexpr std::uint8_t INKS[4] = {179, 8, 227, 209};
  for (std::uint32_t a = 0; a < 20; ++a)
    for (std::uint32_t fr = 0; fr < 6; ++fr) {
      const bool rider = a >= 12 && a < 20;
      const bool animated = (a >= 6 && a < 10) || (a >= 16 && a < 20);
      std::uint8_t ink = a < 4 ? INKS[a] : (a >= 6 && a < 10) ? INKS[a - 6] : rider ? INKS[(a - 12) % 4] : 0;
      if (a == 4) ink = 36;
      if (a == 5) ink = 128;
      if (a == 10) ink = 253;
      if (a == 11) ink = 74;
      std::vector<std::uint8_t> px(7 * 6, 0);
      for (unsigned y = 0; y < 6; ++y)
        for (unsigned x = 0; x < 7; ++x) {
          const int dx = int(x) - 3, dy = int(y) - 2;
          bool on = std::abs(dx) + std::abs(dy) <= 3 && y < 5;  // a diamond
          if (a == 4) on = x == 3 || y == 2;                     // a plus
          if (a == 11) on = y == 2 || (x > 3 && std::abs(dy) <= int(x) - 4);  // an arrow
          if (on) px[y * 7 + x] = (std::abs(dx) + std::abs(dy) == 3 && a < 4) ? 126 : ink;
        }
      const int bounce = animated ? int(fr < 3 ? fr : 5 - fr) : 0;
      const int x = a == 10 ? -9 : a == 11 ? 9 : 0;
      sprite(f, 7, 6, x, (rider ? -64 : -76) - bounce, px);
    }
  // The furniture, standing on its tile's ground point: 16 pixels below the
  // anchor of kind 1 and 22 to its left, 23 below that of kinds 2 and 3.
  for (const FurniturePiece& p : pieces) {
    const int foot = p.kind == 1 ? 16 : 23;
    sprite(f, p.pic.w, p.pic.h, p.kind == 1 ? -22 : 0, foot - int(p.pic.h) + 1, p.pic.px);
  }
  in.write("Graphics/VehicleAndStreetFurnitureSprites.dat", f.b);
}

void vehicle_scripts(Install& in) { in.write("Graphics/VehicleScript.vs", vehicle_script_file()); }

void locations(Install& in) {
  Le f;
  const auto& looks = street_art::look_table();
  f.u32(static_cast<std::uint32_t>(looks.starts.size()));
  for (std::uint32_t start : looks.starts) f.u32(start);
  // The street pictures; the first cell of location 1 names a tile past the
  // set, which is not drawn. Each location's byte is its roof in the
  // rooftop view.
  const auto& art = street_art::art();
  f.u16(static_cast<unsigned>(art.locations.size()));
  for (std::size_t l = 0; l < art.locations.size(); ++l) {
    for (std::size_t g = 0; g < 4; ++g) {
      const auto& grid = art.locations[l][g];
      f.u32(grid.row_count).u32(grid.col_count);
      for (std::size_t r = 0; r < grid.rows.size(); ++r)
        for (std::size_t c = 0; c < grid.rows[r].size(); ++c)
          f.u32(l == 1 && g == 0 && r == 0 && c == 0 ? static_cast<std::uint32_t>(art.tiles.size()) : grid.rows[r][c]);
    }
    f.u8(art.roofs[l]);
  }
  f.u16(static_cast<unsigned>(looks.records.size()));
  for (std::size_t r = 0; r < looks.records.size(); ++r) {
    const auto& rec = looks.records[r];
    f.u8(static_cast<unsigned>(rec.choices.size()));
    for (std::uint8_t c : rec.choices) f.u8(c);
    f.u16(rec.first);
    // One door offset per side, inside the tile (4..92), or 255 for no door.
    // A new city lays one look on whichever edge of a building it needs, so
    // every look has a door on each side, and the door scan takes one that
    // faces the street.
    for (std::size_t side = 0; side < 4; ++side) f.u8(static_cast<unsigned>(4 + (r * 13 + side * 29) % 89));
    f.u16(static_cast<unsigned>(r * 2)).u16(static_cast<unsigned>(r * 3)).u8(static_cast<unsigned>(r % 2));
  }
  f.u8(static_cast<unsigned>(looks.sequences.size()));
  for (const auto& seq : looks.sequences)
    for (const auto& list : seq) {
      f.u8(static_cast<unsigned>(list.size()));
      for (std::uint16_t w : list) f.u16(w);
    }
  const std::uint32_t blocks[] = {2, 0, 3};
  for (std::uint32_t n : blocks) {
    f.u32(n);
    for (std::uint32_t b = 0; b < n; ++b)
      for (unsigned i = 0; i < 16; ++i) f.u16(b * 16 + i);
  }
  // The ground marker and the storey overlays; the value lists of new looks
  // (the cut tops and bases) and the overlay pictures a tile's overlay byte
  // names.
  for (std::uint16_t w : street_art::TAIL_WORDS) f.u16(w);
  for (const auto& list : looks.values) {
    f.u32(static_cast<std::uint32_t>(list.size()));
    for (std::uint16_t w : list) f.u16(w);
  }
  in.write("Graphics/Map Graphics/locations.dat", f.b);
}

void damage(Install& in) {
  Le f;
  f.u32(DAMAGE_SETS);
  for (std::size_t s = 0; s < DAMAGE_SETS; ++s) {
    std::size_t parts = s == 2 ? 0 : 1 + s % 3;
    f.u16(static_cast<unsigned>(parts));
    for (std::size_t p = 0; p < parts; ++p) {
      std::size_t n = (s + p) % 4;
      f.u8(static_cast<unsigned>(n));
      for (std::size_t i = 0; i < n; ++i) f.u32(static_cast<std::uint32_t>((s << 16) | (p + i)));
      for (std::size_t i = 0; i < n; ++i) f.u16(static_cast<unsigned>(i * 4));
      for (std::size_t i = 0; i < n; ++i) f.u16(static_cast<unsigned>(48 + i));
      f.u8(static_cast<unsigned>(p % 2));
    }
    f.u16(static_cast<std::uint16_t>(-static_cast<int>(s)));
  }
  f.u8(DAMAGE_GROUPS);
  for (std::size_t g = 0; g < DAMAGE_GROUPS; ++g) {
    std::size_t k = g == 1 ? 0 : 2 + g;
    f.u8(static_cast<unsigned>(k));
    for (std::size_t i = 0; i < k; ++i) {
      int w = g == 2 && i == 0 ? -3 : 4 + static_cast<int>(i), h = 3 + static_cast<int>(g);
      f.u16(static_cast<std::uint16_t>(w)).u16(static_cast<unsigned>(h)).u16(static_cast<std::uint16_t>(-w / 2)).u16(static_cast<std::uint16_t>(-h));
      f.u16(0).u16(2).u32(0xA5A5A5A5);
      for (int p = 0; p < (w > 0 ? w * h : 0); ++p) f.u8(static_cast<unsigned>(p % 3 ? 40 + p : 0));
    }
  }
  in.write("Graphics/Damage.dat", f.b);
}

void heads(Install& in, std::string_view rel, unsigned variant) {
  auto text = [](Le& f, std::string_view s) { f.u32(static_cast<std::uint32_t>(s.size() + 1)).text(s).u8(0); };
  auto list = [](Le& f, const std::vector<std::uint32_t>& v) {
    f.u32(static_cast<std::uint32_t>(v.size()));
    for (auto x : v) f.u32(x);
  };
  const std::string_view tables[] = {"Heads1", "Heads2", "Clothes", LATIN1_TABLE, "Hats"};
  Le f;
  f.u32(5);
  for (auto t : tables) text(f, t);
  // The street's and the newspaper's sets wear the wardrobe of their part
  // files (portrait_files.cpp); the menu's has its own.
  const bool menu = variant == 4;
  if (menu) {
    f.u32(6);
    for (unsigned c = 0; c < 6; ++c) {
      for (unsigned layer = 0; layer < 2; ++layer) {
        unsigned rows = layer == 1 && c % 2 ? 0 : 1 + c % 3;
        f.u32(rows);
        for (unsigned r = 0; r < rows; ++r) f.u32(r == 1 ? 0 : 1 + (c + r) % 3);
        for (int part = 0; part < 2; ++part)
          for (unsigned r = 0; r < rows; ++r)
            for (unsigned e = 0; e < (r == 1 ? 0u : 1 + (c + r) % 3); ++e) f.u32(part == 0 ? c * 10 + e : (c + e) % 5);
      }
    }
    f.u32(4);
    // The menu's set dresses every kind (its faces are of kind 3).
    for (unsigned g = 0; g < 4; ++g) {
      f.u32(11);
      for (unsigned k = 0; k < 11; ++k)
        list(f, k == 2 && g == 0 ? std::vector<std::uint32_t>{} : std::vector<std::uint32_t>{g, k % 6, 5});
    }
  } else {
    const auto wardrobe = portraits::clothes(variant % 2 == 1);
    f.u32(static_cast<std::uint32_t>(wardrobe.size()));
    for (const auto& c : wardrobe)
      for (const auto* layer : {&c.layers.first, &c.layers.second}) {
        f.u32(static_cast<std::uint32_t>(layer->images.size()));
        for (const auto& slot : layer->images) f.u32(static_cast<std::uint32_t>(slot.size()));
        for (const auto* part : {&layer->images, &layer->tables})
          for (const auto& slot : *part)
            for (auto v : slot) f.u32(v);
      }
    const auto groups = portraits::groups();
    f.u32(static_cast<std::uint32_t>(groups.size()));
    for (const auto& g : groups) {
      f.u32(static_cast<std::uint32_t>(g.size()));
      for (const auto& k : g) list(f, k);
    }
  }
  f.u32(FACE_PAIRS);
  for (unsigned p = 0; p < FACE_PAIRS; ++p) {
    std::vector<std::uint32_t> men, women;
    for (unsigned i = 0; i < 4; ++i) men.push_back((p * 8 + i) % FACES);
    for (unsigned i = 0; i < 3; ++i) women.push_back(((p * 8 + 4 + i) % FACES) | (i == 0 ? 0xC0u : 0u));
    if (p == FACE_PAIRS - 1) men.push_back(FACES - 1);
    list(f, men);
    list(f, women);
  }
  f.u32(FACES);
  for (unsigned i = 0; i < FACES; ++i) {
    text(f, tables[(i + variant) % 2 == 0 ? 0 : (i % 7 == 3 ? 3 : 1)]);
    f.u32(i % 4);
    unsigned k = i == 5 ? 0 : i == 6 ? 4 : 6;
    f.u32(k);
    const auto parts = menu ? std::vector<std::uint32_t>{} : portraits::face_sprites(i, k);
    for (unsigned j = 0; j < k; ++j) f.u32(menu ? i * 10 + j : parts[j]);
    for (unsigned j = 0; j < k; ++j) f.u32(j < 2 ? 1 : 1 + (i + j) % 4);
    f.u16(i == 9 ? 0xFFFF : i * 3 + variant);
  }
  in.write(rel, f.b);
}

}  // namespace

// An 8-bit bitmap; a negative height stores the rows top-down.
void bitmap(Install& in, std::string_view rel, std::int32_t width, std::int32_t height, std::uint32_t colours) {
  const std::uint32_t rows = static_cast<std::uint32_t>(height < 0 ? -height : height);
  const std::uint32_t stride = (static_cast<std::uint32_t>(width) + 3) / 4 * 4;
  const std::uint32_t table = colours == 0 ? 256 : colours;
  const std::uint32_t offset = 14 + 40 + 4 * table;
  Le f;
  f.text("BM").u32(offset + stride * rows).u32(0).u32(offset);
  f.u32(40).u32(static_cast<std::uint32_t>(width)).u32(static_cast<std::uint32_t>(height)).u16(1).u16(8).u32(0);
  f.u32(stride * rows).u32(2835).u32(2835).u32(colours).u32(0);
  for (std::uint32_t i = 0; i < table; ++i) f.u8(255 - i % 256).u8(i % 256).u8((i * 5) % 256).u8(0);
  for (std::uint32_t r = 0; r < rows; ++r) {
    // Top row first in the picture: stored row r of a bottom-up file is row rows-1-r.
    std::uint32_t y = height < 0 ? r : rows - 1 - r;
    for (std::uint32_t x = 0; x < stride; ++x) f.u8(x < static_cast<std::uint32_t>(width) ? (x + y * 3) % table : 0);
  }
  in.write(rel, f.b);
}

// The manoeuvres in the geometry the driving code expects of them, for
// vehicles of 8 facing steps (the synthetic vehicle kinds): a turn of 1 is an
// eighth clockwise, 7 an eighth anticlockwise, 6 a quarter anticlockwise. A
// diagonal step of d moves d along both axes. Every script keeps a vehicle on
// the street tiles of its lane, the junction it turns in, or the lane beside.
std::vector<std::uint8_t> vehicle_script_file() {
  struct Item {
    std::uint8_t type, value;
    std::uint16_t at;
  };
  struct Step {
    std::uint8_t turn;
    std::uint16_t dist;
    std::vector<Item> items;
  };
  // Action types: 0 speed, 1 speed step, 2 aux, 3 aux step, 4 none, 5 wait,
  // 7 turn.
  const std::vector<Step> left_turn = {{0, 16, {{1, 255, 16}}}, {7, 32, {}}, {7, 16, {{1, 1, 0}}}};
  const std::vector<Step> right_turn = {{0, 16, {}}, {1, 32, {{2, 1, 32}}}, {1, 16, {}}};
  const std::vector<Step> scripts[VEHICLE_SCRIPTS] = {
      // 0 right turn: the turn point lies on the junction tile of the new
      // lane, so the turn is the lane offset taken at the end.
      {},
      // 1 left turn: from half a tile before the bend, a quarter circle onto
      // the crossing lane.
      left_turn,
      // 2 pulling in at a stop.
      {{0, 12, {{0, 2, 12}, {5, 3, 0}}}},
      // 3 pulling out of a stop.
      {{0, 24, {{1, 1, 24}, {3, 1, 0}}}},
      // 4 crossing to the stop on the lane beside (on the left), facing its
      // way.
      {{6, 48, {{7, 6, 0}}}},
      // 5 round a vehicle stopped on the tile ahead, back into the lane.
      {{1, 24, {{0, 2, 24}}}, {7, 48, {}}, {7, 24, {}}, {1, 0, {{1, 1, 0}}}},
      // 6, 7 the fast right and left turns.
      right_turn,
      left_turn,
      // 8 pulling in at a stop point of the route.
      {{0, 12, {{0, 2, 12}}}},
      // 9 the straight pull-out.
      {{0, 48, {{1, 1, 48}, {2, 3, 24}}}},
      // 10, 11 spare.
      {{0, 48, {{4, 1, 48}}}},
      {{0, 48, {{5, 2, 0}}}},
  };
  Le f;
  f.u16(VEHICLE_SCRIPTS);
  for (std::size_t s = 0; s < VEHICLE_SCRIPTS; ++s) {
    f.u32(static_cast<std::uint32_t>(s)).u32(0).u8(1).u8(2);
    for (int i = 0; i < 11; ++i) f.u32(static_cast<std::uint32_t>(i));
    f.u32(0).u8(0);
    f.u16(static_cast<unsigned>(scripts[s].size()));
    std::string name = s == 3 ? "D\xE9part" : "Manoeuvre " + std::to_string(s);
    name.resize(50, '\0');
    f.text(name);
    for (const Step& st : scripts[s]) {
      f.u16(static_cast<unsigned>(st.items.size())).u8(st.turn).u16(st.dist);
      for (const Item& i : st.items) f.u8(i.type).u8(i.value).u16(i.at);
    }
  }
  return f.b;
}

void write_media(Install& in) {
  names(in);
  palette(in);
  bitmap(in, "Graphics/Menu/Load Game.bmp", 641, -480, 16);
  in.write("Graphics/Map Graphics/maptiles.tyl", map_tiles::plan_tiles(false));
  in.write("Graphics/Map Graphics/EcoOverlay.tyl", map_tiles::plan_tiles(true));
  in.write("Graphics/Map Graphics/mediumroofs.tyl", map_tiles::roof_tiles());
  border_set(in, "Graphics/Map Graphics/lowborders.tyl", 32, 16);
  border_set(in, "Graphics/Map Graphics/medborders.tyl", 20, 16);
  location_tiles(in);
  in.write("Graphics/Sprites.spr", art::spr_file(art::frame_sheet()));
  in.write("Graphics/Buttons.spr", art::spr_file(art::box_buttons()));
  sheet(in, "Graphics/shadow.spr", 8, 32, 16, true);
  people_sprites(in);
  vehicle_sprites(in);
  vehicle_scripts(in);
  locations(in);
  damage(in);
  heads(in, "Graphics/Interface/640/Heads.dat", 0);
  heads(in, "Graphics/Interface/640/Hatless Heads.dat", 1);
  heads(in, "Graphics/Interface/800/Heads.dat", 2);
  heads(in, "Graphics/Interface/800/Hatless Heads.dat", 3);
  heads(in, "Graphics/Menu/Heads.dat", 4);
}

}  // namespace synth
