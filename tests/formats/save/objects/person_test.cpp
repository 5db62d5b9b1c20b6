/*
 * Pins down the stored form of person records: field order, size per layout, presence words,
 * counts and nesting limits. Helpers such as car, gangster and lieutenant append little-endian
 * bytes to a LeBytes buffer, and larger records are built on the output of smaller ones. Where the
 * bytes should survive unchanged, round_trip hands back the record for field checks. Where reading
 * normalises a value, the tests call rd and to_bytes themselves and patch the expected bytes. The
 * Layout used for reading must match the L the bytes were built with, since gang width, format and
 * wide coordinates move the fields that follow.
 */
#include "formats/save/objects/person.hpp"

#include <gtest/gtest.h>

#include "fixtures.hpp"

namespace {

using namespace formats::save::objects;
using namespace formats::save::objects::person;
using formats::Error;
using fx::LeBytes;
using fx::Bytes;
using fx::obj::L;
using fx::obj::Layout;
using fx::obj::read_error;
using fx::obj::round_trip;

// ---- person layers ------------------------------------------------------------

struct LayerSizes {
  L layout;
  // Sizes in bytes, each including the layer below it. In the first case the civilian adds 24
  // bytes to the actor, the hood base 21 more and the hood another 17.
  std::size_t actor, civilian, hood_base, hood;
};

TEST(PersonLayers, ReadAndWriteBackInEveryLayout) {
  using namespace fx::obj;
  // The rows differ for few reasons. Eight gangs add 12 bytes to the actor (three rows of four)
  // and four more to the civilian, the scenario format drops one byte of actor bits, and wide
  // coordinates add one byte to each of two fields.
  const LayerSizes cases[] = {
      {SAVE4, 49, 73, 94, 111}, {SAVE8, 61, 89, 110, 127}, {SCEN4, 48, 72, 93, 110},
      {SCEN8, 60, 88, 109, 126}, {WIDE8, 63, 91, 112, 129},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.layout.name());
    Layout guard(k.layout);
    const auto& l = k.layout;
    LeBytes a, c, hb, h;
    fx::obj::actor(a, l);
    fx::obj::civilian(c, l);
    fx::obj::hood_base(hb, l);
    fx::obj::hood(h, l);
    EXPECT_EQ(a.size(), k.actor);
    EXPECT_EQ(c.size(), k.civilian);
    EXPECT_EQ(hb.size(), k.hood_base);
    EXPECT_EQ(h.size(), k.hood);

    auto actor = round_trip<Actor>(guard, a, "actor");
    EXPECT_EQ(actor.base.kind, 0x10);
    EXPECT_EQ(actor.tick_counter, 0x21);
    // The row counts up from 0x31, so its last column is 0x34 with four gangs and 0x38 with eight.
    // A reader using the wrong width would fail here or in the fields after it.
    EXPECT_EQ(actor.hostility[l.gw - 1], 0x31 + l.gw - 1);
    EXPECT_EQ(actor.attitude[0], 0x51);
    EXPECT_EQ(actor.game_id, 0x71727374u);
    EXPECT_EQ(actor.spot_y.v, l.wide ? 0x0182 : 0x82);
    EXPECT_EQ(actor.bits_24.v.size(), l.scenario ? 12u : 13u);
    EXPECT_EQ(actor.bits_24b, 0xa2);

    auto civ = round_trip<Civilian>(guard, c, "civilian");
    EXPECT_EQ(civ.base.anim, 0xb2);
    EXPECT_FALSE(civ.base.route);
    EXPECT_EQ(civ.seen_by_gang[0], 0xc1);
    EXPECT_EQ(civ.street_kind, 0xd1);
    // This is the last of the civilian's twelve bits bytes, so a match shows that the record was
    // read to its end.
    EXPECT_EQ(civ.bits_64[11], 0xeb);

    auto base = round_trip<HoodBase>(guard, hb, "hood base");
    EXPECT_EQ(base.suspicion, 0x0304);
    EXPECT_EQ(base.flags, 0x0708090au);
    EXPECT_EQ(base.wage_demanded, 0x0d0e);
    EXPECT_EQ(base.attack_marks, 0x11);
    EXPECT_TRUE(base.routes.empty());
    // The route count's four zero bytes end the record, right after attack_marks.
    EXPECT_EQ(Bytes(hb.b.end() - 5, hb.b.end()), fx::hex("11 00000000"));

    auto hood = round_trip<Hood>(guard, h, "hood");
    EXPECT_EQ(hood.skills[9], 0x29);
    EXPECT_EQ(hood.weapon, 0x2c);
    EXPECT_EQ(hood.f_c8, 0x2f30);
  }
}

TEST(PersonLayers, ActorBitsConvertBetweenLayouts) {
  ActorBits b;
  {
    Layout g(fx::obj::SCEN4);
    Bytes twelve = LeBytes().seq(12, 1);
    b = round_trip<ActorBits>(g, twelve);
  }
  {
    Layout g(fx::obj::SAVE4);
    // The save format has one byte more, at index 10. Coming from a scenario it is written as
    // zero, and the last two scenario bytes move to indexes 11 and 12.
    EXPECT_EQ(to_bytes(b, g), fx::hex("01 02 03 04 05 06 07 08 09 0a 00 0b 0c"));
    Bytes thirteen = LeBytes().seq(13, 1);
    b = round_trip<ActorBits>(g, thirteen);
  }
  Layout g(fx::obj::SCEN4);
  // In the other direction the byte at index 10, here 0x0b, is dropped, and 0c 0d close up behind
  // 0a.
  EXPECT_EQ(to_bytes(b, g), fx::hex("01 02 03 04 05 06 07 08 09 0a 0c 0d"));
}

TEST(PersonLayers, RoutePresenceWordIsNormalised) {
  Layout g(fx::obj::SAVE4);
  LeBytes with;
  // The actor takes 49 bytes and b1 b2 two more, so the presence word covers bytes 51 to 54 and
  // the route starts at 55. The value 2 counts as present but isn't what the writer stores.
  fx::obj::actor(with, fx::obj::SAVE4).hex("b1 b2").u32(2);
  fx::obj::route_head(with, fx::obj::SAVE4).u16(0);
  with.seq(4, 0xc1).hex("d1 d2").seq(12, 0xe0);
  formats::cur::Cur c(with.b, "save chunk 5", g);
  auto civ = rd<Civilian>(c);
  ASSERT_TRUE(civ) << civ.error().display();
  ASSERT_TRUE(civ->base.route);
  EXPECT_EQ(civ->base.route->head.value.v, 0x20202020u);
  // This field stands behind the route, so it has the right value only if the route was read at
  // its exact length.
  EXPECT_EQ(civ->seen_by_gang[0], 0xc1);
  Bytes out = to_bytes(*civ, g);
  Bytes expect = with.b;
  expect[55 - 4] = 1;  // the presence word stands just before the route
  EXPECT_EQ(out, expect);
}

TEST(PersonLayers, WideCoordinatesKeepHighByteOnlyInWideLayout) {
  Actor a;
  a.spot_x = 0x1234;
  Bytes wide, narrow;
  {
    Layout g(fx::obj::WIDE8);
    wide = to_bytes(a, g);
  }
  {
    Layout g(fx::obj::SAVE4);
    narrow = to_bytes(a, g);
  }
  EXPECT_EQ(wide.size(), 63u);
  EXPECT_EQ(narrow.size(), 49u);
  // f_3e follows entity, tick counter, three gang rows, face, face part, game id.
  EXPECT_EQ(wide[13 + 1 + 24 + 2 + 4], 0x34);
  EXPECT_EQ(wide[13 + 1 + 24 + 2 + 4 + 1], 0x12);
  EXPECT_EQ(narrow[13 + 1 + 12 + 2 + 4], 0x34);
  Layout g(fx::obj::WIDE8);
  EXPECT_EQ(round_trip<Actor>(g, wide).spot_x.v, 0x1234);
}

TEST(PersonLayers, CivilianCutInsideItsBitsFailsShort) {
  Layout g(fx::obj::SAVE4);
  LeBytes c;
  fx::obj::civilian(c, fx::obj::SAVE4);
  // Five of the twelve last bytes are cut off, which leaves 68 of 73. The error carries the offset
  // the read needed to reach and the size there was.
  c.b.resize(c.size() - 5);
  EXPECT_EQ(read_error<Civilian>(g, c), Error::short_read(73, 68, "save chunk 5"));
}

TEST(PersonLayers, RouteCountLargerThanBytesLeftFailsWithCountError) {
  Layout g(fx::obj::SAVE4);
  LeBytes hb;
  fx::obj::hood_base(hb, fx::obj::SAVE4);
  // Removes the zero route count at the end of the 94-byte record, so the new count stands at byte
  // 90. Five routes can't fit in the three bytes after it, and the count is refused before a route
  // is read.
  hb.b.resize(hb.size() - 4);
  hb.u32(5).zeros(3);
  EXPECT_EQ(read_error<HoodBase>(g, hb).display(),
            "invalid data: save chunk 5: count 5 at byte 90 is larger than the file");
}

// ---- routes and steps -----------------------------------------------------------

TEST(Routes, HeadSizeAndWideFieldFollowTheFormat) {
  for (const auto& l : {fx::obj::SAVE4, fx::obj::SCEN4}) {
    SCOPED_TRACE(l.name());
    Layout g(l);
    LeBytes head;
    fx::obj::route_head(head, l);
    // The two bytes of difference come from value, which is four bytes wide in a save and two in a
    // scenario.
    EXPECT_EQ(head.size(), l.scenario ? 54u : 56u);
    auto h = round_trip<RouteHead>(g, head);
    EXPECT_EQ(h.value.v, l.scenario ? 0x2020u : 0x20202020u);
    EXPECT_EQ(h.g_79d59c, 0x599c);
    EXPECT_EQ(h.f_12, 0x12);
    EXPECT_EQ(h.pos_4a.x, 0x4a);

    LeBytes route;
    fx::obj::route_head(route, l, 2).u16(0);
    // The argument 2 makes the head four bytes longer through its grid, and the last two bytes are
    // the step count.
    EXPECT_EQ(route.size(), (l.scenario ? 54u : 56u) + 4 + 2);
    auto r = round_trip<Route>(g, route);
    EXPECT_EQ(r.head.grid_38.data.bytes(), fx::hex("5a 5a"));
  }
  // A wide value written in the scenario layout keeps its low 16 bits.
  RouteHead h;
  h.value = 0x12345678;
  Layout g(fx::obj::SCEN4);
  Bytes b = to_bytes(h, g);
  EXPECT_EQ(Bytes(b.begin() + 12, b.begin() + 14), fx::hex("78 56"));
}

struct StepCase {
  std::uint8_t kind;
  std::size_t variant;  // index in StepArgs
  std::size_t arg_bytes;
};

TEST(Routes, KindSelectsTheArgumentLayout) {
  // Several kinds share a layout: 12 and 15 use that of kind 1, and 14 that of kind 4. Kinds 0,
  // 16, 200 and 255 carry no arguments. Kind 6 is left out because it holds a step list and has no
  // fixed length; it is tested further down.
  const StepCase cases[] = {
      {0, 0, 0},  {1, 1, 3},   {2, 2, 10},  {3, 3, 8},   {4, 4, 3},   {5, 5, 3},   {7, 7, 2},
      {8, 8, 9},  {9, 9, 2},   {10, 10, 10}, {11, 11, 4}, {12, 1, 3},  {13, 12, 8}, {14, 4, 3},
      {15, 1, 3}, {16, 0, 0},  {200, 0, 0}, {255, 0, 0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(static_cast<int>(k.kind));
    // The sub-step byte 0xf4 directly follows the arguments, so an argument length that is wrong
    // by even one byte gives a different sub_step.
    Bytes b = LeBytes().u8(k.kind).seq(k.arg_bytes, 1).u8(0xf4);
    auto s = round_trip<Step>(fx::obj::STANDARD, b);
    EXPECT_EQ(s.kind, k.kind);
    EXPECT_EQ(s.args.index(), k.variant);
    EXPECT_EQ(s.sub_step, 0xf4);
    EXPECT_EQ(args_for_kind(k.kind).index(), k.variant);
  }
}

TEST(Routes, ArgumentFieldsStandInStoredOrder) {
  // Kind 1: a u16 then a byte.
  auto a = round_trip<Step>(fx::obj::STANDARD, fx::hex("01 3412 56 00"));
  EXPECT_EQ(std::get<args::A>(a.args).f_08, 0x1234);
  EXPECT_EQ(std::get<args::A>(a.args).f_0a, 0x56);
  // Kind 8: the position first, its bytes after it.
  auto h = round_trip<Step>(fx::obj::STANDARD, fx::hex("08 0100 0200 03 04 0e 0f 10 00"));
  EXPECT_EQ(std::get<args::H>(h.args).pos.y, 2);
  EXPECT_EQ(std::get<args::H>(h.args).f_10, 0x10);
  // Kinds 2, 3 and 10: the bytes first, the position after them.
  auto b = round_trip<Step>(fx::obj::STANDARD, fx::hex("02 08 09 10 11 0100 0200 03 04 00"));
  EXPECT_EQ(std::get<args::B>(b.args).f_11, 0x11);
  EXPECT_EQ(std::get<args::B>(b.args).pos.x, 1);
  auto j = round_trip<Step>(fx::obj::STANDARD, fx::hex("0a 0c 0d 0e 16 0700 0800 09 0a 00"));
  EXPECT_EQ(std::get<args::J>(j.args).f_16, 0x16);
  EXPECT_EQ(std::get<args::J>(j.args).pos.sy, 0x0a);
  auto m = round_trip<Step>(fx::obj::STANDARD, fx::hex("0d 01 02 03 04 05 06 07 08 00"));
  EXPECT_EQ(std::get<args::M>(m.args).bits_d, 8);
  // Kind 6 holds a list of its own: here one step of kind 9.
  auto f = round_trip<Step>(fx::obj::STANDARD, fx::hex("06 18 1c 0100 0200 03 04 0100 09 0c 0d 77 99"));
  const auto& inner = std::get<args::F>(f.args);
  ASSERT_EQ(inner.steps.size(), 1u);
  EXPECT_EQ(inner.steps[0].kind, 9);
  EXPECT_EQ(inner.steps[0].sub_step, 0x77);
  EXPECT_EQ(f.sub_step, 0x99);
}

TEST(Routes, StepCountsBelowOneMeanNoSteps) {
  Layout g(fx::obj::SAVE4);
  // As signed 16-bit numbers these are -1, -3 and -32768. The reader takes the two count bytes,
  // stops at 56 + 2 = 58, and the writer stores 0, so the bytes don't survive and round_trip can't
  // be used.
  for (std::uint16_t count : {0xFFFF, 0xFFFD, 0x8000}) {
    LeBytes b;
    fx::obj::route_head(b, fx::obj::SAVE4).u16(count);
    formats::cur::Cur c(b.b, "save chunk 5", g);
    auto r = rd<Route>(c);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->steps.empty());
    EXPECT_EQ(c.position(), 58u);
    Bytes out = to_bytes(*r, g);
    EXPECT_EQ(Bytes(out.end() - 2, out.end()), fx::hex("0000"));
  }
}

// A route whose single step is a chain of `levels` kind-6 steps.
Bytes kind6_chain(std::size_t levels) {
  LeBytes b;
  fx::obj::route_head(b, fx::obj::SAVE4).u16(1);
  // A level takes 11 bytes: the kind, two bytes, a six-byte position and the u16 count, which is 1
  // except at the innermost level, where it is 0.
  for (std::size_t i = 0; i < levels; ++i) b.hex("06 00 00 0000 0000 00 00").u16(i + 1 < levels ? 1 : 0);
  // The sub-step bytes come after the lists, the innermost step's first, so they stand together at
  // the end of the chain.
  for (std::size_t i = 0; i < levels; ++i) b.u8(0);
  return b;
}

TEST(Routes, NestedStepListsStopAtSixtyFourLevels) {
  Layout g(fx::obj::SAVE4);
  auto r = round_trip<Route>(g, kind6_chain(64));
  EXPECT_EQ(std::get<args::F>(r.steps[0].args).steps.size(), 1u);
  // The 65th step's list would be read at depth 64; its count stands at
  // 58 + 64 * 11 + 9.
  EXPECT_EQ(read_error<Route>(g, kind6_chain(65)).display(),
            "invalid data: save chunk 5: objects nested too deeply at byte 771");
  // Nothing of the failed read carries over to the next.
  round_trip<Route>(g, kind6_chain(64));
}

TEST(Routes, RoutesInAHoodRoundTrip) {
  Layout g(fx::obj::SAVE8);
  LeBytes h;
  fx::obj::hood_base(h, fx::obj::SAVE8);
  // Drops the zero route count that hood_base wrote, so that a count of 2 and two routes can take
  // its place.
  h.b.resize(h.size() - 4);
  h.u32(2);
  fx::obj::route_head(h, fx::obj::SAVE8, 1).u16(2).hex("01 3412 56 00 06 18 1c 0100 0200 03 04 0100 05 01 02 03 00 99");
  fx::obj::route_head(h, fx::obj::SAVE8).u16(0);
  // These are the 17 bytes a hood adds to its base. weapon is among them and sits behind both
  // routes, so a wrong route length would change it.
  h.seq(10, 0x20).hex("2a 2b 2c 2e2d 302f");
  auto hood = round_trip<Hood>(g, h);
  ASSERT_EQ(hood.base.routes.size(), 2u);
  EXPECT_EQ(hood.base.routes[0].steps.size(), 2u);
  EXPECT_EQ(hood.weapon, 0x2c);
}

// ---- staff ------------------------------------------------------------------------

LeBytes& car(LeBytes& b, const L& l) {
  // A car has a kind byte between its tag and the shared vehicle bytes.
  b.u8(vehicle::RoadVehicle::CAR).u8(0x07);
  return fx::obj::vehicle(b, l);
}

LeBytes& accountant(LeBytes& b, const L& l, std::uint8_t index = 17) {
  // Leaves out the final presence word, which the caller must append: 0 for no vehicle, or another
  // value followed by the vehicle. With that word the record takes 94 + 64 + 1 + 4 + 1 + 4 + 4 =
  // 172 bytes in the four-gang save layout.
  fx::obj::hood_base(b, l).seq(64, 0).u8(index).u32(0x10c).u8(1).u32(0);
  return b;
}

// As with accountant, the caller appends the last four-byte word. The three zeros at the end here
// are empty list counts.
LeBytes& lawyer(LeBytes& b, const L& l) { return fx::obj::hood_base(b, l).u32(0x120).u32(0x124).u32(0).u32(0).u32(0); }

// A gangster with an empty garage and empty lists.
LeBytes& gangster(LeBytes& b, const L& l) {
  fx::obj::garage(b);
  return fx::obj::hood(b, l).u32(0x134).u32(0x138).u32(0x13c).u32(0).u32(0).u8(0xb0);
}

TEST(Staff, EmptyRecordsHaveTheirStatedSizes) {
  for (const auto& l : fx::obj::LAYOUTS) {
    SCOPED_TRACE(l.name());
    Layout g(l);
    LeBytes a, w, k;
    accountant(a, l).u32(0);
    lawyer(w, l).u32(0);
    gangster(k, l);
    if (l.gw == 4 && !l.scenario) {
      EXPECT_EQ(a.size(), 172u);
      EXPECT_EQ(w.size(), 118u);
      // The 132 bytes are the 111-byte hood, five four-byte words and the closing byte; the 9 are
      // the garage in front of them.
      EXPECT_EQ(k.size(), 132u + 9);
    }
    auto acc = round_trip<Type1A>(g, a, "accountant");
    EXPECT_EQ(acc.keeps_cut, 1);
    EXPECT_FALSE(acc.vehicle);
    auto law = round_trip<Type1B>(g, w, "lawyer");
    EXPECT_EQ(law.job_serial, 0x124u);
    // No jobs, no bribes, no routes: three zero counts after job_serial.
    EXPECT_EQ(Bytes(w.b.end() - 20, w.b.end() - 4), fx::hex("24010000 00000000 00000000 00000000"));
    auto gs = round_trip<Type1C>(g, k, "gangster");
    EXPECT_EQ(gs.garage.f_4, 0x44);
    EXPECT_EQ(gs.skimmed, 0x13cu);
    EXPECT_EQ(gs.squad_flags, 0xb0);
  }
}

TEST(Staff, AccountantRingAndCar) {
  Layout g(fx::obj::SAVE4);
  LeBytes a;
  accountant(a, fx::obj::SAVE4).u32(7);
  car(a, fx::obj::SAVE4);
  formats::cur::Cur c(a.b, "save chunk 5", g);
  auto acc = rd<Type1A>(c);
  ASSERT_TRUE(acc) << acc.error().display();
  EXPECT_EQ(c.position(), a.size());
  // Index 17 is slot 1: bytes 4 to 7 of the ring.
  EXPECT_EQ(acc->tax_cut(), 0x07060504u);
  // The argument goes back from the current index: 17 - 2 = 15, the last of the 16 four-byte
  // slots, which holds bytes 0x3c to 0x3f.
  EXPECT_EQ(acc->tax_cut(2), 0x3f3e3d3cu);
  ASSERT_TRUE(acc->vehicle);
  ASSERT_NE(acc->vehicle->car(), nullptr);
  EXPECT_EQ(acc->vehicle->car()->kind, 0x07);
  Bytes expect = a.b;
  // The presence word is the last part of the 172-byte record without a car, so it starts at 168.
  expect[172 - 4] = 1;  // presence word 7 is written as 1
  EXPECT_EQ(to_bytes(*acc, g), expect);
}

TEST(Staff, LawyerJobsAndBribes) {
  for (const auto& l : {fx::obj::SAVE4, fx::obj::SCEN8}) {
    SCOPED_TRACE(l.name());
    Layout g(l);
    LeBytes w;
    // One job follows the count: its number 0x50 and then a bare route head without a step count.
    fx::obj::hood_base(w, l).u32(0x120).u32(0x124).u32(1).u32(0x50);
    fx::obj::route_head(w, l);
    // Two pairs of payment and underpaid, (100, 1) and (250, 2). The two zeros after them are the
    // empty third list and the closing word.
    w.u32(2).u32(100).u32(1).u32(250).u32(2).u32(0).u32(0);
    auto law = round_trip<Type1B>(g, w);
    ASSERT_EQ(law.items.size(), 1u);
    EXPECT_EQ(law.items[0].job_number, 0x50u);
    ASSERT_EQ(law.pairs.size(), 2u);
    EXPECT_EQ(law.pairs[1].payment, 250u);
    EXPECT_EQ(law.pairs[1].underpaid, 2u);
  }
}

TEST(Staff, GangsterHoodCountLargerThanBytesLeft) {
  Layout g(fx::obj::SAVE4);
  LeBytes k;
  gangster(k, fx::obj::SAVE4);
  // The last nine bytes are two empty list counts and the closing byte, so the cut ends right
  // before the hood count. One hundred hoods can't fit in the 20 bytes put after it.
  k.b.resize(k.size() - 9);
  std::size_t at = k.size();
  k.u32(100).zeros(20);
  EXPECT_EQ(read_error<Type1C>(g, k).display(),
            "invalid data: save chunk 5: count 100 at byte " + std::to_string(at) + " is larger than the file");
  // A hood inside a gangster's list reads through the hood's own layout.
  k.b.resize(at);
  k.u32(1);
  fx::obj::hood(k, fx::obj::SAVE4).u32(0).u8(0xb0);
  EXPECT_EQ(round_trip<Type1C>(g, k).hoods.size(), 1u);
}

// ---- lieutenant ---------------------------------------------------------------------

LeBytes& slot(LeBytes& b, std::uint32_t presence = 0) {
  for (int h = 0; h < 24; ++h) {
    // An hour is a presence word, followed by a value only when that word isn't zero. An empty
    // slot takes 24 * 4 + 4 + 1 + 6 = 107 bytes, and hour 5 adds four when present.
    if (h == 5 && presence) {
      b.u32(presence).u32(0x55);
    } else {
      b.u32(0);
    }
  }
  return b.u32(0).u8(0x0c).hex("0100 0200 03 04");
}

// A lieutenant with the given stored slot count and slots, and empty lists.
LeBytes& lieutenant(LeBytes& b, const L& l, std::uint32_t count, std::size_t slots, std::uint32_t presence = 0) {
  // count is stored as given and slots says how many are really appended, so a test can store a
  // negative count with no slots behind it.
  gangster(b, l).u32(count).u32(0x244);
  for (std::size_t i = 0; i < slots; ++i) slot(b, presence);
  b.hex("78 79");
  for (std::uint32_t v = 1; v <= 9; ++v) b.u32(v);
  b.u32(2).u32(2).u32(1).u8(0xf0);  // grid
  b.u32(3).hex("aa bb cc");         // blob
  // Six empty lists: two of plans, two of hoods, one of gangsters and one of vehicles, as the test
  // with filled lists shows.
  for (int i = 0; i < 6; ++i) b.u32(0);
  return b.u32(0x17c).u32(0x180).u32(0x79be28);
}

TEST(Lieutenant, SlotCountAndSlots) {
  for (const auto& l : {fx::obj::SAVE4, fx::obj::SCEN8}) {
    SCOPED_TRACE(l.name());
    Layout g(l);
    LeBytes none0, minus1, two;
    lieutenant(none0, l, 0, 0);
    // Counts 0 and -1 both give an empty slots list. slots_none keeps them apart, so that each is
    // written back as it was read.
    lieutenant(minus1, l, 0xFFFFFFFF, 0);
    lieutenant(two, l, 2, 2);
    auto a = round_trip<Type1F>(g, none0);
    EXPECT_TRUE(a.slots.empty());
    EXPECT_FALSE(a.slots_none);
    EXPECT_EQ(a.week_hour, 0x244u);
    EXPECT_EQ(a.money_own, 9u);
    EXPECT_EQ(a.blob.v, fx::hex("aa bb cc"));
    EXPECT_EQ(a.g_79be28, 0x79be28u);
    auto b = round_trip<Type1F>(g, minus1);
    EXPECT_TRUE(b.slots_none);
    auto c = round_trip<Type1F>(g, two);
    ASSERT_EQ(c.slots.size(), 2u);
    EXPECT_EQ(c.slots[1].pos.x, 1);

    // Minus five reads as no slots and is written as minus one.
    LeBytes minus5;
    lieutenant(minus5, l, static_cast<std::uint32_t>(-5), 0);
    formats::cur::Cur cur(minus5.b, "save chunk 5", g);
    auto d = rd<Type1F>(cur);
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->slots_none);
    EXPECT_EQ(to_bytes(*d, g), minus1.b);
    // With slots, slots_none is ignored when writing.
    c.slots_none = true;
    EXPECT_EQ(to_bytes(c, g), two.b);
  }
}

TEST(Lieutenant, SlotsAndPlans) {
  LeBytes s;
  slot(s);
  EXPECT_EQ(s.size(), 107u);
  round_trip<Type1FSlot>(fx::obj::STANDARD, s);
  LeBytes s3;
  slot(s3, 3);
  formats::cur::Cur c(s3.b, "save chunk 5", fx::obj::STANDARD);
  auto v = rd<Type1FSlot>(c);
  ASSERT_TRUE(v);
  EXPECT_EQ(v->hours[5], 0x55u);
  EXPECT_FALSE(v->hours[4]);
  Bytes expect = s3.b;
  // Hours 0 to 4 are absent and take one word each, so the word of hour 5 starts at byte 20. The
  // stored 3 is written back as 1.
  expect[5 * 4] = 1;
  EXPECT_EQ(to_bytes(*v, fx::obj::STANDARD), expect);

  for (const auto& l : {fx::obj::SAVE4, fx::obj::SCEN4}) {
    Layout g(l);
    LeBytes p;
    fx::obj::route_head(p, l);
    // A plan is a route head without a step count, followed by six four-byte fields; plan_id is
    // the last.
    for (std::uint32_t x : {0x50, 0x54, 0x5c, 0x60, 0x64, 0x68}) p.u32(x);
    EXPECT_EQ(p.size(), (l.scenario ? 54u : 56u) + 24);
    EXPECT_EQ(round_trip<Plan>(g, p).plan_id, 0x68u);
  }
}

TEST(Lieutenant, HugeSlotCountFailsAtTheFirstMissingSlot) {
  Layout g(fx::obj::SAVE4);
  LeBytes b;
  // Unlike the route count, this count isn't refused up front. Reading goes on slot by slot and
  // fails as a short read at the first word of the second slot, hence the need of b.size() + 4.
  gangster(b, fx::obj::SAVE4).u32(0x7FFFFFFF).u32(0x244);
  slot(b);
  auto e = read_error<Type1F>(g, b);
  EXPECT_EQ(e.kind, Error::Kind::Short);
  EXPECT_EQ(e.need, b.size() + 4);
}

TEST(Lieutenant, ListsOfMenPlansAndVehicles) {
  Layout g(fx::obj::SAVE8);
  const auto& l = fx::obj::SAVE8;
  LeBytes b;
  gangster(b, l).u32(1).u32(0x244);
  slot(b, 1).hex("78 79");
  for (std::uint32_t v = 1; v <= 9; ++v) b.u32(v);
  // Three zero words make the empty grid and one the empty blob.
  b.u32(0).u32(0).u32(0).u32(0);  // empty grid and blob
  b.u32(1);
  fx::obj::route_head(b, l);
  // The 24 zero bytes complete the plan begun by the route head; the zero word after them is the
  // count of the second plan list.
  b.zeros(24).u32(0);
  b.u32(1);
  fx::obj::hood(b, l);
  b.u32(0);
  b.u32(1);
  gangster(b, l);
  // Two vehicles, each under its own tag. The truck's vehicle bytes follow its tag directly,
  // whereas car puts a kind byte in between.
  b.u32(2).u8(vehicle::RoadVehicle::TRUCK);
  fx::obj::vehicle(b, l);
  car(b, l);
  b.u32(0x17c).u32(0x180).u32(0x79be28);
  auto t = round_trip<Type1F>(g, b);
  EXPECT_EQ(t.plans_a.size(), 1u);
  EXPECT_EQ(t.hoods_a.size(), 1u);
  EXPECT_EQ(t.type1c.size(), 1u);
  ASSERT_EQ(t.vehicles.size(), 2u);
  EXPECT_EQ(t.vehicles[0].tag(), vehicle::RoadVehicle::TRUCK);
  EXPECT_EQ(t.vehicles[1].tag(), vehicle::RoadVehicle::CAR);
}

// ---- kinds 15, 16, 18, 19 and 20 ----------------------------------------------------

TEST(SmallKinds, JudgesAttorneysAndOthers) {
  for (const auto& l : fx::obj::LAYOUTS) {
    SCOPED_TRACE(l.name());
    Layout g(l);
    LeBytes civ;
    fx::obj::civilian(civ, l);
    std::size_t n = civ.size();

    LeBytes judge = civ;
    // The table holds four bytes per gang, with the candidate byte behind it: 16 + 1 = 17 or 32 +
    // 1 = 33.
    judge.seq(l.gw * 4, 0x70).u8(0x80);
    EXPECT_EQ(judge.size() - n, l.gw == 4 ? 17u : 33u);
    auto j = round_trip<Type15>(g, judge, "judge");
    EXPECT_EQ(j.bribes[0], 0x70);
    // The table in memory has 32 entries in either case. With four gangs 16 of them are stored, so
    // the last one stays zero; with eight it is 0x70 + 31 = 0x8f.
    EXPECT_EQ(j.bribes[31], l.gw == 8 ? 0x8f : 0);
    EXPECT_EQ(j.candidate, 0x80);

    LeBytes att = civ;
    // The attorney has the order reversed: the single byte comes first and the table after it.
    att.u8(0x70).seq(l.gw * 4, 0x74);
    auto a = round_trip<Type16>(g, att, "attorney");
    EXPECT_EQ(a.rank, 0x70);
    EXPECT_EQ(a.bribes[0], 0x74);

    LeBytes t18 = civ;
    t18.hex("0700 0800 09 0a").u32(4).u32(2).u32(1).u8(0xff).u32(0x88);
    auto p = round_trip<Type18>(g, t18, "kind 0x18");
    EXPECT_EQ(p.pos_70.y, 8);
    EXPECT_EQ(p.grid_78.w, 4u);
    EXPECT_EQ(p.f_88, 0x88u);

    auto t19 = round_trip<Type19>(g, civ, "kind 0x19");
    // This kind stores nothing beyond its civilian part.
    EXPECT_EQ(to_bytes(t19, g), to_bytes(t19.base, g));

    LeBytes mayor;
    // The garage stands before the civilian part here, so the first byte of the record belongs to
    // the garage.
    fx::obj::garage(mayor).bytes(civ).u32(0xb8);
    auto m = round_trip<Type20>(g, mayor, "mayor");
    EXPECT_EQ(mayor.b[0], 0x44);
    EXPECT_EQ(m.garage.f_4, 0x44);
    EXPECT_EQ(m.term_weeks, 0xb8u);
  }
}

TEST(SmallKinds, EightColumnTableWrittenWithFourLosesUpperHalf) {
  Type15 j;
  // The entries count from 1 to 32. Four gangs store the first 16 of them in a row, so 16 survives
  // at index 15 and index 16 reads as zero.
  for (std::size_t i = 0; i < 32; ++i) j.bribes[i] = static_cast<std::uint8_t>(i + 1);
  Layout g(fx::obj::SAVE4);
  Bytes four = to_bytes(j, g);
  auto back = round_trip<Type15>(g, four);
  EXPECT_EQ(back.bribes[15], 16);
  EXPECT_EQ(back.bribes[16], 0);
}

// ---- tagged gang persons --------------------------------------------------------------

TEST(TaggedHoods, EveryKindReadsBack) {
  for (const auto& l : {fx::obj::SAVE4, fx::obj::SCEN8}) {
    SCOPED_TRACE(l.name());
    Layout g(l);
    LeBytes b;
    // One count, then a tag byte before each record. The records differ in length, so a reader
    // that misjudges one of them would look for the next tag in the wrong place.
    b.u32(5).u8(0x1a);
    accountant(b, l).u32(0);
    b.u8(0x1b);
    lawyer(b, l).u32(0);
    b.u8(0x1c);
    gangster(b, l);
    b.u8(0x1d);
    fx::obj::hood(b, l);
    b.u8(0x1f);
    lieutenant(b, l, 0, 0);
    auto all = round_trip<AnyHoods>(g, b);
    ASSERT_EQ(all.v.size(), 5u);
    const std::uint8_t kinds[] = {0x1a, 0x1b, 0x1c, 0x1d, 0x1f};
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(all.v[i].kind(), kinds[i]);
  }
  EXPECT_TRUE(round_trip<AnyHoods>(fx::obj::STANDARD, fx::hex("00000000")).v.empty());
}

TEST(TaggedHoods, KindsOutsideTheListFail) {
  Layout g(fx::obj::SAVE4);
  // The 200 zero bytes make sure that the unknown tag is what fails and not a lack of bytes. The
  // tag stands at byte 4, after the count.
  EXPECT_EQ(read_error<AnyHoods>(g, LeBytes().u32(1).u8(0x1e).zeros(200)).display(),
            "invalid data: save chunk 5: unknown hood type 0x1e at byte 4");
  LeBytes gs;
  gs.u8(0x1c);
  gangster(gs, fx::obj::SAVE4);
  formats::cur::Cur c(gs.b, "save chunk 5", g);
  EXPECT_TRUE(AnyHood::rd_of(c, AnyHood::ALL));
  // A fresh cursor is needed because the successful read has moved the first one past the record.
  // The same bytes are refused here since MIXED doesn't allow tag 0x1c, which ALL does.
  formats::cur::Cur m(gs.b, "save chunk 5", g);
  auto e = AnyHood::rd_of(m, AnyHood::MIXED);
  ASSERT_FALSE(e);
  EXPECT_EQ(e.error().display(), "invalid data: save chunk 5: unknown hood type 0x1c at byte 0");
}

// ---- goal tree and paths -------------------------------------------------------------

LeBytes& node(LeBytes& b, std::uint32_t id, std::uint8_t children) {
  // A node head takes 24 bytes, and its last byte is the number of children. The children follow
  // directly, each with its own subtree.
  return b.u32(id).u32(0x18).u32(26).hex("44 46 40").seq(8, 15).u8(children);
}

LeBytes& tree_tail(LeBytes& b) { return b.fill(61, 1).u32(0x34c); }

TEST(GangTree, SizesAndPresenceWord) {
  LeBytes empty;
  // No root: four bytes of presence word and a tail of 61 + 4 bytes give 69. One childless node
  // raises that to 93.
  tree_tail(empty.u32(0));
  EXPECT_EQ(empty.size(), 69u);
  auto t = round_trip<GangTree>(fx::obj::STANDARD, empty);
  EXPECT_FALSE(t.root);
  EXPECT_EQ(t.next_number, 0x34cu);

  LeBytes root;
  node(root.u32(5), 1, 0);
  tree_tail(root);
  EXPECT_EQ(root.size(), 93u);
  formats::cur::Cur c(root.b, "save chunk 7", fx::obj::STANDARD);
  auto r = rd<GangTree>(c);
  ASSERT_TRUE(r);
  ASSERT_TRUE(r->root);
  EXPECT_EQ(r->root->head.kind_word, 26u);
  EXPECT_EQ(r->root->head.params[0], 15);
  Bytes expect = root.b;
  expect[0] = 1;
  EXPECT_EQ(to_bytes(*r, fx::obj::STANDARD), expect);
}

TEST(GangTree, ChildrenAreStoredDepthFirst) {
  LeBytes b;
  b.u32(1);
  // The tree is 1 with children 2 and 4, and 3 is a child of 2. Node 4 comes last because the
  // whole subtree of 2 is stored before it.
  node(b, 1, 2);
  node(b, 2, 1);
  node(b, 3, 0);
  node(b, 4, 0);
  tree_tail(b);
  auto t = round_trip<GangTree>(fx::obj::STANDARD, b);
  ASSERT_EQ(t.root->children.size(), 2u);
  EXPECT_EQ(t.root->children[0].head.number, 2u);
  EXPECT_EQ(t.root->children[0].children[0].head.number, 3u);
  EXPECT_EQ(t.root->children[1].head.number, 4u);
}

Bytes node_chain(std::size_t n) {
  LeBytes b;
  b.u32(1);
  // Each node but the last has exactly one child, so n nodes make a tree n levels deep.
  for (std::size_t i = 0; i < n; ++i) node(b, static_cast<std::uint32_t>(i), i + 1 < n ? 1 : 0);
  tree_tail(b);
  return b;
}

TEST(GangTree, SixtyFourLevelsReadBack) {
  round_trip<GangTree>(fx::obj::STANDARD, node_chain(64));
  // The 65th node fails when its (absent) children are to be read.
  EXPECT_EQ(read_error<GangTree>(fx::obj::STANDARD, node_chain(65)).display(),
            "invalid data: save chunk 5: objects nested too deeply at byte " + std::to_string(4 + 65 * 24));
  round_trip<GangTree>(fx::obj::STANDARD, node_chain(64));
}

TEST(GangTree, ChildCountBeyondTheBytesFailsShort) {
  LeBytes b;
  b.u32(1);
  // The node claims 200 children but one follows. The child count isn't held against the bytes
  // left, so the read runs on and ends short at the first word of the second child, which the tail
  // can't fill.
  node(b, 1, 200);
  node(b, 2, 0);
  auto e = read_error<GangTree>(fx::obj::STANDARD, b);
  EXPECT_EQ(e, Error::short_read(b.size() + 4, b.size(), "save chunk 5"));
}

TEST(GangTree, Paths) {
  LeBytes p;
  p.u32(0x4c).u32(0x50).u8(0x54).u32(0x08).u8(0x55).u32(0);
  EXPECT_EQ(p.size(), 18u);
  EXPECT_EQ(round_trip<GangPath>(fx::obj::STANDARD, p).state, 0x55);
  LeBytes q;
  // A path has an 18-byte head and six bytes per point, so the second point starts with 0500, read
  // as x = 5.
  q.u32(0x4c).u32(0x50).u8(0x54).u32(0x08).u8(0x55).u32(2).hex("0100 0200 03 04 0500 0600 07 08");
  EXPECT_EQ(round_trip<GangPath>(fx::obj::STANDARD, q).points[1].x, 5);
  LeBytes bad;
  // The count of 18 is one more than the 17 bytes after it. It stands at byte 14, behind 4 + 4 + 1
  // + 4 + 1 bytes.
  bad.u32(0x4c).u32(0x50).u8(0x54).u32(0x08).u8(0x55).u32(18).zeros(17);
  EXPECT_EQ(read_error<GangPath>(fx::obj::STANDARD, bad).display(),
            "invalid data: save chunk 5: count 18 at byte 14 is larger than the file");
}

}  // namespace

namespace {

TEST(PersonDebug, TextNamesRecordsAndVariants) {
  using namespace formats::save::objects;
  using namespace formats::save::objects::person;
  // A kind 6 step holding a kind 9 step shows how nested lists and variants are printed. sub_step
  // appears in the text as f_4, so the printed names aren't always those of the members.
  Step s{6, args::F{1, 2, {}, {Step{9, args::I{3, 4}, 0}}}, 5};
  EXPECT_EQ(debug(s),
            "Step { kind: 6, args: F { bits_18: 1, f_1c: 2, pos: Pos { x: 0, y: 0, f_4: 0, f_5: 0 }, steps: [Step { "
            "kind: 9, args: I { f_0c: 3, f_0d: 4 }, f_4: 0 }] }, f_4: 5 }");
  Type1A a;
  a.vehicle = vehicle::RoadVehicle(vehicle::Car{});
  std::string t = debug(AnyHood(a));
  // rfind with position 0 can match at the start alone, so this tests that the text begins with
  // the variant name, followed by the record's name and its base.
  EXPECT_EQ(t.rfind("T1A(Type1A { base: HoodBase {", 0), 0u) << t;
  EXPECT_NE(t.find("vehicle: Some(Car(Car { kind: 0, base: Vehicle {"), std::string::npos) << t;
  EXPECT_NE(debug(Type1F{}).find("slots_none: false"), std::string::npos);
}

}  // namespace
