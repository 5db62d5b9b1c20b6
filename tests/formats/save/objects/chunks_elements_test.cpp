/*
 * Checks the object records found in save chunk 5: junctions, deliveries, residents, mixed hoods
 * and kind 7219. The stored bytes come from the fixture builders, and round_trip reads them,
 * requires that every byte is used and compares the written form with the input. Records whose
 * size depends on the layout are run through more than one layout. read_error covers unknown type
 * bytes and data that ends too early.
 */
#include "formats/save/objects/chunks_elements.hpp"

#include <gtest/gtest.h>

#include "fixtures.hpp"

namespace {

using namespace formats::save::objects;
using namespace formats::save::objects::chunks;
using formats::Error;
using fx::LeBytes;
using fx::Bytes;
using fx::obj::Layout;
using fx::obj::read_error;
using fx::obj::round_trip;

// Leaves out the presence word that tells whether another marker follows; the caller must append
// it, 1 to go on or 0 to end the chain. n comes back as the altitude.
LeBytes& marker(LeBytes& b, std::uint32_t n) {
  fx::obj::entity(b, 0x21);
  return b.u32(n).u32(0x20);
}

TEST(Junctions, EmptyChainsAndPresenceWords) {
  LeBytes j;
  // The last word before each chain is its presence word: 0x1c, 0x20, chain a, 0x24, 0x28, chain
  // b, chain c. That makes seven words, 28 bytes, after the 13 of the entity.
  fx::obj::entity(j, 0x07).u32(0x1c).u32(0x20).u32(0).u32(0x24).u32(0x28).u32(0).u32(0);
  EXPECT_EQ(j.size(), 13u + 28);
  auto e = round_trip<Junction>(fx::obj::STANDARD, j);
  EXPECT_TRUE(e.a.empty() && e.b.empty() && e.c.empty());
  EXPECT_EQ(e.dy, 0x28u);

  // Chain a of two markers behind presence words 2 and 1, chain c of one.
  LeBytes k;
  fx::obj::entity(k, 0x07).u32(0x1c).u32(0x20).u32(2);
  marker(k, 1).u32(1);
  marker(k, 2).u32(0);
  k.u32(0x24).u32(0x28).u32(0).u32(1);
  marker(k, 3).u32(0);
  // round_trip would fail here, because the presence word 2 is not written back as 2.
  formats::cur::Cur c(k.b, "save chunk 5", fx::obj::STANDARD);
  auto r = rd<Junction>(c);
  ASSERT_TRUE(r) << r.error().display();
  EXPECT_EQ(c.position(), k.size());
  ASSERT_EQ(r->a.v.size(), 2u);
  EXPECT_EQ(r->a.v[1].altitude, 2u);
  EXPECT_TRUE(r->b.empty());
  ASSERT_EQ(r->c.v.size(), 1u);
  Bytes expect = k.b;
  // The presence word of chain a lies after the entity and two words. Any nonzero value reads as
  // present, but 1 is written.
  expect[13 + 8] = 1;
  EXPECT_EQ(to_bytes(*r, fx::obj::STANDARD), expect);
}

TEST(Junctions, LongChainsReadBackPastTheNestingLimit) {
  // Nested reads stop at 64 levels, so these lengths show that the links of a chain do not each
  // count as a level.
  for (std::size_t n : {64, 65, 1000}) {
    SCOPED_TRACE(n);
    LeBytes j;
    fx::obj::entity(j, 0x07).u32(0x1c).u32(0x20).u32(1);
    for (std::size_t i = 0; i < n; ++i) marker(j, static_cast<std::uint32_t>(i)).u32(i + 1 < n ? 1 : 0);
    j.u32(0x24).u32(0x28).u32(0).u32(0);
    auto r = round_trip<Junction>(fx::obj::STANDARD, j);
    ASSERT_EQ(r.a.v.size(), n);
    EXPECT_EQ(r.a.v.back().altitude, n - 1);
  }
  // A chain cut short fails with a short read.
  LeBytes cut;
  fx::obj::entity(cut, 0x07).u32(0x1c).u32(0x20).u32(1);
  // The last word promises a second marker, but the data ends there.
  marker(cut, 0).u32(1);
  EXPECT_EQ(read_error<Junction>(fx::obj::STANDARD, cut).kind, Error::Kind::Short);
}

TEST(Deliveries, FlagBitsMoveBetweenFileAndMemoryOrder) {
  struct Case {
    std::uint8_t file, mem;
  };
  // The eight single bits cover the whole mapping, and no two share a target, so it can be undone:
  // file bit 0 becomes memory bit 5, and file bit 6 becomes memory bit 0. 0xFF shows that no bit
  // is lost when all are set.
  for (auto k : {Case{0x01, 0x20}, Case{0x40, 0x01}, Case{0x80, 0x02}, Case{0x08, 0x10}, Case{0x10, 0x08},
                 Case{0x20, 0x04}, Case{0xFF, 0xFF}, Case{0x02, 0x40}, Case{0x04, 0x80}}) {
    EXPECT_EQ(delivery_flags_from_file(k.file), k.mem) << static_cast<int>(k.file);
    EXPECT_EQ(delivery_flags_to_file(k.mem), k.file) << static_cast<int>(k.mem);
  }
}

TEST(Deliveries, VehicleFlagsAndCoordinates) {
  for (const auto& l : {fx::obj::SAVE4, fx::obj::WIDE8}) {
    SCOPED_TRACE(l.name());
    Layout g(l);
    LeBytes v;
    fx::obj::vehicle(v, l);
    LeBytes by_car;
    // Type byte 13 is followed by one more byte before the vehicle; type byte 12 below is not. The
    // flag byte 0x01 is in file order and must read as 0x20.
    by_car.u8(13).u8(0x07).bytes(v).u8(0x01).u8(0xb1);
    fx::obj::coord(by_car, l, 255);
    fx::obj::coord(by_car, l, 1);
    // In a wide layout a value above 255 proves that both bytes are read and written.
    fx::obj::coord(by_car, l, l.wide ? 0x1234 : 2);
    fx::obj::coord(by_car, l, 3);
    auto d = round_trip<Delivery>(g, by_car, "by car");
    EXPECT_EQ(d.flags, 0x20);
    EXPECT_EQ(d.amount, 0xb1);
    EXPECT_EQ(d.coord_0.v, 255);  // not turned into an empty value
    EXPECT_EQ(d.coord_2.v, l.wide ? 0x1234 : 2);
    ASSERT_NE(d.vehicle.car(), nullptr);

    LeBytes by_truck;
    by_truck.u8(12).bytes(v).u8(0x40).u8(0).zeros(l.wide ? 8 : 4);
    auto t = round_trip<Delivery>(g, by_truck, "by truck");
    EXPECT_NE(t.vehicle.truck(), nullptr);
    EXPECT_EQ(t.flags, 0x01);
  }
  Layout g(fx::obj::SAVE4);
  // The zeros leave plenty to read, so the type byte is what fails. The position given is that of
  // the type byte, not the one after it.
  EXPECT_EQ(read_error<Delivery>(g, LeBytes().u8(14).zeros(200)).display(),
            "invalid data: save chunk 5: unknown vehicle type 0xe at byte 0");
}

TEST(ChunkFiveElements, ResidentsMixedHoodsAndKind7219) {
  for (const auto& l : {fx::obj::SAVE4, fx::obj::SCEN8}) {
    SCOPED_TRACE(l.name());
    Layout g(l);
    LeBytes civ;
    fx::obj::civilian(civ, l);
    LeBytes residents;
    // The 0x18 record is a civilian with 22 bytes more: 6 from the hex text and four words. Since
    // the list has a count, a wrong size for either record would leave bytes over or run short.
    residents.u32(2).u8(0x10).bytes(civ).u8(0x18).bytes(civ).hex("0700 0800 09 0a").u32(0).u32(0).u32(0).u32(0x88);
    auto r = round_trip<std::vector<Resident>>(g, residents);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].kind(), Resident::CIVILIAN);
    EXPECT_EQ(r[1].kind(), Resident::T18);

    LeBytes hood;
    hood.u8(0x1d);
    fx::obj::hood(hood, l);
    auto m = round_trip<MixedHood>(g, hood);
    EXPECT_EQ(m.v.kind(), 0x1d);
  }
  Layout g(fx::obj::SAVE4);
  EXPECT_EQ(read_error<Resident>(g, LeBytes().u8(0x11).zeros(100)).display(),
            "invalid data: save chunk 5: unknown person type 0x11 at byte 0");
  EXPECT_EQ(read_error<MixedHood>(g, LeBytes().u8(0x1c).zeros(300)).display(),
            "invalid data: save chunk 5: unknown hood type 0x1c at byte 0");

  LeBytes t;
  // 13 bytes of entity, two 16-bit values, two bytes and two words make 27.
  fx::obj::entity(t, 0x19).u16(0x1a).u16(0x1c).hex("18 1e").u32(0x24).u32(0x20);
  EXPECT_EQ(t.size(), 27u);
  auto o = round_trip<Type7219>(g, t);
  EXPECT_EQ(o.height, 0x1e);
  EXPECT_EQ(o.length, 0x20u);
}

}  // namespace
