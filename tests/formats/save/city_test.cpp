/*
 * Builds tiles and whole city chunks byte by byte, parses them, checks chosen fields and expects
 * the writer to give back the same bytes. Small helpers nest to do this: a tile head and a body
 * make a tile, 25 tiles make a block, and the header, tables, blocks and cart attacks make a
 * chunk. Damaged input is made by changing bytes at computed offsets, so the sizes the helpers
 * write matter. Large grids are checked against a plain block-by-block read, with GRID_FAULT
 * choosing the damage. The last tests cover the change tracking of the block container.
 */
#include "formats/save/city.hpp"

#include <gtest/gtest.h>

#include <set>

#include <thread>

#include "formats/save/chunk_bytes.hpp"
#include "formats/save/layout.hpp"

namespace {

using namespace formats::save::city;
namespace wc = formats::save::write_chunks;
using formats::Error;
using formats::cur::Cur;
using tests::LeBytes;
using tests::Bytes;

// ---- tiles ------------------------------------------------------------------

struct Base {
  std::int32_t subs = 0;  // stored count; that many sub-objects follow when positive
  std::uint8_t path = 0;  // entries of the path lists
};

// Writes the part that comes before a tile's body. In the narrow layout with both lists empty it
// is 26 bytes: 9 for kind, a and bv, 4 more up to the sub-object count at bytes 13 to 16, then 9.
// Each sub-object adds 13 bytes and each path entry adds 3. Tests that patch a tile by offset
// depend on these sizes.
void tile_head(LeBytes& b, std::uint8_t kind, std::uint32_t a, std::uint32_t bv, bool wide, Base base = {}) {
  b.u8(kind).u32(a).u32(bv);
  b.u8(0x07).pos(0x104, wide).pos(0x105, wide).u8(0x06).u32(static_cast<std::uint32_t>(base.subs));
  // A negative count is stored as it is, but no sub-objects follow it, because the loop does not
  // run.
  for (std::int32_t i = 0; i < base.subs; ++i) b.bytes({0xE, 0x10, 0xF}).u16(0x0C0C).bytes({0x11, 0x22}).fill(6, 0x66);
  b.u8(0x08).u8(base.path);
  // The path entries are stored as two runs, not as pairs: a path of 2 gives 0x1000 0x1001 and
  // then 0x20 0x21.
  for (std::uint8_t i = 0; i < base.path; ++i) b.u16(0x1000u + i);
  for (std::uint8_t i = 0; i < base.path; ++i) b.u8(0x20u + i);
  b.u16(0x0C).u16(0x0E).u16(0x10).u8(0x12);
}

// The 12 bytes that open the bodies of kinds 1 to 10. The last byte can be chosen by the caller
// because the writer does not keep all of its bits.
void building(LeBytes& b, std::uint8_t last = 0x40) {
  b.u8(0x28).u8(0x34).u8(0x35).u16(0x4040).u8(0x38).u16(0x38B).u16(0x38C).u8(0x3C).u8(last);
}

// The 45 bytes that follow the building part in kinds 2 and 4. Most values echo the number in the
// matching field's name, so a field read from the wrong place shows up as a wrong value.
void kind2(LeBytes& b) {
  b.u8(0x54).u8(0x44).u16(0x46).u32(0x48).u32(0x4C).u32(0x50).u16(1).u16(2).u8(3).u8(4).u8(0x5C).u8(0x5D);
  b.u16(0x5E).u8(0x60);
  for (std::uint32_t i = 0; i < 7; ++i) b.u16(0x62 + i);
  b.u32(0x70);
}

// The 33 bytes that follow the building part in kinds 3, 5 and 9. The stored order is not the
// order of the values: 0x48 comes after 0x4C and is read back as cash, and 0x60 comes last and is
// read back as works_cost.
void kind3(LeBytes& b) {
  b.u8(0x44).u16(0x4E).u16(0x54).u8(0x50).u8(0x51).u16(0x56).u8(0x52);
  for (std::uint32_t i = 0; i < 4; ++i) b.u16(0x58 + i);
  b.u8(0x4C).u32(0x48);
  for (std::uint32_t i = 0; i < 3; ++i) b.u16(0x64 + i);
  b.u32(0x60);
}

// Kinds 12 and 13 have no body, so the head alone is a complete tile. Other kinds need body bytes
// after it.
Bytes plain_tile(bool wide, std::uint8_t kind = 12) {
  LeBytes b;
  tile_head(b, kind, 0, 0, wide);
  return b;
}

formats::save::Layout positions(bool wide) { return formats::save::Layout::of(4, wide); }

// Parses one tile and also fails the test when a successful read leaves bytes over, so a body that
// is read too short cannot pass unnoticed. A parse error is handed back for the caller to check.
formats::Result<Tile> read_tile(const Bytes& b, bool wide) {
  Cur c(b, "save chunk 2", positions(wide));
  auto t = tile(c);
  if (t && c.position() != b.size()) ADD_FAILURE() << "tile used " << c.position() << " of " << b.size();
  return t;
}

Bytes write_tile(const Tile& t, bool wide) {
  formats::save::objects::Out out(positions(wide));
  wc::tile(out, t);
  return std::move(out.bytes);
}

// Every body a tile can have, with its stored bytes.
struct BodyCase {
  const char* name;
  std::uint8_t kind;
  std::uint32_t a, b;
  std::size_t body;  // variant index
  std::size_t body_bytes;
  void (*make)(LeBytes&);
};
// Two kinds have two forms each. Kind 0 carries extra bits when the low 16 bits of b are not zero,
// so 0x10000 still gives the short form. Kind 9 has its extra u32 when the low 16 bits of a are
// 0xFFFF, as in 0x1FFFF; with a of 5 it reads as the same variant as kind 3. Bits of kind 0 are
// given here in the narrow form.
const BodyCase BODY_CASES[] = {
    {"kind 0", 0, 0, 0x10000, 0, 5, [](LeBytes& b) { b.u8(0x29).u8(0x28).bytes({1, 2, 3}); }},
    {"kind 0 with bits", 0, 0, 1, 1, 7, [](LeBytes& b) { b.u8(0x29).u8(0x28).bytes({1, 2, 3}).u16(0xC001); }},
    {"kind 1", 1, 0, 0, 2, 12, [](LeBytes& b) { building(b); }},
    {"kind 2", 2, 0, 0, 3, 57, [](LeBytes& b) { building(b), kind2(b); }},
    {"kind 3", 3, 0, 0, 4, 45, [](LeBytes& b) { building(b), kind3(b); }},
    {"kind 4", 4, 0, 0, 5, 60, [](LeBytes& b) { building(b), kind2(b), b.bytes({7, 8, 9}); }},
    {"kind 5", 5, 0, 0, 6, 51, [](LeBytes& b) { building(b), kind3(b), b.u32(2).bytes({1, 14}); }},
    {"kind 6", 6, 0, 0, 7, 27, [](LeBytes& b) { building(b), b.u16(1).u16(2).u16(3).u32(0x6C).u32(1).u8(11); }},
    {"kind 7", 7, 0, 0, 8, 24, [](LeBytes& b) { building(b), b.u32(1).u32(2).u32(3); }},
    {"kind 8", 8, 0, 0, 9, 13, [](LeBytes& b) { building(b), b.u8(0x44); }},
    {"kind 9 full", 9, 0x1FFFF, 0, 10, 49, [](LeBytes& b) { building(b), kind3(b), b.u32(0x6C); }},
    {"kind 9 short", 9, 5, 0, 4, 45, [](LeBytes& b) { building(b), kind3(b); }},
    {"kind 10", 10, 0, 0, 11, 12, [](LeBytes& b) { building(b); }},
    {"kind 12", 12, 0, 0, 12, 0, [](LeBytes&) {}},
    {"kind 13", 13, 0, 0, 12, 0, [](LeBytes&) {}},
};

TEST(Tile, EveryBodyReadsAndWritesBack) {
  for (const BodyCase& c : BODY_CASES) {
    SCOPED_TRACE(c.name);
    LeBytes head;
    tile_head(head, c.kind, c.a, c.b, false, {1, 2});
    LeBytes b = head;
    c.make(b);
    // Checks the test data itself: a helper that writes too few or too many bytes is caught here
    // rather than as a puzzling parse error.
    EXPECT_EQ(b.size() - head.size(), c.body_bytes);
    auto t = read_tile(b, false);
    ASSERT_TRUE(t) << t.error().display();
    EXPECT_EQ(t->body.index(), c.body);
    EXPECT_EQ(write_tile(*t, false), b.get());
    // A tile record is the written tile without its first 9 bytes, which are kind, a and b (1 + 4
    // + 4).
    EXPECT_EQ(wc::tile_record(*t, positions(false)), Bytes(b.get().begin() + 9, b.get().end()));
  }
}

TEST(Tile, FieldsInStoredOrder) {
  LeBytes b;
  tile_head(b, 2, 0xAAAA, 0xBBBB, true, {1, 2});
  building(b);
  kind2(b);
  auto t = read_tile(b, true);
  ASSERT_TRUE(t) << t.error().display();
  EXPECT_EQ(t->a, 0xAAAA);
  EXPECT_EQ(t->base.own_y.v, 0x105);
  EXPECT_EQ(t->base.sub_count, 1);
  ASSERT_EQ(t->base.subs.size(), 1u);
  EXPECT_EQ(t->base.subs[0].sprite, 0x0C0C);
  EXPECT_EQ(t->base.subs[0].kind, 0x22);
  EXPECT_EQ(t->base.subs[0].pos.d, 0x66);
  EXPECT_EQ(t->base.path_words, (std::vector<std::uint16_t>{0x1000, 0x1001}));
  EXPECT_EQ(t->base.path_bytes, (Bytes{0x20, 0x21}));
  EXPECT_EQ(t->base.path_12, 0x12);
  const auto& k = std::get<body::Kind2>(t->body);
  EXPECT_EQ(k.building.bits_38_c, 0x38C);
  EXPECT_EQ(k.k2.rec_56, (Rec6{1, 2, 3, 4}));
  EXPECT_EQ(k.k2.w_62[6], 0x68);
  EXPECT_EQ(k.k2.works_cost, 0x70u);
  EXPECT_EQ(write_tile(*t, true), b.get());

  // The full form of kind 9, chosen by a of 0xFFFF, ends with one more u32 after the part it
  // shares with kind 3.
  LeBytes k3;
  tile_head(k3, 9, 0xFFFF, 0, false);
  building(k3);
  kind3(k3);
  k3.u32(0x6C6C);
  auto t9 = read_tile(k3, false);
  ASSERT_TRUE(t9);
  const auto& k9 = std::get<body::Kind9>(t9->body);
  EXPECT_EQ(k9.k3.w_58[3], 0x5B);
  EXPECT_EQ(k9.k3.cash, 0x48u);
  EXPECT_EQ(k9.k3.works_cost, 0x60u);
  EXPECT_EQ(k9.v_6c, 0x6C6Cu);
}

TEST(Tile, Normalisations) {
  // Bits 2 to 5 of a building's last byte are written as 0.
  LeBytes b;
  // The building part is the whole body of a kind 1 tile, so the byte under test is also the last
  // byte written. 0xFF without bits 2 to 5 (0x3C) is 0xC3.
  tile_head(b, 1, 0, 0, false);
  building(b, 0xFF);
  auto t = read_tile(b, false);
  ASSERT_TRUE(t);
  EXPECT_EQ(std::get<body::Kind1>(t->body).building.bits_40_lo, 0xFF);
  EXPECT_EQ(write_tile(*t, false).back(), 0xC3);

  // A negative list count reads as empty and is written as 0; a negative
  // sub-object count is kept.
  LeBytes neg;
  // Both counts are stored as 0xFFFFFFFF here, and they are treated differently. Only the list
  // count, the last four bytes of the tile, changes on writing.
  tile_head(neg, 6, 0, 0, false, {-1, 0});
  building(neg);
  neg.u16(1).u16(2).u16(3).u32(4).u32(0xFFFFFFFF);
  auto n = read_tile(neg, false);
  ASSERT_TRUE(n) << n.error().display();
  EXPECT_EQ(n->base.sub_count, -1);
  Bytes expect = neg;
  std::fill(expect.end() - 4, expect.end(), 0);
  EXPECT_EQ(write_tile(*n, false), expect);

  // Narrow bits_30: the packed 16 bits, so top bits of the value are lost.
  EXPECT_EQ(unpack_bits30(0xC001), 0x23u);
  // Packing rearranges bits and does not just cut the value to 16 bits: 0x23 is stored as 0xC001.
  // The loop then checks that values within 16 bits survive a round trip.
  EXPECT_EQ(pack_bits30(0x23), 0xC001);
  for (std::uint32_t v : {0u, 1u, 0x1Cu, 0xFFE0u, 0xFFFFu, 0x1234u}) EXPECT_EQ(unpack_bits30(pack_bits30(v)), v);
  LeBytes k0;
  tile_head(k0, 0, 0, 1, false);
  k0.u8(0).u8(0).bytes({0, 0, 0}).u16(pack_bits30(0x1234));
  auto z = read_tile(k0, false);
  ASSERT_TRUE(z);
  // The value is set in memory to more than the narrow form can hold. After writing and reading
  // again, 0xABCD1234 has become 0x1234.
  std::get<body::Kind0B>(z->body).bits_30.v = 0xABCD1234;
  auto again = read_tile(write_tile(*z, false), false);
  ASSERT_TRUE(again);
  EXPECT_EQ(std::get<body::Kind0B>(again->body).bits_30.v, 0x1234u);
  // Wide bits_30 is the whole u32.
  LeBytes w0;
  tile_head(w0, 0, 0, 1, true);
  w0.u8(0).u8(0).bytes({0, 0, 0}).u32(0xABCD1234);
  auto wide = read_tile(w0, true);
  ASSERT_TRUE(wide);
  EXPECT_EQ(std::get<body::Kind0B>(wide->body).bits_30.v, 0xABCD1234u);
  EXPECT_EQ(write_tile(*wide, true), w0.get());
}

// The byte number in these messages leaves out the 9 bytes of kind, a and b: the 26-byte head
// gives 26 - 9 = 17. Two path entries add 6 bytes, giving 23.
TEST(Tile, Damaged) {
  LeBytes k11;
  tile_head(k11, 11, 0, 0, false);
  EXPECT_EQ(read_tile(k11, false).error().display(), "invalid data: save chunk 2: tile kind 11 at byte 17");
  LeBytes k14;
  tile_head(k14, 14, 0, 0, false, {0, 2});
  EXPECT_EQ(read_tile(k14, false).error().display(), "invalid data: save chunk 2: tile kind 14 at byte 23");
  LeBytes list;
  tile_head(list, 5, 0, 0, false);
  building(list);
  kind3(list);
  list.u32(2).bytes({13, 1});
  EXPECT_EQ(read_tile(list, false).error().display(),
            "invalid data: save chunk 2: tile list object of type 13 (layout unknown)");
  // Counts larger than the data end in a short read.
  LeBytes subs;
  tile_head(subs, 12, 0, 0, false);
  Bytes s = subs;
  // Counts are little-endian, so byte 16, the last of the four, is the high byte.
  s[16] = 0x7F;  // sub_count 0x7F000000
  auto e = read_tile(s, false);
  ASSERT_FALSE(e);
  EXPECT_EQ(e.error().kind, Error::Kind::Short);
  // The last field is a single byte. With 25 of the 26 bytes left, the reader needs data up to
  // byte 26 and reports both numbers.
  Bytes cut = plain_tile(false);
  cut.pop_back();
  EXPECT_EQ(read_tile(cut, false).error(), Error::short_read(cut.size() + 1, cut.size(), "save chunk 2"));
}

// ---- chunk 2 ------------------------------------------------------------------

struct Layout {
  bool wide;
  std::size_t gangs;
  std::size_t width() const { return formats::save::width_for_gangs(gangs); }
  formats::save::Layout save() const { return formats::save::Layout::of(gangs, wide); }
};

// The city's size in blocks and its number of slots. A narrow chunk stores no slot count, so slots
// has to stay at NARROW_SLOTS there, or what follows would be read from the wrong offset.
struct Shape {
  std::uint32_t width = 2, height = 1;
  std::size_t slots = NARROW_SLOTS;  // stored count in the wide layout
};

// Writes 82 + 5 x width bytes: 102 for a width of 4 and 122 for 8. The per-gang runs are one of
// single bytes and one of u32 values, which gives the factor 5.
void header(LeBytes& b, const Layout& l, const Shape& s) {
  b.u32(0xA0).u32(0xA4).u32(s.width).u32(s.height).u32(0xB0).u32(0xB4).u8(0x18).u8(0x19).u32(0x1A).u32(0x1E);
  for (std::size_t g = 0; g < l.width(); ++g) b.u8(static_cast<std::uint32_t>(0x22 + g));
  b.u32(0x26).u32(0x2A).u32(0x2E).u32(0x32);
  for (std::size_t g = 0; g < l.width(); ++g) b.u32(static_cast<std::uint32_t>(0x3600 + g));
  for (std::uint32_t v = 0; v < 8; ++v) b.u32(0x4600 + v);
}

using GridFn = void (*)(LeBytes&, const Layout&, std::uint64_t blocks);

// Writes a whole chunk. With blocks false the header still claims its width and height but no
// block is stored, which serves both for damaged chunks and for finding the offset where the grid
// starts. A grid function, when given, writes the blocks instead and the flag is ignored.
Bytes city_chunk(const Layout& l, const Shape& s = {}, bool blocks = true, GridFn grid = nullptr) {
  LeBytes b;
  header(b, l, s);
  if (l.wide) b.u32(1).u32(0x11).u32(0x22);
  for (std::uint32_t i = 0; i < REC6S; ++i) b.u16(i).u16(0x100 + i).u8(1).u8(2);
  if (l.wide) b.u32(static_cast<std::uint32_t>(s.slots));
  for (std::size_t i = 0; i < s.slots; ++i) {
    // Slot 5 is the only one filled. Each slot starts with a u32, 1 for filled and 0 for empty, so
    // an empty slot takes 4 bytes and the reader has to tell the two apart to stay in step.
    if (i == 5) {
      b.u32(1).u8(0xB0).pos(0x201, l.wide).pos(0x202, l.wide).u8(0xB3).u16(1).u16(2).u16(3).u16(4);
    } else {
      b.u32(0);
    }
  }
  if (grid) {
    grid(b, l, static_cast<std::uint64_t>(s.width) * s.height);
  } else if (blocks)
    for (std::uint64_t k = 0; k < static_cast<std::uint64_t>(s.width) * s.height; ++k) {
      b.u8(0x68).u8(0x69).u8(0x6E).u8(0x6F).u32(0x64 + static_cast<std::uint32_t>(k));
      for (std::size_t g = 0; g < l.width(); ++g) b.u8(static_cast<std::uint32_t>(0x6A + g));
      b.u8(0x78);
      for (std::size_t g = 0; g < l.width(); ++g) b.u8(static_cast<std::uint32_t>(g % 7));
      for (int t = 0; t < 25; ++t) {
        // One tile with a long body, a sub-object and a path entry sits at the very end of the
        // second block. A length misread there throws off the cart attacks that follow.
        if (k == 1 && t == 24) {
          tile_head(b, 5, 0, 0, l.wide, {1, 1});
          building(b);
          kind3(b);
          b.u32(1).u8(3);
        } else {
          b.bytes(plain_tile(l.wide, t % 2 ? 13 : 12));
        }
      }
    }
  // The cart attacks take the last 16 bytes: a u32 count of 2, four zero list counts for the
  // first, four list counts for the second, and its single 4-byte entry. Other tests subtract 16
  // or 15 from the chunk size and must change with this.
  b.u32(2).u32(0).bytes({0, 0, 1, 0}).bytes({9, 8, 7, 6});
  return b;
}

formats::Result<City> read_city(const Layout& l, const Bytes& b) { return parse(b, l.save()); }

Bytes write_city(const Layout& l, const City& c) { return wc::city(c, l.save()); }

TEST(City, ReadsAndWritesBackInEveryLayout) {
  for (Layout l : {Layout{false, 4}, Layout{true, 4}, Layout{true, 8}}) {
    SCOPED_TRACE(testing::Message() << l.wide << " " << l.gangs);
    Shape s;
    // Six slots is the smallest number that still includes the filled slot 5. It also differs from
    // the narrow case, where the number is fixed.
    if (l.wide) s.slots = 6;
    Bytes b = city_chunk(l, s);
    auto c = read_city(l, b);
    ASSERT_TRUE(c) << c.error().display();
    EXPECT_EQ(c->width, 2u);
    EXPECT_EQ(c->b_19, 0x19);
    EXPECT_EQ(c->gangs_22[l.width() - 1], 0x22 + l.width() - 1);
    // The array has eight places in memory whatever is stored. With a width of 4 the last four are
    // not in the chunk and stay 0.
    EXPECT_EQ(c->gangs_22[7], l.width() == 8 ? 0x29 : 0);
    EXPECT_EQ(c->gangs_36[3], 0x3603);
    EXPECT_EQ(c->avenue3_row, 0x4607u);
    EXPECT_EQ(c->pairs.size(), l.wide ? 1u : 0u);
    EXPECT_EQ(c->rec6s[36], (Rec6{36, 0x124, 1, 2}));
    ASSERT_EQ(c->slots.size(), s.slots);
    EXPECT_FALSE(c->slots[4]);
    ASSERT_TRUE(c->slots[5]);
    // A narrow position keeps only the low byte, so 0x201 comes back as 0x01. The rewritten chunk
    // still matches, since the upper part was not stored to begin with.
    EXPECT_EQ(c->slots[5]->x.v, l.wide ? 0x201 : 0x01);
    EXPECT_EQ(c->slots[5]->words[3], 4);
    ASSERT_EQ(c->blocks.size(), 2u);
    EXPECT_EQ(c->blocks[1].block_type, 0x65u);
    EXPECT_EQ(c->blocks[1].protection[2], 2);
    EXPECT_EQ(c->blocks[1].tiles[24].kind, 5);
    EXPECT_EQ(c->blocks[1].tiles[23].kind, 13);
    ASSERT_EQ(c->cart_attacks.size(), 2u);
    EXPECT_TRUE(c->cart_attacks[0].lists[2].empty());
    ASSERT_EQ(c->cart_attacks[1].lists[2].size(), 1u);
    EXPECT_EQ(c->cart_attacks[1].lists[2][0], (CartEntry{9, 8, 7, 6}));
    EXPECT_EQ(write_city(l, *c), b);
  }
  // The header is 82 + 5 x the gang width bytes.
  for (Layout l : {Layout{false, 4}, Layout{true, 8}}) {
    LeBytes h;
    header(h, l, {});
    EXPECT_EQ(h.size(), 82 + 5 * l.width());
  }
}

TEST(City, DebugTextAndFirstDifference) {
  Layout l{false, 4};
  auto a = read_city(l, city_chunk(l));
  ASSERT_TRUE(a);
  City b = *a;
  EXPECT_EQ(formats::save::objects::first_difference(*a, b), std::nullopt);
  // The difference is reported under the printed field name, v_48, not the member name cash.
  std::get<body::Kind5>(b.blocks.get_mut(1)->tiles[24].body).k3.cash = 1;
  EXPECT_EQ(formats::save::objects::first_difference(*a, b), "blocks[1].tiles[24].body.k3.v_48");
  // The extra block makes the lists differ in length as well, but the earlier difference inside
  // block 1 is still the one reported.
  b.blocks.push(Block{});
  EXPECT_EQ(formats::save::objects::first_difference(*a, b), "blocks[1].tiles[24].body.k3.v_48");

  std::string text = formats::save::objects::debug(a->blocks[0].tiles[0]);
  // A result of 0 from rfind with a start of 0 means that the text begins with this prefix. The
  // positions print as 4 and 5 because the narrow layout dropped the upper part of 0x104 and
  // 0x105.
  EXPECT_EQ(text.rfind("Tile { kind: 12, a: 0, b: 0, base: TileBase { b_7: 7, b_4: Coord(4), b_5: Coord(5), ", 0), 0u)
      << text;
  EXPECT_NE(text.find("body: Plain }"), std::string::npos) << text;
  std::string grid = formats::save::objects::debug(a->blocks);
  EXPECT_EQ(grid.rfind("[Block { b_68: 104, ", 0), 0u) << grid.substr(0, 80);
}

TEST(City, EmptyCityAndWideWithoutSlots) {
  Layout l{true, 4};
  auto c = read_city(l, city_chunk(l, {0, 0, 0}));
  ASSERT_TRUE(c) << c.error().display();
  EXPECT_TRUE(c->slots.empty());
  EXPECT_TRUE(c->blocks.empty());
  // A side of 0 gives no blocks, whatever the other side.
  Layout narrow{false, 4};
  for (auto [layout, shape] : {std::pair{narrow, Shape{0, 0}}, {narrow, Shape{0, 5}}, {Layout{true, 8}, Shape{7, 0, 0}}}) {
    auto e = read_city(layout, city_chunk(layout, shape));
    ASSERT_TRUE(e) << e.error().display();
    EXPECT_EQ(std::pair(e->width, e->height), std::pair(shape.width, shape.height));
    EXPECT_TRUE(e->blocks.empty());
  }
}

TEST(City, DamagedChunks) {
  Layout narrow{false, 4};
  Bytes b = city_chunk(narrow);
  // The cuts at 101 and 121 bytes each remove the last byte of the header, whose length is 102 or
  // 122 depending on the gang width.
  EXPECT_EQ(read_city(narrow, Bytes(b.begin(), b.begin() + 101)).error(), Error::short_read(102, 101, "save chunk 2"));
  Layout eight{true, 8};
  Bytes w = city_chunk(eight, {2, 1, 6});
  EXPECT_EQ(read_city(eight, Bytes(w.begin(), w.begin() + 121)).error(), Error::short_read(122, 121, "save chunk 2"));

  // More blocks than the chunk over 25 bytes, before any block is read.
  Bytes many = city_chunk(narrow, {20, 12}, false);
  // Makes sure that the chunk is small enough for the check under test: 20 x 12 is 240 blocks, and
  // the chunk must hold fewer than 240 x 25 bytes.
  ASSERT_LT(many.size() / 25, 240u);
  EXPECT_EQ(read_city(narrow, many).error().display(), "invalid data: save chunk 2: 20x12 blocks");
  // The standard layout holds at most 40 x 32 blocks.
  EXPECT_EQ(read_city(narrow, city_chunk(narrow, {41, 1}, false)).error().display(),
            "invalid data: save chunk 2: 41x1 blocks is larger than 40x32 in the standard layout");
  EXPECT_EQ(read_city(narrow, city_chunk(narrow, {1, 33}, false)).error().display(),
            "invalid data: save chunk 2: 1x33 blocks is larger than 40x32 in the standard layout");
  // The Fan layout allows larger cities.
  Bytes big = city_chunk(eight, {41, 1, 0}, false);
  // Zero bytes are added, 25 for each of the 41 blocks, to get past the check on blocks against
  // chunk size. The short read then shows that a width of 41 was accepted and that reading blocks
  // had begun.
  big.resize(big.size() + 41 * 25, 0);
  EXPECT_EQ(read_city(eight, big).error().kind, Error::Kind::Short);

  Bytes longer = b;
  longer.push_back(0);
  EXPECT_EQ(read_city(narrow, longer).error().display(),
            "invalid data: save chunk 2: parsed " + std::to_string(b.size()) + " of " +
                std::to_string(longer.size()) + " bytes");
  Bytes carts = b;
  // The count starts 16 bytes from the end, so this is its second byte: 0x0002 becomes 0xFF02,
  // which is 65282.
  carts[carts.size() - 15] = 0xFF;  // cart count 0xFF02
  EXPECT_EQ(read_city(narrow, carts).error().display(),
            "invalid data: save chunk 2: count 65282 at byte " + std::to_string(b.size() - 16) +
                " is larger than the file");
  Bytes slots = city_chunk(eight, {2, 1, 6});
  // The slot count follows the 122-byte header, the 12 bytes of the pair count and its one pair,
  // and 37 records of 6 bytes, which puts it at byte 356. Setting its high byte to 0x10 turns 6
  // into 0x10000006, or 268435462.
  std::size_t at = 122 + 12 + 37 * 6;
  slots[at + 3] = 0x10;
  EXPECT_EQ(read_city(eight, slots).error().display(),
            "invalid data: save chunk 2: count 268435462 at byte " + std::to_string(at) + " is larger than the file");
}

// ---- large grids ------------------------------------------------------------------

// Blocks whose tiles cycle through every body, sub-object count (stored -1 to
// 2) and path length, with a fault at one tile when asked.
enum class Fault { None, UnknownKind, ListType13, HugeSubCount };
// A global because varied_grid is passed as a plain function pointer and has no parameter for it.
// A test must set it before building a chunk and put it back to None afterwards.
Fault GRID_FAULT = Fault::None;
// Late in the 320 blocks of a 20 x 16 grid, so many good blocks come before the damage. A grid of
// 290 blocks or fewer would contain no fault.
constexpr std::uint64_t FAULT_BLOCK = 290;

void varied_grid(LeBytes& b, const Layout& l, std::uint64_t blocks) {
  for (std::uint64_t k = 0; k < blocks; ++k) {
    b.u8(0x68).u8(0x69).u8(0x6E).u8(0x6F).u32(static_cast<std::uint32_t>(k));
    for (std::size_t g = 0; g < l.width(); ++g) b.u8(static_cast<std::uint32_t>(0x6A + g));
    b.u8(0x78);
    for (std::size_t g = 0; g < l.width(); ++g) b.u8(static_cast<std::uint32_t>(g % 7));
    for (std::uint64_t t = 0; t < 25; ++t) {
      // There are 15 body cases and 25 tiles in a block, so the cycle runs on across block borders
      // and successive blocks start at different cases.
      const std::size_t i = static_cast<std::size_t>(k * 25 + t) % std::size(BODY_CASES);
      const BodyCase& c = BODY_CASES[i];
      const Fault fault = k == FAULT_BLOCK && t == 3 ? GRID_FAULT : Fault::None;
      const auto subs = static_cast<std::int32_t>((k + t) % 4) - 1;
      const auto path = static_cast<std::uint8_t>((k * 7 + t) % 4);
      if (fault == Fault::UnknownKind) {
        tile_head(b, 11, 0, 0, l.wide);
        continue;
      }
      if (fault == Fault::ListType13) {
        tile_head(b, 5, 0, 0, l.wide, {subs, path});
        building(b);
        kind3(b);
        b.u32(2).bytes({1, 13});
        continue;
      }
      if (fault == Fault::HugeSubCount) {
        tile_head(b, 12, 0, 0, l.wide, {0, path});
        Bytes& raw = b.b;
        // Counts back from the end of the tile just written: 7 closing bytes, 3 for each path
        // entry, 2 before the path lists, and 1 to land on the count's last byte. With a path of 1
        // that is 13 back, byte 16 of a 29-byte tile.
        raw[raw.size() - 3 * path - 7 - 2 - 1] = 0x7F;  // the count's high byte
        continue;
      }
      tile_head(b, c.kind, c.a, c.b, l.wide, {subs, path});
      // The case's own function writes these bits as a u16. The wide layout stores a u32, so using
      // it here would leave the tile 2 bytes short.
      if (l.wide && c.body == 1) {
        b.u8(0x29).u8(0x28).bytes({1, 2, 3}).u32(0xC001);  // the wide form of the bits
      } else {
        c.make(b);
      }
    }
  }
}

// The blocks of a chunk read one after another, as a short grid is read: the
// blocks, or the error that stops them.
formats::Result<std::vector<Block>> blocks_in_order(const Layout& l, const Shape& s, const Bytes& chunk) {
  // The cursor covers the whole chunk rather than a slice from the grid on, so byte offsets in its
  // errors can be compared with those from a full parse.
  Cur c(chunk, "save chunk 2", l.save());
  c.set_position(city_chunk(l, s, false).size() - 16);  // the grid starts where the carts would
  std::vector<Block> out;
  for (std::uint64_t k = 0; k < static_cast<std::uint64_t>(s.width) * s.height; ++k) {
    // TRY returns the first error at once, which makes the earliest damaged block the one that
    // decides the expected error.
    TRY(auto b, block(c));
    out.push_back(std::move(b));
  }
  return out;
}

TEST(City, LargeGridReadsAsInOrder) {
  for (Layout l : {Layout{false, 4}, Layout{true, 8}}) {
    SCOPED_TRACE(testing::Message() << l.wide << " " << l.gangs);
    const Shape s{20, 16, l.wide ? 6 : NARROW_SLOTS};
    GRID_FAULT = Fault::None;
    const Bytes b = city_chunk(l, s, true, varied_grid);
    auto c = read_city(l, b);
    ASSERT_TRUE(c) << c.error().display();
    auto in_order = blocks_in_order(l, s, b);
    ASSERT_TRUE(in_order) << in_order.error().display();
    ASSERT_EQ(c->blocks.size(), in_order->size());
    // The two checks complement each other: the first compares block contents, and the next
    // compares the body kinds that the parsed grid already holds with kinds worked out afresh from
    // the blocks.
    EXPECT_EQ(first_difference(c->blocks, Blocks(*in_order)), std::nullopt);
    ASSERT_TRUE(c->blocks.tile_bodies());
    const auto bodies = Blocks::body_kinds(*in_order);
    EXPECT_TRUE(std::ranges::equal(*c->blocks.tile_bodies(), bodies));
    EXPECT_EQ(write_city(l, *c), b);

    // Skipping a block ends where reading it does.
    Cur rc(b, "save chunk 2", l.save());
    rc.set_position(city_chunk(l, s, false).size() - 16);
    // The skipper starts at the same byte as the cursor. Both then advance one block at a time,
    // and comparing them after each block shows the first block whose length is worked out
    // wrongly.
    formats::save::objects::detail::Skipper skip{b.data() + rc.position(), rc.left(), l.save()};
    for (std::size_t k = 0; k < in_order->size(); ++k) {
      ASSERT_TRUE(block(rc));
      ASSERT_TRUE(skip_block(skip)) << "block " << k;
      ASSERT_EQ(static_cast<std::size_t>(skip.p - b.data()), rc.position()) << "block " << k;
    }
  }
}

TEST(City, DamagedLargeGridFailsAsInOrder) {
  const Layout l{false, 4};
  const Shape s{20, 16};
  GRID_FAULT = Fault::None;
  const Bytes good = city_chunk(l, s, true, varied_grid);
  struct Case {
    const char* name;
    Fault fault;
    std::size_t cut;  // bytes kept; 0 keeps all
  };
  const Case cases[] = {
      {"cut inside a late block", Fault::None, good.size() * 9 / 10},
      {"unknown tile kind", Fault::UnknownKind, 0},
      {"list object of type 13", Fault::ListType13, 0},
      {"sub-object count past the end", Fault::HugeSubCount, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GRID_FAULT = c.fault;
    Bytes b = city_chunk(l, s, true, varied_grid);
    if (c.cut) b.resize(c.cut);
    auto in_order = blocks_in_order(l, s, b);
    // The reference read has to fail first. Otherwise there would be no error to compare with, and
    // the damage would not have hit the grid.
    ASSERT_FALSE(in_order);
    auto city = read_city(l, b);
    ASSERT_FALSE(city);
    // Compares the whole error, so a full parse must report the same fault as the ordered read and
    // not another one from later in the grid.
    EXPECT_EQ(city.error(), in_order.error()) << city.error().display();
  }
  GRID_FAULT = Fault::None;
}

// The four list counts come first, one byte each, followed by the entries of each list in turn. In
// the bytes read below, the counts 2, 0, 0, 1 give the first two entries to list 0 and the third
// to list 3.
TEST(CartAttack, StoredForm) {
  CartAttack none;
  const formats::save::Layout narrow;
  EXPECT_EQ(formats::save::objects::to_bytes(none, narrow), (Bytes{0, 0, 0, 0}));
  CartAttack one;
  one.lists[2].push_back({1, 2, 3, 4});
  EXPECT_EQ(formats::save::objects::to_bytes(one, narrow), (Bytes{0, 0, 1, 0, 1, 2, 3, 4}));
  Bytes b{2, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3};
  Cur c(b, "save chunk 2");
  auto r = cart(c);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->lists[0].size(), 2u);
  EXPECT_EQ(r->lists[3][0], (CartEntry{3, 3, 3, 3}));
  EXPECT_TRUE(c.done());
}

// ---- Blocks -------------------------------------------------------------------

TEST(Blocks, StampsAndIdentity) {
  Block b0, b1;
  b1.block_type = 7;
  Blocks grid({b0, b1});
  EXPECT_EQ(grid.generation(), 0u);
  EXPECT_EQ(grid.stamps(), (std::vector<std::uint64_t>{0, 0}));

  grid.push(Block{});
  EXPECT_EQ(grid.generation(), 1u);
  EXPECT_EQ(grid.stamps(), (std::vector<std::uint64_t>{0, 0, 1}));
  Block* one = grid.get_mut(1);
  ASSERT_NE(one, nullptr);
  one->land_value = 3;
  EXPECT_EQ(grid.stamps(), (std::vector<std::uint64_t>{0, 2, 1}));
  EXPECT_EQ(grid.get_mut(3), nullptr);
  EXPECT_EQ(grid.generation(), 2u);
  for (Block& b : grid.iter_mut()) (void)b;
  EXPECT_EQ(grid.stamps(), (std::vector<std::uint64_t>{3, 3, 3}));
  EXPECT_EQ(grid.generation(), 3u);
  // Reading touches nothing.
  std::size_t n = 0;
  for (const Block& b : grid) n += b.land_value;
  EXPECT_EQ(n, 3u);
  // The tiles' body kinds are kept until the first mutable access.
  Block kinds;
  kinds.tiles[2].body = body::Kind7{};
  Blocks fresh({Block{}, kinds});
  ASSERT_TRUE(fresh.tile_bodies());
  EXPECT_EQ(fresh.tile_bodies()->size(), 2 * TILES_PER_BLOCK);
  // Kinds are kept in one flat list, 25 to a block, so tile 2 of block 1 is at 27.
  EXPECT_EQ((*fresh.tile_bodies())[TILES_PER_BLOCK + 2], TileBody(body::Kind7{}).index());
  EXPECT_EQ((*fresh.tile_bodies())[0], TileBody(body::Kind0{}).index());
  // Adding a block extends the kept kinds instead of dropping them, unlike get_mut below.
  fresh.push(kinds);
  EXPECT_EQ(fresh.tile_bodies()->size(), 3 * TILES_PER_BLOCK);
  EXPECT_TRUE(Blocks(fresh).tile_bodies());
  fresh.get_mut(0);
  EXPECT_FALSE(fresh.tile_bodies());
  EXPECT_TRUE(Blocks(fresh).tile_bodies());  // a copy is a new grid
  EXPECT_EQ(grid.generation(), 3u);

  Blocks copy = grid;
  // Equality looks at the blocks only: the copy has another id and fresh stamps and still compares
  // equal.
  EXPECT_EQ(copy, grid);
  EXPECT_NE(copy.id(), grid.id());
  EXPECT_EQ(copy.stamps(), (std::vector<std::uint64_t>{0, 0, 0}));
  EXPECT_EQ(copy.generation(), 0u);
  copy.get_mut(0)->b_69 = 1;
  EXPECT_NE(copy, grid);

  // A move hands the id over; the emptied source is a new grid.
  std::uint64_t id = grid.id();
  Blocks moved = std::move(grid);
  EXPECT_EQ(moved.id(), id);
  EXPECT_EQ(moved.generation(), 3u);
  EXPECT_NE(grid.id(), id);  // NOLINT(bugprone-use-after-move)
  EXPECT_EQ(std::move(moved).into_vec().size(), 3u);
}

// The blocks listed as stamped after a generation are exactly those whose
// stamp is newer, through stamps of one block, new blocks, stamps of all,
// moves and a list grown past its length; where the list no longer reaches
// back that far, none is given.
TEST(Blocks, StampedSince) {
  Blocks grid({Block{}, Block{}, Block{}});
  std::vector<std::uint64_t> seen = {0};
  // Compares the listed blocks with those found by scanning the stamps, for each generation in
  // seen. Sets are used because a block touched twice can be listed twice.
  auto check = [&](const Blocks& g, const char* what) {
    for (std::uint64_t since : seen) {
      const auto listed = g.stamped_since(since);
      std::set<std::uint32_t> want, got;
      for (std::size_t j = 0; j < g.stamps().size(); ++j)
        if (g.stamps()[j] > since) want.insert(static_cast<std::uint32_t>(j));
      // Having no list is allowed here, since the list may not reach back far enough. Where one
      // must or must not be given, the test asserts it separately.
      if (!listed) continue;
      got.insert(listed->begin(), listed->end());
      EXPECT_EQ(got, want) << what << " since " << since;
    }
    EXPECT_TRUE(g.stamped_since(g.generation()));
    EXPECT_TRUE(g.stamped_since(g.generation())->empty()) << what;
    // A generation the grid has not reached yet gets no list, which is different from the empty
    // list given for the current one.
    EXPECT_FALSE(g.stamped_since(g.generation() + 1)) << what;
  };
  check(grid, "fresh");
  grid.get_mut(1);
  grid.get_mut(1);
  seen.push_back(grid.generation());
  grid.get_mut(0);
  grid.get_mut(7);  // out of range: no stamp
  grid.push(Block{});
  check(grid, "stamps of one block and a new one");
  // Generation 2 was noted after the two stamps of block 1, so only block 0 and the new block 3
  // are newer. The request for block 7 added nothing.
  EXPECT_EQ(grid.stamped_since(seen[1])->size(), 2u);
  seen.push_back(grid.generation());
  (void)grid.iter_mut();
  EXPECT_FALSE(grid.stamped_since(seen[2]));  // every block at once
  seen.push_back(grid.generation());
  grid.get_mut(2);
  check(grid, "after every block");
  Blocks moved = std::move(grid);
  check(moved, "moved");
  for (std::size_t n = 0; n < Blocks::STAMP_LOG + 904; ++n) {
    moved.get_mut(n % 4);
    // Notes generations at intervals through the run. As the run is longer than STAMP_LOG, both
    // old and recent starting points are checked.
    if (n % (Blocks::STAMP_LOG / 7) == 0) seen.push_back(moved.generation());
  }
  check(moved, "a long list");
  EXPECT_TRUE(moved.stamped_since(moved.generation() - 100));
  EXPECT_FALSE(Blocks(moved).stamped_since(3));  // a copy is a new grid at generation 0
}

// A tile write stamps its block and lists that tile beside the block; a
// block write lists every tile; a write out of range stamps nothing.
TEST(Blocks, TileWritesListTheirTiles) {
  Blocks grid({Block{}, Block{}, Block{}});
  const std::uint64_t start = grid.generation();
  ASSERT_NE(grid.tile_mut(1, 4), nullptr);
  grid.tile_mut(1, 4)->kind = 6;
  EXPECT_EQ(grid[1].tiles[4].kind, 6);
  grid.tile_mut(2, 24);
  grid.get_mut(0);
  EXPECT_EQ(grid.tile_mut(1, 25), nullptr);
  EXPECT_EQ(grid.tile_mut(3, 0), nullptr);
  EXPECT_EQ(grid.generation(), start + 4);
  EXPECT_EQ(grid.stamps()[1], start + 2);
  EXPECT_FALSE(grid.tile_bodies());
  // Accesses are listed in order and repeats are kept, so the two writes to tile 4 of block 1 give
  // two entries. The tile masks below line up with these entry by entry, bit n standing for tile
  // n.
  const std::vector<std::uint32_t> blocks = {1, 1, 2, 0};
  const std::vector<std::uint32_t> tiles = {1u << 4, 1u << 4, 1u << 24, Blocks::ALL_TILES};
  auto listed = [](std::optional<std::span<const std::uint32_t>> s) {
    // The value 99 stands for no list given. It matches none of the expected lists, so a missing
    // list fails the comparison instead of passing as an empty one.
    return s ? std::vector<std::uint32_t>(s->begin(), s->end()) : std::vector<std::uint32_t>{99};
  };
  EXPECT_EQ(listed(grid.stamped_since(start)), blocks);
  EXPECT_EQ(listed(grid.stamped_tiles_since(start)), tiles);
  EXPECT_EQ(listed(grid.stamped_tiles_since(start + 3)), std::vector<std::uint32_t>{Blocks::ALL_TILES});
  EXPECT_FALSE(grid.stamped_tiles_since(grid.generation() + 1));
  Blocks moved = std::move(grid);
  EXPECT_EQ(listed(moved.stamped_tiles_since(start)), tiles);
  (void)moved.iter_mut();
  EXPECT_FALSE(moved.stamped_tiles_since(start));
  EXPECT_TRUE(moved.stamped_tiles_since(moved.generation())->empty());
  // Makes more writes than the log length, so that old entries have to go. The block list and the
  // tile list must still be equally long afterwards, or their entries would no longer pair up.
  for (std::size_t n = 0; n < Blocks::STAMP_LOG + 10; ++n) moved.tile_mut(n % 3, n % 25);
  const auto g = moved.generation() - 5;
  ASSERT_TRUE(moved.stamped_since(g));
  EXPECT_EQ(moved.stamped_since(g)->size(), moved.stamped_tiles_since(g)->size());
}

TEST(Blocks, IdsAreDistinctAcrossThreads) {
  std::vector<std::uint64_t> ids(400);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      // Each thread fills its own 100 places, thread 2 for instance 200 to 299, so no lock is
      // needed. Each grid is destroyed at once, and its id must still not be given out again.
      for (int i = 0; i < 100; ++i) ids[static_cast<std::size_t>(t * 100 + i)] = Blocks().id();
    });
  for (auto& th : threads) th.join();
  // Sorting puts equal ids next to each other, where adjacent_find can see them, and moves the
  // smallest to the front for the check that ids start at 1 or above.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
  EXPECT_GE(ids.front(), 1u);
}

}  // namespace
