#pragma once
// Hand-made stored forms of object records, built from their field tables
// (not by our writers), for every layout.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "formats/cur.hpp"
#include "formats/save/layout.hpp"
#include "formats/save/objects/field_types.hpp"
#include "support/bytes.hpp"

namespace fx::obj {

namespace o = formats::save::objects;

// The layout a fixture is made for.
struct L {
  std::size_t gw = 4;  // gang width
  bool wide = false;
  bool scenario = false;
  std::string name() const {
    return std::string(scenario ? "scenario" : "save") + "/gw" + std::to_string(gw) + (wide ? "/wide" : "");
  }
};

inline const L SAVE4{4, false, false};
inline const L SAVE8{8, false, false};
inline const L SCEN4{4, false, true};
inline const L SCEN8{8, false, true};
inline const L WIDE8{8, true, false};
inline const L LAYOUTS[] = {SAVE4, SAVE8, SCEN4, SCEN8, WIDE8};

// The layout of a fixture's records (as many gang slots as its gang width).
struct Layout : formats::save::Layout {
  explicit Layout(const L& l)
      : formats::save::Layout{l.gw, l.gw, l.wide, l.scenario ? o::Format::Scenario : o::Format::Save} {}
};

inline const Layout STANDARD{SAVE4};

// Reads a T from the whole of b in the layout; fails the test unless every
// byte was used, and checks that writing gives b back.
template <class T>
T round_trip(const formats::save::Layout& l, const Bytes& b, const std::string& what = "") {
  formats::cur::Cur c(b, "save chunk 5", l);
  auto v = o::rd<T>(c);
  EXPECT_TRUE(v) << what << ": " << v.error().display();
  if (!v) return T{};
  EXPECT_EQ(c.position(), b.size()) << what;
  EXPECT_EQ(o::to_bytes(*v, l), b) << what << "\n" << o::debug(*v);
  return std::move(*v);
}

// The error of reading a T from b in the layout.
template <class T>
formats::Error read_error(const formats::save::Layout& l, const Bytes& b) {
  formats::cur::Cur c(b, "save chunk 5", l);
  auto v = o::rd<T>(c);
  EXPECT_FALSE(v);
  return v ? formats::Error{} : v.error();
}

inline LeBytes& coord(LeBytes& b, const L& l, std::uint16_t v) { return l.wide ? b.u16(v) : b.u8(v); }

inline LeBytes& entity(LeBytes& b, std::uint8_t kind = 0x10) {
  // f_0e f_10 f_0f f_0c(2) f_11 kind, pos x(2) y(2) f_4 f_5
  return b.hex("e1 e2 e3 c1c2 e4").u8(kind).hex("0102 0304 05 06");
}

inline LeBytes& actor(LeBytes& b, const L& l) {
  entity(b).u8(0x21).seq(l.gw, 0x31).seq(l.gw, 0x41).seq(l.gw, 0x51).hex("61 62").u32(0x71727374);
  coord(b, l, l.wide ? 0x0181 : 0x81);
  coord(b, l, l.wide ? 0x0182 : 0x82);
  return b.seq(l.scenario ? 12 : 13, 0x90).hex("a1 a2");
}

inline LeBytes& person(LeBytes& b, const L& l) { return actor(b, l).hex("b1 b2").u32(0); }

inline LeBytes& civilian(LeBytes& b, const L& l) { return person(b, l).seq(l.gw, 0xc1).hex("d1 d2").seq(12, 0xe0); }

// HoodBase with no routes.
inline LeBytes& hood_base(LeBytes& b, const L& l) {
  return civilian(b, l).hex("01 02 0403 0605 0a090807 0b 0c 0e0d 0f 10 11").u32(0);
}

inline LeBytes& hood(LeBytes& b, const L& l) { return hood_base(b, l).seq(10, 0x20).hex("2a 2b 2c 2e2d 302f"); }

// A route head whose grids hold `grid` bytes each.
inline LeBytes& route_head(LeBytes& b, const L& l, std::size_t grid = 0) {
  b.hex("0c0d 0400 0600 9c59 0800 10 11");
  l.scenario ? b.u16(0x2020) : b.u32(0x20202020);
  b.hex("24 49 48 12");
  for (int g = 0; g < 2; ++g) b.u32(3).u32(3).u32(static_cast<std::uint32_t>(grid)).fill(grid, 0x5a);
  return b.hex("1400 1401 14 15 4a00 4a01 4a 4b");
}

inline LeBytes& garage(LeBytes& b) { return b.u8(0x44).u32(0).u32(0); }

// A vehicle with empty lists, no drive plan and no waypoints.
inline LeBytes& vehicle(LeBytes& b, const L& l) {
  entity(b, 0x0d).seq(9, 0x48).hex("b0 5800 5a00 5c00 5e b1");
  for (std::uint32_t i = 0; i < 8; ++i) b.u32(0x64000000 + i);
  for (int i = 0; i < 12; ++i) {
    coord(b, l, static_cast<std::uint16_t>(i));
    coord(b, l, static_cast<std::uint16_t>(i + 1));
    b.hex("aa bb");
  }
  return b.u32(0x128).u8(0).u8(0x24).hex("0100 0200 03 04").u8(0).hex("40 44").u32(0).u8(0x58);
}

}  // namespace fx::obj
