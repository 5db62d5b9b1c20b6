#include "synth/street_art.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "synth/street_city.hpp"

namespace synth::street_art {

namespace {

// Palette indices of the synthetic palette (red i, green 7i mod 256, blue
// 255 - i) that read as the colours named.
enum Ink : std::uint8_t {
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
  const std::int32_t s = x, d = 2 * (y + 48);  // u + v, v - u
  if (((s + d) & 1) != 0) {
    // Half pixels: round towards the tile's inside.
  }
  v = (s + d) >> 1;
  u = s - v;
  return u >= 0 && u < 96 && v >= 0 && v < 96;
}

struct Builder {
  Art art;
  std::map<std::array<std::uint8_t, 1024>, std::uint32_t> seen;

  Builder() {
    art.tiles.push_back(Tile{{}, 2});  // empty: never drawn
    seen[{}] = 0;
  }

  std::uint32_t tile(const std::array<std::uint8_t, 1024>& px) {
    auto [it, fresh] = seen.emplace(px, static_cast<std::uint32_t>(art.tiles.size()));
    if (fresh) art.tiles.push_back(Tile{px, 1});
    return it->second;
  }

  Grid grid(const Paint& p, std::uint32_t height) {
    Grid g;
    g.row_count = 6;
    g.col_count = height;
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
  return [mirrored, f](std::int32_t x, std::int32_t y) -> std::uint8_t {
    std::int32_t u, v;
    if (!ground_at(x, y, u, v)) return 0;
    if (mirrored) u = 95 - u, v = 95 - v;
    return f(u, v);
  };
}

// An arrow along the lane direction (du, dv) in the lane centred at (cu, cv).
bool arrow(std::int32_t u, std::int32_t v, std::int32_t cu, std::int32_t cv, std::int32_t du, std::int32_t dv) {
  // Along and across the direction.
  const std::int32_t a = (u - cu) * du + (v - cv) * dv, c = (u - cu) * dv - (v - cv) * du;
  if (a >= -16 && a < 4 && std::abs(c) <= 2) return true;  // shaft
  return a >= 4 && a < 14 && std::abs(c) <= 13 - a;        // head
}

std::uint8_t street_pixel(std::uint8_t kind, std::int32_t u, std::int32_t v) {
  const bool edge = u < 2 || v < 2 || u > 93 || v > 93;
  switch (kind) {
    case synth::SOUTH:  // runs +y, pavement on the west half (u < 48)
      if (u < 40) return u < 36 ? PAVE : PAVE_EDGE;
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
      if ((u == 47 || u == 48) && (v / 12) % 2 == 0) return LINE;
      const std::int32_t d = kind == synth::AVENUE_SOUTH ? 1 : -1;
      if (arrow(u, v, 24, 48, 0, d) || arrow(u, v, 72, 48, 0, d)) return ARROW;
      return edge ? ASPHALT_DARK : ASPHALT;
    }
    case synth::CROSSING_NS:
    case synth::CROSSING_EW: {
      const std::int32_t along = kind == synth::CROSSING_NS ? u : v;
      const std::int32_t across = kind == synth::CROSSING_NS ? v : u;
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
  return [=](std::int32_t x, std::int32_t y) -> std::uint8_t {
    // The roof: the footprint lifted by h.
    std::int32_t u, v;
    if (ground_at(x, y + h, u, v) && u >= u0 && u <= u1 && v >= v0 && v <= v1) {
      const std::int32_t wu = mirrored ? 95 - u : u, wv = mirrored ? 95 - v : v;
      return roof(wu, wv);
    }
    // The left wall (u = u0) and the right wall (v = v1).
    {
      const std::int32_t vv = x - u0;
      const std::int32_t up = (vv - u0) / 2 - 48 - y;
      if (vv >= v0 && vv <= v1 && up >= 0 && up <= h && x <= u0 + v1)
        return wall(mirrored ? 2 : 0, mirrored ? 95 - vv : vv, up);
    }
    {
      const std::int32_t uu = x - v1;
      const std::int32_t up = (v1 - uu) / 2 - 48 - y;
      if (uu >= u0 && uu <= u1 && up >= 0 && up <= h) return wall(mirrored ? 3 : 1, mirrored ? 95 - uu : uu, up);
    }
    if (ground_at(x, y, u, v)) return ground(mirrored ? 95 - u : u, mirrored ? 95 - v : v);
    return 0;
  };
}

struct Colours {
  std::uint8_t a, b, c, d, roof, window;
};
// Per building type: the colours of its four faces, its roof and windows.
constexpr Colours TYPES[8] = {{186, 222, 188, 224, 201, 253}, {196, 233, 198, 235, 229, 37},
                              {137, 143, 139, 145, 132, 253}, {75, 40, 77, 42, 92, 253},
                              {97, 100, 95, 102, 127, 253},   {212, 216, 210, 218, 209, 37},
                              {157, 162, 155, 164, 160, 253}, {108, 104, 106, 102, 69, 37}};

std::int32_t type_height(std::uint16_t type) { return 40 + 16 * (type % 4); }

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
      if (std::abs(dx) <= 3 && dy <= 0 && dy > -32) return (dx + (mirrored ? 1 : 0)) % 2 ? BARK : PAVE_EDGE;
      return 0;
    }
    const std::int32_t r2 = dx * dx + (dy + 20) * (dy + 20) * 2;
    if (r2 < 26 * 26) return (dx > 0) != mirrored ? LEAF_DARK : LEAF;
    return 0;
  };
}

Paint small_thing(bool mirrored, std::uint8_t ink, std::uint8_t ink2, std::int32_t w, std::int32_t h, std::int32_t du,
                  std::int32_t dv) {
  return [=](std::int32_t x, std::int32_t y) -> std::uint8_t {
    const std::int32_t u = mirrored ? 95 - du : du, v = mirrored ? 95 - dv : dv;
    const std::int32_t px = u + v, py = (v - u) / 2 - 48;
    if (x >= px - w / 2 && x < px + w / 2 && y > py - h && y <= py) return (y - py) % 4 == 0 ? ink2 : ink;
    return 0;
  };
}

Art build() {
  Builder b;
  // Plain looks by number: eight styles of low blocks.
  for (std::uint16_t n = 0; n < GENERIC; ++n) {
    if (n < 8) {
      b.location(n, [n](bool m) { return building(m, n, false, false); }, 6);
      continue;
    }
    b.art.locations.push_back(b.art.locations[n % 8]);
  }
  for (std::uint8_t k = 0; k < 10; ++k) {
    static constexpr std::uint8_t KINDS[10] = {synth::SOUTH,       synth::NORTH,       synth::WEST,        synth::EAST,
                                               synth::AVENUE_SOUTH, synth::AVENUE_NORTH, synth::CROSSING_NS,
                                               synth::CROSSING_EW, synth::JUNCTION_KIND, 99};
    const std::uint8_t kind = KINDS[k];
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
  return std::move(b.art);
}

}  // namespace

const Art& art() {
  static const Art a = build();
  return a;
}

Look street(std::uint8_t street_kind) {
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
  return Look{{std::uint16_t(HOUSE + type % 8)}, {0}, 0xFFFF, std::uint16_t(HOUSE_CUT + type % 8), 0};
}

Look shop(std::uint16_t type) {
  return Look{{std::uint16_t(SHOP + type % 8)}, {0}, 0xFFFF, std::uint16_t(SHOP_CUT + type % 8), 0};
}

}  // namespace synth::street_art
