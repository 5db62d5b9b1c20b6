/*
 * Builds vehicle records as bytes, reads them and checks that writing gives the same bytes, in
 * layouts with one-byte and two-byte tile positions. The common vehicle record is made once by a
 * fixture or by full_vehicle and then wrapped as car, tram, train, garage or tagged road vehicle.
 * Presence flags are the exception to byte equality: a nonzero flag other than 1 is read as
 * present but written as 1, so those tests patch the expected bytes first. Damaged input is
 * checked by its error.
 */
#include "formats/save/objects/vehicle.hpp"

#include <gtest/gtest.h>

#include "fixtures.hpp"

namespace {

using namespace formats::save::objects;
using namespace formats::save::objects::vehicle;
using formats::Error;
using fx::LeBytes;
using fx::Bytes;
using fx::obj::Layout;
using fx::obj::read_error;
using fx::obj::round_trip;

TEST(Waypoints, KindDecidesTheTail) {
  struct Case {
    std::uint8_t kind;
    std::size_t size;
  };
  for (auto k : {Case{0, 15}, Case{1, 15}, Case{2, 15}, Case{3, 13}, Case{255, 13}}) {
    SCOPED_TRACE(static_cast<int>(k.kind));
    // The head is 13 bytes long with the kind at byte 6. Kinds 0 to 2 get two more bytes of tail,
    // the others none.
    Bytes b = LeBytes().hex("0100 0200 03 04").u8(k.kind).hex("0a 0b").u32(0x0c).fill(k.size - 13, 0xee);
    auto w = round_trip<Waypoint>(fx::obj::STANDARD, b);
    EXPECT_EQ(w.head.kind, k.kind);
    EXPECT_EQ(w.head.f_0c, 0x0cu);
    EXPECT_EQ(w.f_08.has_value(), k.kind <= 2);
  }
  // A kind-3 waypoint ends after f_0c: the next one begins there.
  Bytes two = LeBytes().u32(2).hex("0100 0200 03 04 03 0a 0b 0c000000").hex("0100 0200 03 04 02 0a 0b 0c000000 8899");
  auto list = round_trip<std::vector<Waypoint>>(fx::obj::STANDARD, two);
  ASSERT_EQ(list.size(), 2u);
  // Reading a tail for the first waypoint would shift this one by two bytes, and its last byte
  // would no longer be 0x99.
  EXPECT_EQ((*list[1].f_08)[1], 0x99);
  // Kind 1 with its two tail bytes missing.
  Bytes cut = fx::hex("0100 0200 03 04 01 0a 0b 0c000000 88");
  EXPECT_EQ(read_error<Waypoint>(fx::obj::STANDARD, cut), Error::short_read(15, 14, "save chunk 5"));
}

TEST(DrivePlans, OnlyKindTwoCarriesData) {
  auto p = round_trip<DrivePlan>(fx::obj::STANDARD, fx::hex("02 0100 0200 03 04 aa bb"));
  ASSERT_TRUE(p.data);
  EXPECT_EQ(p.data->first.y, 2);
  EXPECT_EQ(p.data->second[1], 0xbb);
  // For these kinds the record is the kind byte alone.
  for (std::uint8_t k : {0, 1, 3, 255}) {
    Bytes b{k};
    EXPECT_FALSE(round_trip<DrivePlan>(fx::obj::STANDARD, b).data);
  }
}

TEST(Vehicles, EmptyVehicleInBothPositionWidths) {
  for (const auto& l : {fx::obj::SAVE4, fx::obj::WIDE8, fx::obj::SCEN4}) {
    SCOPED_TRACE(l.name());
    Layout g(l);
    LeBytes b;
    fx::obj::vehicle(b, l);
    // Each of the twelve tiles has an x and a y that grow from one byte to two, which makes the 24
    // bytes of difference.
    EXPECT_EQ(b.size(), l.wide ? 155u : 131u);
    auto v = round_trip<Vehicle>(g, b);
    EXPECT_EQ(v.base.kind, 0x0d);
    EXPECT_EQ(v.motion[8], 0x50);
    EXPECT_EQ(v.script_action, 0x5c);
    EXPECT_EQ(v.course[7], 0x64000007u);
    EXPECT_EQ(v.tiles[11].y.v, 12);
    EXPECT_EQ(v.junction, 0x128u);
    EXPECT_TRUE(v.list_a.empty());
    EXPECT_EQ(v.pos.x, 1);
    EXPECT_FALSE(v.drive_plan);
    EXPECT_EQ(v.depth, 0x44);
    EXPECT_EQ(v.bits_158, 0x58);
  }
}

// A vehicle with two list bytes each, a drive plan behind flag 7 and a waypoint.
Bytes full_vehicle() {
  LeBytes b;
  fx::obj::entity(b, 0x0c).seq(9, 0x48).hex("b0 5800 5a00 5c00 5e b1").zeros(32);
  for (int i = 0; i < 12; ++i) b.hex(i == 3 ? "ff 07 aa bb" : "01 02 aa bb");
  // One count byte serves both lists: after the 2 come a1 a2 for list_a, then b1 b2 for list_b.
  b.u32(0x128).u8(2).hex("a1 a2 b1 b2").u8(0x24).hex("0100 0200 03 04");
  b.u8(7).hex("02 0900 0a00 0b 0c dd ee");
  b.hex("40 44").u32(1).hex("0100 0200 03 04 05 0a 0b 0c000000").u8(0x58);
  return b;
}

TEST(Vehicles, ListsDrivePlanAndWaypoints) {
  Layout g(fx::obj::SAVE4);
  Bytes b = full_vehicle();
  formats::cur::Cur c(b, "save chunk 14", g);
  auto v = rd<Vehicle>(c);
  ASSERT_TRUE(v) << v.error().display();
  EXPECT_EQ(c.position(), b.size());
  EXPECT_EQ(v->list_a, fx::hex("a1 a2"));
  EXPECT_EQ(v->list_b, fx::hex("b1 b2"));
  ASSERT_TRUE(v->drive_plan);
  EXPECT_EQ(v->drive_plan->data->first.x, 9);
  ASSERT_EQ(v->waypoints.size(), 1u);
  EXPECT_EQ(v->waypoints[0].head.kind, 5);
  // A tile byte of 255 means no tile.
  EXPECT_TRUE(v->tiles[3].x.is_none());
  EXPECT_EQ(v->tiles[3].y.v, 7);
  Bytes expect = b;
  // 63 bytes come before the tiles, twelve narrow tiles take 48, and 16 more lead up to the drive
  // plan's flag at byte 127.
  std::size_t flag = 13 + 9 + 1 + 6 + 2 + 32 + 48 + 4 + 1 + 4 + 1 + 6;
  ASSERT_EQ(expect[flag], 7);
  expect[flag] = 1;
  EXPECT_EQ(to_bytes(*v, g), expect);

  // Written wide, a tile without a tile is FF FF.
  Layout w(fx::obj::WIDE8);
  Bytes wide = to_bytes(*v, w);
  // A wide tile takes six bytes instead of four, so tile 3 starts at 63 + 18 = 81.
  std::size_t tile3 = 13 + 9 + 1 + 6 + 2 + 32 + 3 * 6;
  EXPECT_EQ(Bytes(wide.begin() + tile3, wide.begin() + tile3 + 4), fx::hex("ffff 0700"));
  // The record read from narrow bytes equals the one read from wide bytes, so the position width
  // leaves no trace in it.
  EXPECT_EQ(round_trip<Vehicle>(w, wide), *v);
}

TEST(Vehicles, WaypointCountLargerThanTheBytesLeft) {
  Layout g(fx::obj::SAVE4);
  LeBytes b;
  fx::obj::vehicle(b, fx::obj::SAVE4);
  // Drops the empty waypoint count and the closing byte, leaving 126 bytes. The new count then
  // sits at byte 126, and the 50 bytes after it could hold three waypoints at most.
  b.b.erase(b.b.end() - 5, b.b.end());
  b.u32(1000).zeros(50);
  EXPECT_EQ(read_error<Vehicle>(g, b).display(),
            "invalid data: save chunk 5: count 1000 at byte 126 is larger than the file");
}

TEST(Vehicles, KindsAroundTheCommonRecord) {
  for (const auto& l : {fx::obj::SAVE4, fx::obj::WIDE8}) {
    SCOPED_TRACE(l.name());
    Layout g(l);
    LeBytes v;
    fx::obj::vehicle(v, l);

    LeBytes car;
    car.u8(0x07).bytes(v);
    EXPECT_EQ(round_trip<Car>(g, car, "car").kind, 0x07);
    LeBytes tram = v;
    tram.u8(0x84);
    EXPECT_EQ(round_trip<Tram>(g, tram, "tram").line, 0x84);
    round_trip<Truck>(g, v, "truck");
    round_trip<Vehicle0B>(g, v, "vehicle 0B");

    LeBytes train = v;
    train.u32(0x164).u32(0x168).u32(0x16c).u16(0x170).u16(0x172).hex("74 75 76").u32(0x178).u32(0x17c).u8(0x90);
    for (int i = 0; i < 4; ++i) train.bytes(v);
    auto t = round_trip<Train>(g, train, "train");
    EXPECT_EQ(t.brake_timer, 0x76);
    EXPECT_EQ(t.carriage_count, 0x90);
    // Four carriages are read although the count byte says 0x90, so that field does not set the
    // length of the list.
    EXPECT_EQ(t.carriages.size(), 4u);
    // The record ends after the fourth carriage.
    LeBytes cut = train;
    cut.b.pop_back();
    EXPECT_EQ(read_error<Train>(g, cut).kind, Error::Kind::Short);

    LeBytes garage;
    fx::obj::garage(garage);
    EXPECT_EQ(garage.size(), 9u);
    round_trip<Garage>(g, garage, "empty garage");
    LeBytes full;
    // A byte, then the cars and the trucks, each list behind its own four-byte count.
    full.u8(0x44).u32(1).bytes(car).u32(2).bytes(v).bytes(v);
    auto gr = round_trip<Garage>(g, full, "garage");
    EXPECT_EQ(gr.cars.size(), 1u);
    EXPECT_EQ(gr.trucks.size(), 2u);
  }
}

TEST(RoadVehicles, TagsAndPresenceWord) {
  Layout g(fx::obj::SAVE4);
  LeBytes v;
  fx::obj::vehicle(v, fx::obj::SAVE4);
  LeBytes truck, car;
  truck.u8(0x0c).bytes(v);
  car.u8(0x0d).u8(0x07).bytes(v);
  EXPECT_NE(round_trip<RoadVehicle>(g, truck).truck(), nullptr);
  auto c = round_trip<RoadVehicle>(g, car);
  ASSERT_NE(c.car(), nullptr);
  EXPECT_EQ(c.car()->kind, 0x07);

  LeBytes bad;
  bad.zeros(3).u8(0x0e).bytes(v);
  formats::cur::Cur cur(bad.b, "save chunk 14", g);
  // Starting at byte 3 shows that the error gives the tag's position in the whole buffer, not in
  // the record.
  cur.set_position(3);
  auto e = rd<RoadVehicle>(cur);
  ASSERT_FALSE(e);
  EXPECT_EQ(e.error().display(), "invalid data: save chunk 14: unknown vehicle type 0xe at byte 3");

  LeBytes opt;
  opt.u32(5).bytes(car);
  formats::cur::Cur oc(opt.b, "save chunk 5", g);
  auto o = rd<std::optional<RoadVehicle>>(oc);
  ASSERT_TRUE(o && *o);
  Bytes expect = opt.b;
  // The presence word 5 is little-endian, so changing its first byte is enough to make it 1.
  expect[0] = 1;
  EXPECT_EQ(to_bytes(*o, g), expect);
  EXPECT_EQ(to_bytes(std::optional<RoadVehicle>{}, g), fx::hex("00000000"));
}

}  // namespace
