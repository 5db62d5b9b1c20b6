// A two-gang saved game in the wide layout, every chunk encoded by hand from
// the stored layouts (not by our writer), loaded into a world and written
// back: the chunks come back byte for byte. A fault shared by our reader and
// writer, which a round trip through our own code would hide, shows here.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "base/text.hpp"
#include "formats/chunks.hpp"
#include "formats/pack_write.hpp"
#include "formats/save/save.hpp"
#include "formats/save/write.hpp"
#include "load_fx.hpp"
#include "sim/world/save_out.hpp"
#include "support/bytes.hpp"

namespace {

using fx::Bytes;
using fx::LeBytes;
namespace fs = formats::save;
using sim::world::object::Ref;
using sim::world::object::To;

// Game ids of the hand-made objects.
constexpr std::uint32_t GANG0 = 100, GANG1 = 101, HOOD = 201, CIVILIAN = 300, ACTOR = 310, CAR = 400,
                        TRAIN = 500;
constexpr std::uint8_t GANG_WIDTH = 4;  // two gangs: four gang columns

// The layout is wide: map coordinates take two bytes.
LeBytes& coord(LeBytes& b, std::uint16_t v) { return b.u16(v); }
LeBytes& pos(LeBytes& b, std::int16_t x, std::int16_t y) { return b.i16(x).i16(y).u8(0).u8(0); }
LeBytes& gang_bytes(LeBytes& b, std::uint8_t first) { return b.seq(GANG_WIDTH, first); }
LeBytes& opt(LeBytes& b, std::optional<std::uint32_t> id) { return id ? b.u32(1).u32(*id) : b.u32(0); }
LeBytes& ids(LeBytes& b, std::initializer_list<std::uint32_t> v) {
  b.u32(static_cast<std::uint32_t>(v.size()));
  for (auto id : v) b.u32(id);
  return b;
}

// The 13-byte object head.
void entity(LeBytes& b, std::uint8_t kind, std::int16_t x, std::int16_t y) {
  b.u8(0x0E).u8(0x10).u8(0x0F).u16(0x0C0C).u8(0x11).u8(kind);
  pos(b, x, y);
}

void actor(LeBytes& b, std::uint8_t kind, std::uint32_t gid) {
  entity(b, kind, 40, 60);
  b.u8(3);  // tick counter
  gang_bytes(b, 1);
  gang_bytes(b, 5);
  gang_bytes(b, 9);
  b.u8(7).u8(2).u32(gid);
  coord(b, 2);
  coord(b, 3);
  b.seq(13, 0x20);  // bits
  b.u8(0x4C).u8(0);  // bits_24b clear: the person acts
}

void civilian(LeBytes& b, std::uint8_t kind, std::uint32_t gid) {
  actor(b, kind, gid);
  b.u8(0x58).u8(4).u32(0);  // no route
  gang_bytes(b, 0);
  b.u8(1).u8(0x60).seq(12, 0x64);
}

void hood_base(LeBytes& b, std::uint8_t kind, std::uint32_t gid) {
  civilian(b, kind, gid);
  b.u8(0xA0).u8(5).u16(10).u16(20).u32(0x21).u8(50).u8(0x98).u16(30).u8(60).u8(0x9D).u8(0xA8);
  b.u32(0);  // no routes
}

void hood(LeBytes& b, std::uint32_t gid) {
  hood_base(b, 0x1D, gid);
  b.seq(10, 1).u8(0xB8).u8(2).u8(3).u16(0xC6).u16(0xC8);
}

void vehicle(LeBytes& b, std::uint8_t kind, std::uint32_t gid) {
  entity(b, kind, 10, 20);
  b.seq(9, 0x48).u8(1).i16(-2).i16(3).i16(4).u8(5).u8(6);
  for (std::uint32_t i = 0; i < 7; ++i) b.u32(i);
  b.u32(gid);
  for (int t = 0; t < 12; ++t) b.u16(0xFFFF).u16(0xFFFF).u16(0);  // no tiles
  b.u32(0x128).u8(0);  // empty byte lists
  b.u8(0x24);
  pos(b, 10, 20);
  b.u8(0);  // no drive plan
  b.u8(0x40).u8(0x44).u32(0).u8(0x58);
}

void tree_head(LeBytes& b, std::uint32_t number, std::uint32_t kind) {
  b.u32(number).u32(0x18).u32(kind).u8(1).u8(0).u8(0).zeros(8);
}

// A gang record and its statistics. Gang 0 keeps a hood, a car and a goal
// tree of a root with one child; gang 1 keeps nothing.
void chunk_gang(LeBytes& b, std::uint8_t index, std::uint32_t gid, bool full) {
  b.text("First").zeros(9).text("Second").zeros(8).text("Nick").zeros(10);
  pos(b, 1, 2);
  pos(b, 3, 4);
  for (std::uint32_t k = 0; k < 61; ++k) b.u32(full && k == 12 ? 2 : 0);  // nodes per goal kind
  for (std::uint32_t s = 1; s <= 6; ++s) b.u32(s * 10);
  b.u8(1);  // wage mode
  b.u32(0).u32(0x590).u8(0).u8(0x4C).u8(0).u32(0x4D0);
  b.u32(11).u32(12).u32(13).u32(14);  // records
  b.u32(7);  // hidden tax
  b.u32(0x4EC).u32(2);
  for (std::uint32_t g = 0; g < GANG_WIDTH; ++g) b.u32(100 + g);  // power
  b.u32(0).u32(0);  // no accountant, no lawyer
  for (int f = 0; f < 5; ++f) gang_bytes(b, static_cast<std::uint8_t>(f));
  b.seq(7, 1).u32(5000).u32(100).u32(3).seq(16, 0);
  gang_bytes(b, 2);
  for (std::uint32_t v = 1; v <= 14; ++v) b.u32(v);  // incomes, wages, taxes and kept words
  for (int g = 0; g < 3; ++g) b.u32(0).u32(0).u32(0);  // empty area grids
  b.u32(0).seq(20, 0);
  b.u8(4).u32(0).u32(0);  // an empty garage
  hood_base(b, 0x1E, gid);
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

Bytes names_used() {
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

Bytes version() { return LeBytes().u32(10).text("V1.2 hand").u8(0); }

Bytes settings() {
  LeBytes b;
  for (std::uint32_t v = 0; v < 10; ++v) b.u32(v * 3);
  return b.u8(0).u8(1).u32(2).u8(0xAA).u8(0xBB);
}

Bytes chunk0() {
  LeBytes b;
  b.u32(1).i32(-5).u32(0x0102);
  return b.u16(1).u16(2).u32(0xC0);
}

Bytes phrases(LeBytes& b) {
  for (int p = 0; p < 5; ++p) b.str8("ph");
  return b;
}

Bytes economy() {
  LeBytes b;
  b.u32(1);
  b.u32(1);
  for (int g = 1; g < 8; ++g) b.u32(0);
  for (int g = 0; g < 8; ++g) b.u32(0);
  b.seq(GANG_WIDTH * 4, 1).seq(GANG_WIDTH * 4, 0x20);
  // One business.
  b.str8("Bakery").u8(1).u8(2).u8(3).u8(4).u8(5).u16(6).seq(18, 7);
  for (std::uint32_t v = 1; v <= 6; ++v) b.u32(v * 100);
  b.seq(GANG_WIDTH * 2, 0x31).seq(GANG_WIDTH * 2, 0x39).seq(5, 0x41).u16(0x46).u16(0x48);
  phrases(b);
  b.u32(0xA).u8(95);
  for (int t = 0; t < 3; ++t) {
    b.u8(1);
    for (int r = 0; r < 16; ++r) b.i16(r - 3);
  }
  b.str8("lbl").seq(5, 1);
  for (int i = 0; i < 15; ++i) {
    b.str8("Still").seq(15, 0).seq(GANG_WIDTH * 2, 1).seq(GANG_WIDTH * 2, 2).u16(0x1F).u16(0x21).seq(5, 3);
    phrases(b);
  }
  return b.u32(2).u32(1).u32(9).u32(8);
}

// One block: tile 1 a building of kind 1, the rest plain tiles.
Bytes city() {
  LeBytes b;
  b.u32(28910).u32(4).u32(1).u32(1).u32(0x10).u32(0x14).u8(0x18).u8(0x19).u32(0x1A).u32(0x1E);
  b.u8(1).u8(0).u8(0).u8(0);  // gang colours
  b.u32(0x26).u32(0x2A).u32(0x2E).u32(0x32);
  for (std::uint32_t g = 0; g < GANG_WIDTH; ++g) b.u32(0x36 + g);
  for (std::uint32_t v = 0; v < 8; ++v) b.u32(0x46 + 4 * v);
  b.u32(1).u32(7).u32(8);  // one pair
  for (int r = 0; r < 37; ++r) b.u16(r).u16(0).u8(0).u8(0);
  b.u32(4);  // slots, one per block corner
  b.u32(1).u8(9);
  coord(b, 0);
  coord(b, 0);
  b.u8(3).u16(1).u16(2).u16(3).u16(4);
  b.u32(0).u32(0).u32(0);
  // The block.
  b.u8(0x68).u8(1).u8(2).u8(3).u32(0x64);
  gang_bytes(b, 0);
  b.u8(0x78);
  gang_bytes(b, 0);
  for (std::uint16_t t = 0; t < 25; ++t) {
    const bool building = t == 1;
    b.u8(building ? 1 : 12).i32(-1).i32(-1).u8(7);
    coord(b, t % 5);
    coord(b, t / 5);
    b.u8(6).u32(0).u8(8).u8(0).u16(0xC).u16(0xE).u16(0x10).u8(0x12);
    if (building) b.u8(0x28).u8(0x34).u8(0x35).u16(0x40).u8(0x38).u16(0x38B).u16(0x38C).u8(0x3C).u8(0x41);
  }
  return b.u32(0);  // no cart attacks
}

Bytes block_maps() { return LeBytes().seq(GANG_WIDTH, 1); }
Bytes chunk11() { return LeBytes().seq(376, 0); }
Bytes street_names() { return LeBytes().str8("Avenue").str8("Road").str8("Street").str8("Lane"); }
Bytes chunk16() { return LeBytes().u32(1).u8(1).u8(0).u8(0).u8(3).u8(4).i32(-1); }
Bytes chunk19() { return LeBytes().u32(0).u32(0).u32(0); }
Bytes chunk20() { return LeBytes().u32(0); }
Bytes chunk21() { return LeBytes().u8(1).u8(0x21).u8(1).seq(8, 1); }
Bytes chunk23() { return LeBytes().u8(1).u8(2).u8(3).seq(24, 4); }

// Last week's report: one entry of kind 1 (a place), the cursor before it.
Bytes report() {
  LeBytes b;
  for (int t = 0; t < 13; ++t) b.str32("text");
  b.u32(1).u32(0).u32(0x99);  // the count, the cursor and its value
  b.u32(1).u32(0xAB);
  coord(b, 3);
  coord(b, 4);
  b.u32(0).u32(0xA).u32(0xB);
  return b.seq(GANG_WIDTH * 192, 0);
}

Bytes chunk5() {
  LeBytes b;
  b.u32(1).u8(0x10);
  civilian(b, 0x10, CIVILIAN);
  b.u32(0).u32(0).u32(0).u32(0).u32(0).u32(0);  // informers to mixed hoods
  b.u32(1);                                     // one Type7219
  entity(b, 0x72, 5, 6);
  b.u16(0x1A).u16(0x1C).u8(0x18).u8(0x1E).u32(0x24).u32(0x20);
  return b.u32(0).u32(0);  // no actors, no mayor
}

Bytes chunk6() {
  LeBytes b;
  b.u8(0x66);
  gang_bytes(b, 1);
  gang_bytes(b, 5);
  chunk_gang(b, 0, GANG0, true);
  return b;
}

Bytes chunk7() {
  LeBytes b;
  chunk_gang(b, 1, GANG1, false);
  return b;
}

Bytes chunk9() { return LeBytes().u32(0x99); }        // no gang of slot 3; the tail
Bytes chunk10() { return LeBytes().u32(0).u32(0); }  // no FBI head, no police head

Bytes chunk14() {
  LeBytes b;
  b.seq(77, 0);
  vehicle(b, 0x09, TRAIN);
  b.u32(0x164).u32(0x168).u32(0x16C).u16(0x170).u16(0x172).u8(0x74).u8(0x75).u8(0x76).u32(0x178).u32(0x17C).u8(0x90);
  for (std::uint32_t c = 1; c <= 4; ++c) vehicle(b, 0x0A, TRAIN + c);
  return b.u32(0).u32(0).u32(0);
}

Bytes chunk15() {
  LeBytes b;
  b.u32(2).u8(1);
  entity(b, 1, 7, 7);
  b.u8(0x0F);
  actor(b, 0x0F, ACTOR);
  return b.u32(0);
}

Bytes chunk22() { return LeBytes().u32(0).u32(0); }

void actor_refs(LeBytes& b, std::optional<std::uint32_t> f_48, std::initializer_list<std::uint32_t> acting) {
  opt(b, f_48);
  b.u8(static_cast<std::uint8_t>(acting.size()));
  for (auto id : acting) b.u32(id);
}

// A person without a route: the actor part, then f_68.
void civ_refs(LeBytes& b, std::optional<std::uint32_t> f_48, std::initializer_list<std::uint32_t> acting) {
  actor_refs(b, f_48, acting);
  opt(b, std::nullopt);
}

void hood_base_refs(LeBytes& b, std::optional<std::uint32_t> f_74) {
  civ_refs(b, std::nullopt, {});
  opt(b, f_74);
  opt(b, std::nullopt);
  opt(b, std::nullopt);
}

void vehicle_refs(LeBytes& b, std::optional<std::uint32_t> f_134) {
  ids(b, {});
  opt(b, f_134);
  opt(b, std::nullopt);
  opt(b, std::nullopt);
}

void tile_list(LeBytes& b, std::initializer_list<std::pair<std::uint16_t, std::uint16_t>> tiles) {
  b.u32(static_cast<std::uint32_t>(tiles.size()));
  for (auto [x, y] : tiles) coord(coord(b, x), y);
}

Bytes refs() {
  LeBytes b;
  opt(b, GANG0);  // the building tile
  opt(b, std::nullopt);
  civ_refs(b, HOOD, {GANG0});  // the resident; nothing for the empty lists of chunks 5 and 22
  actor_refs(b, GANG1, {});    // the actor of the object list
  // Gang 0.
  hood_base_refs(b, HOOD);
  tile_list(b, {{1, 0}});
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
  // Gang 1.
  hood_base_refs(b, std::nullopt);
  for (int t = 0; t < 3; ++t) tile_list(b, {});
  opt(b, std::nullopt);
  tile_list(b, {});
  tile_list(b, {});
  opt(b, std::nullopt);
  vehicle_refs(b, std::nullopt);  // the train
  b.u32(1).u32(CIVILIAN);         // the report entry
  ids(b, {GANG1});                // g_1e4
  opt(b, CIVILIAN);               // the Type7219
  opt(b, CIVILIAN);               // g_2554
  for (int i = 1; i < 6; ++i) opt(b, std::nullopt);
  opt(b, CAR);  // the slot
  opt(b, std::nullopt);
  for (int p = 0; p < 5; ++p)  // four players and one per pair
    for (int l = 0; l < 4; ++l) p == 0 && l == 1 ? ids(b, {GANG1}) : ids(b, {});
  return b;
}

struct Hand {
  std::uint8_t id;
  Bytes bytes;
};

// The chunks in the order the writer lays out a wide file (chunks 0 and 2
// under 0x80 and 0x82).
std::vector<Hand> hand_chunks() {
  return {{24, version()},  {25, settings()}, {0x80, chunk0()}, {3, block_maps()}, {11, chunk11()},
          {13, street_names()}, {16, chunk16()}, {19, chunk19()}, {20, chunk20()},   {21, chunk21()},
          {23, chunk23()},  {18, report()},   {1, economy()},    {0x82, city()},     {4, names_used()},
          {5, chunk5()},    {6, chunk6()},    {7, chunk7()},     {9, chunk9()},      {10, chunk10()},
          {14, chunk14()},  {15, chunk15()},  {22, chunk22()},   {12, refs()}};
}

Bytes descriptor() { return LeBytes().u8('0').u32(15).u16(2).u32(1).u32(1).u8(2).u32(0); }

Bytes container(const std::vector<Hand>& chunks) {
  LeBytes b;
  b.u32(static_cast<std::uint32_t>(chunks.size()));
  for (const auto& c : chunks)
    b.u8(c.id).u32(0x100u * c.id + 7).u32(static_cast<std::uint32_t>(c.bytes.size())).bytes(c.bytes);
  Bytes d = descriptor();
  return b.text("QZFAN").u8(0).text("1").u8(0).u32(static_cast<std::uint32_t>(d.size())).bytes(d);
}

TEST(SaveExternal, HandMadeTwoGangSaveComesBackByteForByte) {
  const auto chunks = hand_chunks();
  auto packed = formats::pack_write::pack_owned(container(chunks));
  ASSERT_TRUE(packed) << packed.error().display();
  auto parsed = fs::parse_fan(*packed);
  ASSERT_TRUE(parsed) << parsed.error().display();
  ASSERT_EQ(parsed->first.gang_count(), 2u);
  auto raw = parsed->first.raw;
  sim::world::World w = load_fx::load(std::move(parsed->first));
  ASSERT_FALSE(HasFailure());
  // The references went through the world's links, and the hood sits in its
  // gang's child list.
  auto hood = w.lookup(HOOD), civ = w.lookup(CIVILIAN), gang = w.lookup(GANG0);
  ASSERT_TRUE(hood && civ && gang);
  EXPECT_EQ(w.obj(*civ).link("+0x48"), Ref(To{*hood}));
  ASSERT_TRUE(w.obj(*hood).owner);
  EXPECT_EQ(w.obj(*hood).owner->id, *gang);

  auto file = fs::write::save_file(sim::world::save_out::to_save(w, raw), std::nullopt);
  ASSERT_TRUE(file) << file.error().display();
  auto back = formats::chunks::load_packed_fan(*file);
  ASSERT_TRUE(back) << back.error().display();
  EXPECT_EQ(back->fan, descriptor());
  ASSERT_EQ(back->chunks.size(), chunks.size());
  for (std::size_t i = 0; i < chunks.size(); ++i) {
    const auto& got = back->chunks[i];
    SCOPED_TRACE(base::cat("chunk ", static_cast<int>(chunks[i].id)));
    EXPECT_EQ(got.id, chunks[i].id);
    EXPECT_EQ(got.word, 0x100u * chunks[i].id + 7);
    const Bytes& want = chunks[i].bytes;
    auto at = std::mismatch(got.bytes.begin(), got.bytes.end(), want.begin(), want.end());
    EXPECT_TRUE(at.first == got.bytes.end() && at.second == want.end())
        << "first difference at byte " << (at.first - got.bytes.begin()) << " of " << got.bytes.size() << " (want "
        << want.size() << ")";
  }
}

}  // namespace
