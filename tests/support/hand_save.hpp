#pragma once
// Saved games encoded by hand from the stored layouts of the chunks and
// records (not by our writer), in the standard, scenario and extended
// layouts: any city size and tiles, a few objects, last week's report,
// the markers and an FBI head with one crime event. A fault shared by our
// reader and writer, which a round trip through our own code would hide,
// shows against these bytes.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

#include "support/bytes.hpp"

namespace hand_save {

using fx::Bytes;
using fx::LeBytes;

// Game ids of the hand-made objects.
constexpr std::uint32_t GANG0 = 100, HOOD = 201, CIVILIAN = 300, ACTOR = 310, CAR = 400, TRAIN = 500, FBI = 600,
                        EVENT = 610;
constexpr std::uint32_t gang_id(std::size_t g) { return GANG0 + static_cast<std::uint32_t>(g); }
// The stored random value whose next draw is itself.
constexpr std::uint32_t STEADY_RANDOM = 28910;

// How the file stores its records.
struct Form {
  bool wide = false;         // the extended layout: two-byte map coordinates, counted lists
  bool save_layout = true;   // false: the scenario layout
  std::size_t gangs = 4;     // 4 unless wide
  std::size_t gang_width() const { return gangs <= 4 ? 4 : 8; }
};
inline Form standard() { return {false, true, 4}; }
inline Form scenario() { return {false, false, 4}; }
inline Form extended(std::size_t gangs) { return {true, true, gangs}; }

// One tile: its header, its building type, its own position and its
// body's bytes.
struct Tile {
  std::uint8_t kind = 12;
  std::int32_t a = -1, b = -1;
  std::uint8_t own_kind = 0;
  std::uint16_t own_x = 0, own_y = 0;
  Bytes body;
  // Every body but the street and plain ones has tile references.
  bool building() const { return kind != 0 && kind != 12 && kind != 13; }
};

// Bodies, field by field.
inline Bytes kind0(std::uint8_t street_kind, std::uint8_t b_28, std::array<std::uint8_t, 3> bits_2c) {
  return LeBytes().u8(street_kind).u8(b_28).u8(bits_2c[0]).u8(bits_2c[1]).u8(bits_2c[2]);
}
// The two-flag body: `bits_30` as its packed u16 in the narrow layout, a
// u32 in the extended one.
inline Bytes kind0b(std::uint8_t street_kind, std::uint8_t b_28, std::array<std::uint8_t, 3> bits_2c,
                    std::uint16_t bits_30, bool wide = false) {
  LeBytes b;
  b.bytes(kind0(street_kind, b_28, bits_2c));
  return wide ? b.u32(bits_30) : b.u16(bits_30);
}
// Bits 2 to 5 of the last byte clear: the writer clears them.
inline LeBytes& building(LeBytes& b) {
  return b.u8(0x28).u8(0x34).u8(0x35).u16(0x40).u8(0x38).u16(0x38B).u16(0x38C).u8(0x3C).u8(0x41);
}
inline LeBytes& kind3_record(LeBytes& b) {
  b.u8(0x44).u16(0x4E).u16(0x54).u8(0x50).u8(0x51).u16(0x56).u8(0x52);
  for (std::uint16_t w = 0; w < 4; ++w) b.u16(0x58 + w);
  return b.u8(0x4C).u32(0x48).u16(0x64).u16(0x66).u16(0x68).u32(0x60);
}
inline Bytes kind1() {
  LeBytes b;
  return building(b);
}
inline Bytes kind3() {
  LeBytes b;
  return kind3_record(building(b));
}
inline Bytes kind9() {
  LeBytes b;
  return kind3_record(building(b)).u32(0x6C);
}

struct Grid {
  std::uint32_t w = 0, h = 0;
  Bytes data;
};

// One 35-byte entry of chunk 20.
struct Marker {
  std::uint8_t kind = 0;
  std::int16_t x = 0, y = 0;
  std::uint8_t sx = 0, sy = 0;
  std::uint32_t step = 0, count = 0, along_x = 0, sign = 1, closed = 0, phase = 0, next_phase = 0;
};

// Last week's report: entries of the kinds 0 (an object), 1 (a place naming
// the civilian), 3 (a value and a place) and 9 (a value, its reference
// `kind9`), the cursor and its value (present only when the cursor names
// an entry).
struct Report {
  std::vector<std::uint32_t> kinds = {1};
  std::uint32_t cursor = 0;
  std::optional<std::uint32_t> cursor_value = 0x99;
  std::uint16_t order = 5;  // the order number of the kind-0 entry's object
  std::uint32_t kind9 = 0;
};

// The texts a scenario save takes from the data tables when it is written
// in the saved layout, as stored.
struct Texts {
  Bytes name;
  std::array<Bytes, 5> phrases;
};
struct Converted {
  std::array<Bytes, 13> report;
  Texts business;
  std::array<Texts, 15> illegal;
};

struct Spec {
  Spec() = default;
  explicit Spec(Form f) : form(f) {}
  Form form;
  std::uint32_t width = 1, height = 1;
  // The tiles in block order, 25 a block; empty: those of plain_city.
  std::vector<Tile> tiles;
  std::uint32_t stored_random = STEADY_RANDOM;
  std::array<std::uint8_t, 3> block_bytes{1, 2, 3};  // b_69, b_6e and b_6f of every block
  std::array<Grid, 3> grids;                          // every gang's area grids
  Report report;
  std::vector<Marker> markers;
  std::vector<std::uint32_t> marker_people;  // stored with the references
  bool fbi = false;                          // an FBI head with one crime event
  // A scenario save as the save writes it back in the saved layout (the
  // form's layout then is the saved one).
  std::optional<Converted> converted;
  std::uint32_t slots() const { return form.wide ? (width + 1) * (height + 1) : 1353; }
};

// The default tiles of a city: plain tiles, and at tile 1 of every block a
// building of kind 3 anchored on itself.
inline std::vector<Tile> plain_city(std::uint32_t width, std::uint32_t height) {
  std::vector<Tile> out;
  for (std::uint32_t blk = 0; blk < width * height; ++blk)
    for (std::uint16_t t = 0; t < 25; ++t) {
      Tile tile;
      tile.own_x = static_cast<std::uint16_t>(5 * (blk % width) + t % 5);
      tile.own_y = static_cast<std::uint16_t>(5 * (blk / width) + t / 5);
      if (t == 1) {
        tile.kind = tile.own_kind = 3;
        tile.a = 1;
        tile.b = 0;
        tile.body = kind3();
      }
      out.push_back(tile);
    }
  return out;
}

// A 2 x 2 city of street tiles of the one-flag body with random flags (bit
// 4 set on some, random lane counters in the second and third flag bytes),
// two tiles a block of the two-flag body, and in every block buildings of
// kinds 3 and 9 anchored on themselves (tile 6), on street tiles (7 and 8),
// on a building of kind 1 (17) and on one of kind 9 (13), a kind-9
// building without anchor (12), one of kind 1 (16) and a plain tile (18).
inline Spec street_city(Form form = standard()) {
  Spec s(form);
  s.width = s.height = 2;
  std::uint32_t seed = 61;
  auto next = [&] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<std::uint8_t>(seed >> 16);
  };
  for (std::uint32_t blk = 0; blk < 4; ++blk)
    for (std::uint16_t t = 0; t < 25; ++t) {
      Tile tile;
      tile.own_x = static_cast<std::uint16_t>(5 * (blk % 2) + t % 5);
      tile.own_y = static_cast<std::uint16_t>(5 * (blk / 2) + t / 5);
      tile.kind = 0;
      tile.b = 0;
      const std::array<std::uint8_t, 3> bits{next(), next(), next()};
      tile.body = kind0(0x29, 0x28, bits);
      auto building = [&](std::uint8_t kind, std::int32_t a, std::int32_t b, Bytes body) {
        tile.kind = tile.own_kind = kind;
        tile.a = a;
        tile.b = b;
        tile.body = std::move(body);
      };
      switch (t) {
        case 3:
        case 19:
          tile.b = 1;
          tile.body = kind0b(0x29, 0x28, {bits[0], 0, 0}, 0xBEEF, form.wide);
          break;
        case 6: building(3, 1, 1, kind3()); break;
        case 7: building(3, 0, 0, kind3()); break;
        case 8: building(9, 4, 0, kind3()); break;
        case 12: building(9, -1, -1, kind9()); break;
        case 13: building(3, 2, 2, kind3()); break;
        case 16: building(1, -1, -1, kind1()); break;
        case 17: building(3, 1, 3, kind3()); break;
        case 18: building(12, -1, -1, {}); break;
        default: break;
      }
      s.tiles.push_back(tile);
    }
  return s;
}

// Last week's report of four entries of kinds 0, 1, 3 and 9, the cursor
// before the last, the kind-9 entry naming `kind9` (the FBI's crime event
// EVENT, or 0 for none), beside two markers with their people.
inline Spec report_save(std::uint32_t kind9) {
  Spec s(standard());
  s.report.kinds = {0, 1, 3, 9};
  s.report.cursor = 3;
  s.report.kind9 = kind9;
  s.fbi = true;
  s.markers = {Marker{3, 10, 12, 48, 48, 1, 4, 1, 0xFFFFFFFF, 0x2004, 5, 7},
               Marker{1, 20, 22, 16, 32, 0, 0, 0, 1, 0, 6, 9}};
  s.marker_people = {CIVILIAN, HOOD};
  return s;
}

class Writer {
 public:
  explicit Writer(Spec s) : s_(std::move(s)) {
    if (s_.tiles.empty()) s_.tiles = plain_city(s_.width, s_.height);
  }
  const Spec& spec() const { return s_; }

  LeBytes& coord(LeBytes& b, std::uint16_t v) const { return b.pos(v, s_.form.wide); }
  LeBytes& pos(LeBytes& b, std::int16_t x, std::int16_t y) const { return b.i16(x).i16(y).u8(0).u8(0); }
  LeBytes& gang_bytes(LeBytes& b, std::uint8_t first) const { return b.seq(gw(), first); }
  static LeBytes& opt(LeBytes& b, std::optional<std::uint32_t> id) { return id ? b.u32(1).u32(*id) : b.u32(0); }
  static LeBytes& ids(LeBytes& b, std::initializer_list<std::uint32_t> v) {
    b.u32(static_cast<std::uint32_t>(v.size()));
    for (auto id : v) b.u32(id);
    return b;
  }

  // ---- object records ----

  // The 13-byte object head.
  void entity(LeBytes& b, std::uint8_t kind, std::int16_t x, std::int16_t y) const {
    b.u8(0x0E).u8(0x10).u8(0x0F).u16(0x0C0C).u8(0x11).u8(kind);
    pos(b, x, y);
  }
  void actor(LeBytes& b, std::uint8_t kind, std::uint32_t gid) const {
    entity(b, kind, 40, 60);
    b.u8(3);  // tick counter
    gang_bytes(b, 1);
    gang_bytes(b, 5);
    gang_bytes(b, 9);
    b.u8(7).u8(2).u32(gid);
    coord(b, 2);
    coord(b, 3);
    if (!s_.form.save_layout)
      b.seq(12, 0x20);  // bits
    else if (s_.converted)
      b.seq(10, 0x20).u8(0).seq(2, 0x2A);  // grown to the saved length
    else
      b.seq(13, 0x20);
    b.u8(0x4C).u8(0);                              // bits_24b clear: the person acts
  }
  void civilian(LeBytes& b, std::uint8_t kind, std::uint32_t gid) const {
    actor(b, kind, gid);
    b.u8(0x58).u8(4).u32(0);  // no route
    gang_bytes(b, 0);
    b.u8(1).u8(0x60).seq(12, 0x64);
  }
  void hood_base(LeBytes& b, std::uint8_t kind, std::uint32_t gid) const {
    civilian(b, kind, gid);
    b.u8(0xA0).u8(5).u16(10).u16(20).u32(0x21).u8(50).u8(0x98).u16(30).u8(60).u8(0x9D).u8(0xA8);
    b.u32(0);  // no routes
  }
  void hood(LeBytes& b, std::uint32_t gid) const {
    hood_base(b, 0x1D, gid);
    b.seq(10, 1).u8(0xB8).u8(2).u8(3).u16(0xC6).u16(0xC8);
  }
  void vehicle(LeBytes& b, std::uint8_t kind, std::uint32_t gid) const {
    entity(b, kind, 10, 20);
    b.seq(9, 0x48).u8(1).i16(-2).i16(3).i16(4).u8(5).u8(6);
    for (std::uint32_t i = 0; i < 7; ++i) b.u32(i);
    b.u32(gid);
    for (int t = 0; t < 12; ++t) coord(coord(b, 0xFFFF), 0xFFFF).u16(0);  // no tiles
    b.u32(0x128).u8(0);                                                  // empty byte lists
    b.u8(0x24);
    pos(b, 10, 20);
    b.u8(0);  // no drive plan
    b.u8(0x40).u8(0x44).u32(0).u8(0x58);
  }
  static void tree_head(LeBytes& b, std::uint32_t number, std::uint32_t kind) {
    b.u32(number).u32(0x18).u32(kind).u8(1).u8(0).u8(0).zeros(8);
  }
  static void garage(LeBytes& b) { b.u8(4).u32(0).u32(0); }  // no cars, no trucks
  void grid(LeBytes& b, const Grid& g) const { b.u32(g.w).u32(g.h).u32(static_cast<std::uint32_t>(g.data.size())).bytes(g.data); }

  // A gang record and its statistics. Gang 0 keeps a hood, a car and a
  // goal tree of a root with one child; the others keep nothing.
  void chunk_gang(LeBytes& b, std::uint8_t index) const {
    const bool full = index == 0;
    b.text("First").zeros(9).text("Second").zeros(8).text("Nick").zeros(10);
    pos(b, 1, 2);
    pos(b, 3, 4);
    for (std::uint32_t k = 0; k < 61; ++k) b.u32(full && k == 12 ? 2 : 0);  // nodes per goal kind
    for (std::uint32_t w = 1; w <= 6; ++w) b.u32(w * 10);
    if (s_.form.save_layout) b.u8(s_.converted ? 2 : 1);  // wage mode
    b.u32(0).u32(0x590).u8(0).u8(0x4C).u8(0).u32(0x4D0);
    b.u32(11).u32(12).u32(13).u32(14);  // records
    if (s_.form.save_layout) b.u32(s_.converted ? 0 : 7);  // hidden tax
    b.u32(0x4EC).u32(2);
    for (std::uint32_t g = 0; g < gw(); ++g) b.u32(100 + g);  // power
    b.u32(0).u32(0);                                          // no accountant, no lawyer
    for (int f = 0; f < 5; ++f) gang_bytes(b, static_cast<std::uint8_t>(f));
    b.seq(7, 1).u32(5000).u32(100).u32(3).seq(16, 0);
    gang_bytes(b, 2);
    for (std::uint32_t v = 1; v <= 14; ++v) b.u32(v);  // incomes, wages, taxes and kept words
    for (const Grid& g : s_.grids) grid(b, g);
    b.u32(0).seq(20, 0);
    garage(b);
    hood_base(b, 0x1E, gang_id(index));
    b.u8(index);
    b.u32(0).u32(0).u32(0);  // lieutenants, squads
    if (full) {
      b.u32(1);
      hood(b, HOOD);
    } else {
      b.u32(0);
    }
    b.u32(0).u32(0);  // second hoods, any hoods
    if (full) {
      b.u32(1).u8(13).u8(2);  // a car
      vehicle(b, 0x0D, CAR);
    } else {
      b.u32(0);
    }
    ids(b, {77, 78});  // kept ids
    b.u32(0);          // no paths
    if (full) {
      b.u32(1);
      tree_head(b, 1, 12);
      b.u8(1);
      tree_head(b, 2, 12);
      b.u8(0);
    } else {
      b.u32(0);
    }
    for (std::uint32_t k = 0; k < 61; ++k) b.u8(full && k == 12 ? 1 : 0);
    b.u32(full ? 2 : 0);
    // Statistics.
    for (std::uint32_t v = 0; v < 26; ++v) b.u32(v);
    b.u32(0);
  }

  // ---- world-level chunks ----

  Bytes names_used() const {
    LeBytes b;
    for (int s = 0; s < 15; ++s)
      for (int m = 0; m < 2; ++m) {
        if (s == 0 && m == 0)
          b.u32(8).u32(1).u32(1).u8(0x80);
        else
          b.u32(0).u32(0).u32(0);
      }
    return b.fill(40, 0x40);
  }
  Bytes version() const {
    const std::string_view text = s_.converted ? "V1.0b2r291098-01(E)" : s_.form.save_layout ? "V1.2 hand" : "V1.0b1 hand";
    return LeBytes().u32(static_cast<std::uint32_t>(text.size() + 1)).text(text).u8(0);
  }
  Bytes settings() const {
    LeBytes b;
    for (std::uint32_t v = 0; v < 10; ++v) b.u32(v * 3);
    return b.u8(0).u8(1).u32(2).u8(0xAA).u8(0xBB);
  }
  Bytes chunk0() const {
    LeBytes b;
    if (s_.form.wide) {
      b.u32(1).i32(-5).u32(0x0102);
    } else {
      for (std::int32_t e = 0; e < 40; ++e) b.i32(e - 5).u32(0x0100 + static_cast<std::uint32_t>(e));
    }
    coord(b, 1);
    coord(b, 2);
    return b.u32(0xC0);
  }
  void texts(LeBytes& b, std::string_view name, const Texts* converted) const {
    if (!s_.form.save_layout) return;
    if (!converted) {
      b.str8(name);
      return;
    }
    b.u8(static_cast<std::uint32_t>(converted->name.size())).bytes(converted->name);
  }
  void phrases(LeBytes& b, const Texts* converted) const {
    if (!s_.form.save_layout) return;
    for (std::size_t p = 0; p < 5; ++p) {
      if (!converted) {
        b.str8("ph");
        continue;
      }
      b.u8(static_cast<std::uint32_t>(converted->phrases[p].size())).bytes(converted->phrases[p]);
    }
  }
  Bytes economy() const {
    const Converted* c = s_.converted ? &*s_.converted : nullptr;
    LeBytes b;
    b.u32(1);
    b.u32(1);
    for (int g = 1; g < 8; ++g) b.u32(0);
    for (int g = 0; g < 8; ++g) b.u32(0);
    b.seq(gw() * 4, 1).seq(gw() * 4, 0x20);
    // One business.
    texts(b, "Bakery", c ? &c->business : nullptr);
    b.u8(1).u8(2).u8(3).u8(4).u8(5).u16(6).seq(18, 7);
    for (std::uint32_t v = 1; v <= 6; ++v) b.u32(v * 100);
    b.seq(gw() * 2, 0x31).seq(gw() * 2, 0x39).seq(5, 0x41).u16(0x46).u16(0x48);
    phrases(b, c ? &c->business : nullptr);
    b.u32(0xA).u8(95);
    for (int t = 0; t < 3; ++t) {
      b.u8(1);
      for (int r = 0; r < 16; ++r) b.i16(r - 3);
    }
    b.str8("lbl").seq(5, 1);
    for (std::size_t i = 0; i < 15; ++i) {
      texts(b, "Still", c ? &c->illegal[i] : nullptr);
      b.seq(15, 0).seq(gw() * 2, 1).seq(gw() * 2, 2).u16(0x1F).u16(0x21).seq(5, 3);
      phrases(b, c ? &c->illegal[i] : nullptr);
    }
    return b.u32(2).u32(1).u32(9).u32(8);
  }

  void tile(LeBytes& b, const Tile& t) const {
    b.u8(t.kind).i32(t.a).i32(t.b).u8(t.own_kind);
    coord(b, t.own_x);
    coord(b, t.own_y);
    b.u8(6).u32(0).u8(8).u8(0).u16(0xC).u16(0xE).u16(0x10).u8(0x12);
    b.bytes(t.body);
  }
  Bytes city() const {
    LeBytes b;
    b.u32(s_.stored_random).u32(4).u32(s_.width).u32(s_.height).u32(0x10).u32(0x14).u8(0x18).u8(0x19);
    b.u32(0x1A).u32(0x1E);
    for (std::size_t g = 0; g < gw(); ++g) b.u8(g < s_.form.gangs ? static_cast<std::uint32_t>((g + 1) % s_.form.gangs) : 0);
    b.u32(0x26).u32(0x2A).u32(0x2E).u32(0x32);
    for (std::uint32_t g = 0; g < gw(); ++g) b.u32(0x36 + g);
    for (std::uint32_t v = 0; v < 8; ++v) b.u32(0x46 + 4 * v);
    if (s_.form.wide) b.u32(1).u32(7).u32(8);  // one pair
    for (int r = 0; r < 37; ++r) b.u16(r).u16(0).u8(0).u8(0);
    // Slots, one per block corner; the first is filled.
    if (s_.form.wide) b.u32(s_.slots());
    for (std::uint32_t i = 0; i < s_.slots(); ++i) {
      if (i != 0) {
        b.u32(0);
        continue;
      }
      b.u32(1).u8(9);
      coord(b, 0);
      coord(b, 0);
      b.u8(3).u16(1).u16(2).u16(3).u16(4);
    }
    for (std::size_t blk = 0; blk < std::size_t{s_.width} * s_.height; ++blk) {
      b.u8(0x68).u8(s_.block_bytes[0]).u8(s_.block_bytes[1]).u8(s_.block_bytes[2]).u32(0x64);
      gang_bytes(b, 0);
      b.u8(0x78);
      gang_bytes(b, 0);
      for (std::size_t t = 0; t < 25; ++t) tile(b, s_.tiles[blk * 25 + t]);
    }
    return b.u32(0);  // no cart attacks
  }
  Bytes block_maps() const {
    const std::size_t n = std::size_t{s_.width} * s_.height;
    LeBytes b;
    for (std::size_t m = 0; m < gw(); ++m) b.fill(n, static_cast<std::uint8_t>(m + 1));
    return b;
  }
  static Bytes chunk11() { return LeBytes().seq(376, 0); }
  Bytes street_names() const {
    LeBytes b;
    for (std::uint32_t x = 0; x <= s_.width; ++x) b.str8(x % 2 ? "Road" : "Avenue");
    for (std::uint32_t y = 0; y <= s_.height; ++y) b.str8(y % 2 ? "Lane" : "Street");
    return b;
  }
  static Bytes chunk16() { return LeBytes().u32(1).u8(1).u8(0).u8(0).u8(3).u8(4).i32(-1); }
  static Bytes chunk19() { return LeBytes().u32(0).u32(0).u32(0); }
  Bytes chunk20() const {
    LeBytes b;
    b.u32(static_cast<std::uint32_t>(s_.markers.size()));
    for (const Marker& m : s_.markers)
      b.u8(m.kind).i16(m.x).i16(m.y).u8(m.sx).u8(m.sy).u32(m.step).u32(m.count).u32(m.along_x).u32(m.sign)
          .u32(m.closed).u32(m.phase).u32(m.next_phase);
    return b;
  }
  static Bytes chunk21() { return LeBytes().u8(1).u8(0x21).u8(1).seq(8, 1); }
  static Bytes chunk23() { return LeBytes().u8(1).u8(2).u8(3).seq(24, 4); }

  // The report object of an entry of kind 0.
  void report_object(LeBytes& b) const {
    b.u8(1).u8(2).u16(3).u16(4).u16(s_.report.order).u16(6).u8(7).u8(8);
    if (s_.form.save_layout)
      b.u32(0x0C);
    else
      b.u16(0x0C);
    b.u8(0x10).u8(0x11).u8(0x12).u8(0x13);
    b.u32(2).u32(1).u32(1).u8(0x40);  // two pair bitmaps
    b.u32(0).u32(0).u32(0);
    b.u16(1).u16(2).u8(3).u8(4).u16(5).u16(6).u8(7).u8(8);
  }
  void report_entry(LeBytes& b, std::uint32_t kind) const {
    b.u32(kind).u32(0xA0 + kind);
    switch (kind) {
      case 0:
        report_object(b);
        b.u32(0x70).u32(1).u32(0x12345678).u32(0x9ABCDEF0);
        coord(coord(b, 5), 6);
        return;
      case 1: coord(coord(b, 3), 4); return;
      case 3:
        b.u32(0x33);
        coord(coord(b, 7), 8);
        return;
      default: b.u32(0x99); return;  // kind 9
    }
  }
  // Last week's report. The scenario layout's chunk 12 holds no report
  // references, so a scenario save's report has no entries.
  Bytes report() const {
    const Report& r = s_.report;
    LeBytes b;
    if (s_.converted)
      for (const Bytes& t : s_.converted->report) b.u32(static_cast<std::uint32_t>(t.size())).bytes(t);
    else if (s_.form.save_layout)
      for (int t = 0; t < 13; ++t) b.str32("text");
    const std::size_t n = s_.form.save_layout ? r.kinds.size() : 0;
    b.u32(static_cast<std::uint32_t>(n));
    if (n != 0) {
      b.u32(r.cursor);
      if (r.cursor_value) b.u32(*r.cursor_value);
    }
    for (std::size_t i = 0; i < n; ++i) report_entry(b, r.kinds[i]);
    b.u32(0).u32(0xA).u32(0xB);
    return b.seq(gw() * 192, 0);
  }

  Bytes chunk5() const {
    LeBytes b;
    b.u32(1).u8(0x10);
    civilian(b, 0x10, CIVILIAN);
    b.u32(0).u32(0).u32(0).u32(0).u32(0);  // informers to the first mixed hoods
    if (s_.form.save_layout) b.u32(0);     // the second mixed hoods
    b.u32(1);                              // one Type7219
    entity(b, 0x72, 5, 6);
    b.u16(0x1A).u16(0x1C).u8(0x18).u8(0x1E).u32(0x24).u32(0x20);
    return b.u32(0).u32(0);  // no actors, no mayor
  }
  Bytes chunk6() const {
    LeBytes b;
    b.u8(0x66);
    gang_bytes(b, 1);
    gang_bytes(b, 5);
    chunk_gang(b, 0);
    return b;
  }
  Bytes gang_chunk(std::uint8_t index) const {
    LeBytes b;
    chunk_gang(b, index);
    return b;
  }
  // The gang of slot 3 when the file has four, then the tail.
  Bytes chunk9() const {
    LeBytes b;
    if (s_.form.gangs >= 4) chunk_gang(b, 3);
    if (s_.form.save_layout) b.u32(s_.converted ? 0 : 0x99);
    return b;
  }
  void crime_event(LeBytes& b) const {
    pos(b, 30, 40);
    b.u8(2).u32(EVENT).u8(0x4A).u8(0x4B).u8(0x4C).u32(100).u8(3).u32(0).u8(7).u8(1);
  }
  // The FBI head when asked for, no police head.
  Bytes chunk10() const {
    LeBytes b;
    if (!s_.fbi) return b.u32(0).u32(0);
    b.u32(1);
    garage(b);
    civilian(b, 0x22, FBI);
    pos(b, 12, 14);
    gang_bytes(b, 1);
    gang_bytes(b, 2);
    gang_bytes(b, 3);
    b.seq(gw() * 4, 0x40).seq(gw() * 8, 0x50).u32(0x16C);
    b.u32(1);
    crime_event(b);
    b.u32(0).u32(0).u32(0);  // agents, leaders, vehicles
    return b.u32(0);         // no police head
  }
  Bytes chunk14() const {
    LeBytes b;
    b.seq(77, 0);
    vehicle(b, 0x09, TRAIN);
    b.u32(0x164).u32(0x168).u32(0x16C).u16(0x170).u16(0x172).u8(0x74).u8(0x75).u8(0x76).u32(0x178).u32(0x17C);
    b.u8(0x90);
    for (std::uint32_t c = 1; c <= 4; ++c) vehicle(b, 0x0A, TRAIN + c);
    return b.u32(0).u32(0).u32(0);
  }
  Bytes chunk15() const {
    LeBytes b;
    b.u32(2).u8(1);
    entity(b, 1, 7, 7);
    b.u8(0x0F);
    actor(b, 0x0F, ACTOR);
    return b.u32(0);
  }
  static Bytes chunk22() { return LeBytes().u32(0).u32(0); }

  // ---- chunk 12 ----

  static void actor_refs(LeBytes& b, std::optional<std::uint32_t> f_48, std::initializer_list<std::uint32_t> acting) {
    opt(b, f_48);
    b.u8(static_cast<std::uint32_t>(acting.size()));
    for (auto id : acting) b.u32(id);
  }
  // A person without a route: the actor part, then f_68.
  static void civ_refs(LeBytes& b, std::optional<std::uint32_t> f_48, std::initializer_list<std::uint32_t> acting) {
    actor_refs(b, f_48, acting);
    opt(b, std::nullopt);
  }
  static void hood_base_refs(LeBytes& b, std::optional<std::uint32_t> f_74) {
    civ_refs(b, std::nullopt, {});
    opt(b, f_74);
    opt(b, std::nullopt);
    opt(b, std::nullopt);
  }
  static void vehicle_refs(LeBytes& b, std::optional<std::uint32_t> f_134) {
    ids(b, {});
    opt(b, f_134);
    opt(b, std::nullopt);
    opt(b, std::nullopt);
  }
  void tile_list(LeBytes& b, std::initializer_list<std::pair<std::uint16_t, std::uint16_t>> tiles) const {
    b.u32(static_cast<std::uint32_t>(tiles.size()));
    for (auto [x, y] : tiles) coord(coord(b, x), y);
  }
  // Gang 0 names its building, its hood, its car and its tree; the other
  // gangs nothing.
  void gang_refs(LeBytes& b, std::size_t g) const {
    if (g == 0) {
      hood_base_refs(b, HOOD);
      // Tile (1, 0) when it is a building of kind 3 or 9, which the list holds.
      if (!s_.tiles.empty() && (s_.tiles[1].own_kind == 3 || s_.tiles[1].own_kind == 9))
        tile_list(b, {{1, 0}});
      else
        tile_list(b, {});
      tile_list(b, {});
      tile_list(b, {});
      hood_base_refs(b, CIVILIAN);  // the hood
      opt(b, CIVILIAN);
      opt(b, std::nullopt);
      vehicle_refs(b, HOOD);  // the car
      opt(b, std::nullopt);   // tree
      opt(b, GANG0);          // root
      opt(b, GANG0);          // its child
      ids(b, {});
      ids(b, {CIVILIAN});
      tile_list(b, {});
      tile_list(b, {});
      opt(b, std::nullopt);  // statistics
      return;
    }
    hood_base_refs(b, std::nullopt);
    for (int t = 0; t < 3; ++t) tile_list(b, {});
    opt(b, std::nullopt);
    tile_list(b, {});
    tile_list(b, {});
    opt(b, std::nullopt);
  }
  void report_refs(LeBytes& b) const {
    if (!s_.form.save_layout) return;
    for (std::uint32_t kind : s_.report.kinds) {
      b.u32(kind);
      if (kind == 0) opt(b, CIVILIAN);
      if (kind == 1) b.u32(CIVILIAN);
      if (kind == 9) b.u32(s_.report.kind9);
    }
  }
  Bytes refs() const {
    LeBytes b;
    // Every building tile is controlled by gang 0, in the stored tile order.
    for (std::size_t blk = 0; blk < std::size_t{s_.width} * s_.height; ++blk)
      for (std::size_t i = 0; i < 25; ++i)
        if (s_.tiles[blk * 25 + 5 * (i % 5) + i / 5].building()) {
          opt(b, GANG0);
          opt(b, std::nullopt);
        }
    civ_refs(b, HOOD, {GANG0});  // the resident; nothing for the empty lists of chunks 5 and 22
    actor_refs(b, gang_id(1), {});  // the actor of the object list
    for (std::size_t g = 0; g < s_.form.gangs; ++g) gang_refs(b, g);
    if (s_.fbi) {
      civ_refs(b, std::nullopt, {});
      opt(b, CIVILIAN);  // the event's "+0x2C" person
      opt(b, std::nullopt);
      opt(b, std::nullopt);
      b.u8(0);  // no jurors
      opt(b, std::nullopt);
      b.u8(0);                 // no perpetrators
      b.u8(1).u8(0).u32(1).u32(CIVILIAN);  // one witness
      ids(b, {});              // no "+0xB0" people
    }
    vehicle_refs(b, std::nullopt);  // the train
    report_refs(b);
    ids(b, {gang_id(1)});  // g_1e4
    for (std::uint32_t p : s_.marker_people) b.u32(p);
    opt(b, CIVILIAN);  // the Type7219
    opt(b, CIVILIAN);  // g_2554
    for (int i = 1; i < 6; ++i) opt(b, std::nullopt);
    opt(b, CAR);  // the slot
    opt(b, std::nullopt);
    const int players = s_.form.wide ? 5 : 4;  // four and one per pair
    for (int p = 0; p < players; ++p)
      for (int l = 0; l < 4; ++l) p == 0 && l == 1 ? ids(b, {gang_id(1)}) : ids(b, {});
    return b;
  }

  // ---- the file ----

  struct Chunk {
    std::uint8_t id;
    Bytes bytes;
  };
  // The chunks in the order the writer lays out a file (chunks 0 and 2 of
  // the extended layout under 0x80 and 0x82).
  std::vector<Chunk> chunks() const {
    const bool wide = s_.form.wide;
    std::vector<Chunk> out = {{24, version()},
                              {25, settings()},
                              {static_cast<std::uint8_t>(wide ? 0x80 : 0), chunk0()},
                              {3, block_maps()},
                              {11, chunk11()},
                              {13, street_names()},
                              {16, chunk16()},
                              {19, chunk19()},
                              {20, chunk20()},
                              {21, chunk21()},
                              {23, chunk23()},
                              {18, report()},
                              {1, economy()},
                              {static_cast<std::uint8_t>(wide ? 0x82 : 2), city()},
                              {4, names_used()},
                              {5, chunk5()},
                              {6, chunk6()},
                              {7, gang_chunk(1)}};
    if (s_.form.gangs > 2) out.push_back({8, gang_chunk(2)});
    out.push_back({9, chunk9()});
    for (std::size_t g = 4; g < s_.form.gangs; ++g)
      out.push_back({static_cast<std::uint8_t>(0x40 + g - 4), gang_chunk(static_cast<std::uint8_t>(g))});
    for (Chunk c : {Chunk{10, chunk10()}, Chunk{14, chunk14()}, Chunk{15, chunk15()}, Chunk{22, chunk22()},
                    Chunk{12, refs()}})
      out.push_back(std::move(c));
    return out;
  }
  static std::uint32_t word_of(std::uint8_t id) { return 0x100u * id + 7; }
  // The extended layout's format record: version 2, the city's size, the gangs.
  Bytes descriptor() const {
    return LeBytes().u8('0').u32(15).u16(2).u32(s_.width).u32(s_.height).u8(static_cast<std::uint32_t>(s_.form.gangs)).u32(0);
  }
  // The unpacked file: the chunks, each with a word of its own, and the
  // extension block in the extended layout.
  Bytes container() const {
    const auto list = chunks();
    LeBytes b;
    b.u32(static_cast<std::uint32_t>(list.size()));
    for (const auto& c : list) b.u8(c.id).u32(word_of(c.id)).u32(static_cast<std::uint32_t>(c.bytes.size())).bytes(c.bytes);
    if (!s_.form.wide) return b;
    Bytes d = descriptor();
    return b.text("QZFAN").u8(0).text("1").u8(0).u32(static_cast<std::uint32_t>(d.size())).bytes(d);
  }

 private:
  std::uint32_t gw() const { return static_cast<std::uint32_t>(s_.form.gang_width()); }
  Spec s_;
};

}  // namespace hand_save
