// The installed game's art and media tables: names, palette, bitmaps, tile
// sets, sprite sheets, people and vehicle sprites, vehicle scripts,
// locations, damage looks and heads.
#include "synth/media.hpp"

#include <cstdint>
#include <string>
#include <vector>

#include "formats/pack_write.hpp"
#include "synth/install.hpp"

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

// A 16-byte sprite header followed by its pixels.
void inline_sprite(Le& f, unsigned w, unsigned h, int x, int y, unsigned seed) {
  f.u16(w).u16(h).u16(static_cast<std::uint16_t>(x)).u16(static_cast<std::uint16_t>(y)).u16(w / 2).u16(h / 3).u32(0);
  for (unsigned i = 0; i < w * h; ++i) f.u8((seed + i) % 7 == 0 ? 0 : 1 + (seed * 31 + i) % 254);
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
  for (unsigned i = 0; i < 256; ++i)
    t += std::to_string(i) + " " + std::to_string((i * 7) % 256) + " " + std::to_string(255 - i) + "\r\n";
  in.write_text("Graphics/game.pal", t);
}

void tiles(Install& in, std::string_view rel, std::size_t side, std::size_t count, bool counted) {
  Le f;
  if (counted) f.u32(static_cast<std::uint32_t>(count));
  for (std::size_t t = 0; t < count; ++t)
    for (std::size_t i = 0; i < side * side; ++i) f.u8((t * 13 + i) % 256);
  in.write(rel, f.b);
}

void location_tiles(Install& in) {
  Le f;
  for (std::size_t t = 0; t < LOCATION_TILES; ++t) {
    for (std::size_t i = 0; i < 1024; ++i) f.u8((t + i / 32) % 256);
    f.u16(static_cast<unsigned>((t % 8) << 13 | (t * 97) % 0x2000)).u16(static_cast<unsigned>(t));
  }
  in.write("Graphics/Map Graphics/locations.tyl", f.b);
}

// A sprite table with mixed sizes, an empty sprite and shared pixel data.
void sheet(Install& in, std::string_view rel, std::size_t count, unsigned max_w, unsigned max_h) {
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
    entries.push_back({w, h, -static_cast<int>(w / 2), -static_cast<int>(h), table + pixels.b.size()});
    for (unsigned p = 0; p < w * h; ++p) pixels.u8(p % 5 == 0 ? 0 : (i + p) % 256);
  }
  Le f;
  f.u32(static_cast<std::uint32_t>(count));
  for (const E& e : entries)
    f.u16(e.w).u16(e.h).u16(static_cast<std::uint16_t>(e.x)).u16(static_cast<std::uint16_t>(e.y)).u16(e.w).u16(e.h / 4)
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
    std::size_t a = 1 + g % 5, b = g == 3 ? 0 : 2;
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
  for (std::uint32_t i = 0; i < sprites; ++i) inline_sprite(f, i % 9 == 4 ? 0 : 3 + i % 6, 5 + i % 11, -2, -10, i);
  std::uint32_t base = 0;
  for (std::size_t s = 0; s < 25; ++s) {
    f.u8(static_cast<unsigned>(variants(s)));
    for (std::size_t v = 0; v < variants(s); ++v, base += 4) f.u32(base);
  }
  in.write("Graphics/PeopleSprites.dat", f.b);
}

void vehicle_sprites(Install& in) {
  constexpr std::uint32_t kSprites = 40;
  Le f;
  f.u32(kSprites).u8(VEHICLE_TYPES);
  for (std::size_t t = 0; t < VEHICLE_TYPES; ++t) {
    std::size_t anims = t == 0 ? 0 : 1 + t % 3;
    f.u8(static_cast<unsigned>(anims));
    for (std::size_t a = 0; a < anims; ++a) {
      std::size_t dirs = t % 2 ? 8 : 4;
      f.u8(static_cast<unsigned>(dirs));
      for (std::size_t d = 0; d < dirs; ++d) {
        f.u8(2);
        for (std::size_t fr = 0; fr < 2; ++fr) {
          std::size_t n = (t + fr) % 3;
          f.u8(static_cast<unsigned>(n));
          for (std::size_t i = 0; i < n; ++i) f.u16(static_cast<unsigned>((t * 4 + d + i) % kSprites));
          f.u8(static_cast<unsigned>(a));
        }
      }
    }
    std::size_t parts = t == VEHICLE_TYPES - 1 ? 255 : t % 3;
    f.u8(static_cast<unsigned>(parts));
    for (std::size_t p = 0; p < parts; ++p) {
      std::size_t dirs = parts == 255 ? 1 : 4;
      f.u8(static_cast<unsigned>(p)).u8(static_cast<unsigned>(dirs));
      for (std::size_t d = 0; d < dirs; ++d) {
        f.u8(static_cast<std::uint8_t>(-static_cast<int>(d) - 1)).u8(static_cast<unsigned>(d * 2)).u8(1);
        f.u8(1).u16(kSprites - 1);
      }
    }
  }
  for (std::uint32_t i = 0; i < kSprites; ++i) inline_sprite(f, 8 + i % 24, 6 + i % 10, -(4 + static_cast<int>(i % 12)), -8, i);
  in.write("Graphics/VehicleAndStreetFurnitureSprites.dat", f.b);
}

void vehicle_scripts(Install& in) { in.write("Graphics/VehicleScript.vs", vehicle_script_file()); }

void locations(Install& in) {
  Le f;
  f.u32(LOOK_KINDS);
  for (std::size_t k = 0; k < LOOK_KINDS; ++k) f.u32(static_cast<std::uint32_t>(k * LOOK_RECORDS / LOOK_KINDS));
  f.u16(LOCATIONS);
  for (std::size_t l = 0; l < LOCATIONS; ++l) {
    for (std::size_t g = 0; g < 4; ++g) {
      std::uint32_t rows = static_cast<std::uint32_t>(g == 3 ? 0 : 1 + (l + g) % 5);
      std::uint32_t cols = static_cast<std::uint32_t>(1 + (l * 3 + g) % 6);
      f.u32(rows).u32(cols);
      for (std::uint32_t r = 0; r < rows; ++r)
        for (std::uint32_t c = 0; c < cols - 1 + r % 2; ++c)
          f.u32(static_cast<std::uint32_t>(l == 1 && r == 0 && c == 0 ? LOCATION_TILES : (l * 7 + r * 3 + c) % LOCATION_TILES));
    }
    f.u8(static_cast<unsigned>(l % 5));
  }
  f.u16(LOOK_RECORDS);
  for (std::size_t r = 0; r < LOOK_RECORDS; ++r) {
    std::size_t k = r % 4;
    f.u8(static_cast<unsigned>(k));
    for (std::size_t i = 0; i < k; ++i) f.u8(static_cast<unsigned>((r + i * 3) % LOOK_SEQUENCES));
    f.u16(static_cast<unsigned>(100 + r));
    // One door offset per side, inside the tile (4..92), or 255 for no door.
    for (std::size_t side = 0; side < 4; ++side)
      f.u8((r + side) % 4 == 3 ? 255u : static_cast<unsigned>(4 + (r * 13 + side * 29) % 89));
    f.u16(static_cast<unsigned>(r * 2)).u16(static_cast<unsigned>(r * 3)).u8(static_cast<unsigned>(r % 2));
  }
  f.u8(LOOK_SEQUENCES);
  for (std::size_t s = 0; s < LOOK_SEQUENCES; ++s)
    for (std::size_t l = 0; l < 3; ++l) {
      std::size_t n = (s + l) % 4;
      f.u8(static_cast<unsigned>(n));
      for (std::size_t i = 0; i < n; ++i) f.u16(static_cast<unsigned>(s * 100 + l * 10 + i));
    }
  const std::uint32_t blocks[] = {2, 0, 3};
  for (std::uint32_t n : blocks) {
    f.u32(n);
    for (std::uint32_t b = 0; b < n; ++b)
      for (unsigned i = 0; i < 16; ++i) f.u16(b * 16 + i);
  }
  f.u16(1).u16(2).u16(3).u16(4);
  f.u32(5).u16(900).u16(901).u16(902).u16(903).u16(904);
  f.u32(3).u16(7).u16(8).u16(9);
  f.u32(4).u16(0xFFFF).u16(0).u16(1).u16(0x8000);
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
  const unsigned kinds = variant == 4 ? 11 : 3;
  for (unsigned g = 0; g < 4; ++g) {
    f.u32(kinds);
    for (unsigned k = 0; k < kinds; ++k)
      list(f, k == 2 && g == 0 ? std::vector<std::uint32_t>{} : std::vector<std::uint32_t>{g, k % 6, 5});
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
    for (unsigned j = 0; j < k; ++j) f.u32(i * 10 + j);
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
  bitmap(in, "Graphics/Menu/Main Menu.bmp", 640, 480, 0);
  bitmap(in, "Graphics/Menu/Load Game.bmp", 641, -480, 16);
  tiles(in, "Graphics/Map Graphics/maptiles.tyl", 32, 48, false);
  tiles(in, "Graphics/Map Graphics/EcoOverlay.tyl", 32, 8, false);
  tiles(in, "Graphics/Map Graphics/mediumroofs.tyl", 20, 24, false);
  tiles(in, "Graphics/Map Graphics/lowborders.tyl", 32, 16, true);
  tiles(in, "Graphics/Map Graphics/medborders.tyl", 20, 16, true);
  location_tiles(in);
  sheet(in, "Graphics/Sprites.spr", 60, 40, 40);
  sheet(in, "Graphics/Buttons.spr", 24, 64, 20);
  sheet(in, "Graphics/shadow.spr", 8, 32, 16);
  sheet(in, "Graphics/Headquarters.spr", 8, 64, 64);
  sheet(in, "Graphics/MEDMAP_VEHICLES.spr", 16, 10, 10);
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
