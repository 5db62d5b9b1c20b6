/*
 * Runs the weekly pass over vehicles and the placing of pool cars on a small street city, and
 * checks the records, tile marks and random draws they leave. The calls for one vehicle work on a
 * world and a separate map, so the fixture holds both and tile marks are read from that map; the
 * calls for a whole week take the world alone and leave their results there. Many checks compare
 * the generator before and after, because the number and order of draws is part of the result.
 * Retiring, route cutting, motion vectors and trace output are checked at the end.
 */
#include "sim/vehicles/vehicle_week.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "sim/support/city_fx.hpp"
#include "sim/vehicles/vehicle_retire.hpp"
#include "sim/world/world.hpp"
#include "sim/world/world_fx.hpp"

namespace {

namespace vw = sim::vehicles::vehicle_week;
namespace rec = formats::save::objects::vehicle;
using sim::world::Pos;
using sim::world::World;
using sim::world::object::Class;
using sim::world::object::Link;
using sim::world::object::ObjId;
using sim::world::object::To;
using world_fx::obj;

// The draws made between two generator states.
std::vector<std::uint32_t> draws(sim::core::rng::GameRng from, const sim::core::rng::GameRng& to) {
  // The start state is a copy, so replaying it leaves the caller's generator alone. Equal states
  // give an empty list, and the cap of 1000 ends the loop if the second state is not reached.
  std::vector<std::uint32_t> out;
  while (from.state != to.state && out.size() < 1000) out.push_back(from.next());
  return out;
}

// The object must hold a vehicle: the pointer is followed without a check. The reference leads
// into the world, so writes through it change the record under test.
rec::Vehicle& vehicle(World& w, ObjId id) { return *w.obj_mut(id).data.vehicle(); }

// A 4 by 4 block city of streets with a car (0, kind 0) and a truck (1)
// standing on street tiles; kind entry 0 has 8 facings and speed 5, entry 3
// (trucks) 4 facings and speed 2.
struct Fx {
  World w;
  // The map handed to the calls for one vehicle. A test that changes a street kind or a mark for
  // them must do it here, through tile(), since this is a member apart from the world.
  sim::world::map::Map week;

  Fx() : w(city_fx::city_of(4, 4)) {
    auto car = obj(Class::Car, 50);
    auto& c = *car.data.vehicle();
    c.base.pos = {3, 4, 40, 50};
    c.pos = {3, 4, 40, 50};
    c.base.sprite = 2;
    // Lists, f_24 and motion start with values other than the reset ones, so a reset that is left
    // out shows up in the checks.
    c.list_a = {1, 2, 3};
    c.list_b = {4, 5, 6};
    c.f_24 = 9;
    c.motion = {1, 1, 3, 7, 0, 0, 7, 9, 1};
    c.junction = static_cast<std::uint32_t>(-1);
    auto truck = obj(Class::Truck, 51);
    truck.data.vehicle()->base.pos = {8, 4, 48, 48};
    truck.data.vehicle()->pos = {8, 4, 48, 48};
    truck.data.vehicle()->junction = static_cast<std::uint32_t>(-1);
    w.objects = sim::world::object_store::ObjectStore({car, truck});
    w.lists.rows[13] = {1};
    w.lists.rows[14] = {0};
    // Entries are 11 bytes apart: entry 3 starts at 33, so its facings are at 33 and its speed at
    // 33 + 4 = 37.
    w.chunk_values.chunk14_head[0] = 8;
    w.chunk_values.chunk14_head[4] = 5;
    w.chunk_values.chunk14_head[7] = 0;
    w.chunk_values.chunk14_head[33] = 4;
    w.chunk_values.chunk14_head[37] = 2;
    // The tile lists and marks are built from the objects, so the store must be filled first; the
    // map is taken last, after the sync.
    w.build_tile_people();
    w.sync_all_tiles();
    w.rng.state = 1234;
    week = w.place_map();
  }
  // Four blocks of five tiles make a row of 20, so (3, 4) is index 3 + 4 * 20 = 83. The
  // coordinates are not checked.
  sim::world::map::Tile& tile(std::int32_t x, std::int32_t y) { return week.tiles[x + y * 20]; }
};

TEST(VehicleWeek, SeatsTheCarOnTheLaneOfItsStreetKind) {
  struct Case {
    std::uint8_t street_kind;
    std::uint8_t facing, opposite;
    std::int8_t sx, sy;
  };
  // With 8 facings the opposite is four steps on, modulo 8: 6 gives 2 and 3 gives 7. Kind 5 has no
  // lane, so the car keeps the facing 3 it had in its motion bytes.
  const std::vector<Case> cases = {{0, 4, 0, 52, 48}, {1, 0, 4, 44, 48}, {2, 6, 2, 48, 52}, {3, 2, 6, 48, 44},
                                   {10, 6, 2, 48, 52}, {5, 3, 7, -1, -1}};  // no lane: the spot's offsets
  for (const Case& c : cases) {
    Fx fx;
    fx.tile(3, 4).street_kind = c.street_kind;
    // Bits 5 and 6 are set beforehand to show that seating the car clears them: under the mask
    // 0xE0 just 0x80 may remain.
    fx.tile(3, 4).flags2c = 0x60;
    fx.w.obj_mut(0).links = {Link{"+0x134", {}, To{1}}, Link{"+0x138", {}, To{1}}};
    vw::vehicle_week(fx.w, fx.week, 0);
    const rec::Vehicle& v = *fx.w.obj(0).data.vehicle();
    EXPECT_EQ(v.motion[2], c.facing) << int(c.street_kind);
    EXPECT_EQ(v.base.heading, c.facing);
    EXPECT_EQ(v.base.back_heading, c.opposite);
    EXPECT_EQ(v.base.pos.x, 3);
    EXPECT_EQ(v.base.pos.sx, c.sx < 0 ? v.pos.sx : static_cast<std::uint8_t>(c.sx));
    EXPECT_EQ(v.base.pos.sy, c.sy < 0 ? v.pos.sy : static_cast<std::uint8_t>(c.sy));
    EXPECT_EQ(fx.tile(3, 4).flags2c & 0xE0, 0x80u);  // a vehicle stands here
    // Bytes 0, 1 and 8 take the speed 5 of kind entry 0 and byte 2 the facing; the old values in
    // the others are cleared.
    EXPECT_EQ(v.motion, (std::array<std::uint8_t, 9>{5, 5, c.facing, 0, 0, 0, 0, 0, 5}));
    EXPECT_EQ(v.f_24, 0);
    EXPECT_EQ(v.list_a, (std::vector<std::uint8_t>{255, 255, 255}));  // no part table: the length stays
    EXPECT_EQ(v.list_b, (std::vector<std::uint8_t>{0, 0, 0}));
    EXPECT_EQ(v.junction, static_cast<std::uint32_t>(-1));
    EXPECT_EQ(v.bits_140, 0);
    EXPECT_EQ(v.depth, 12);
    EXPECT_TRUE(v.waypoints.empty());
    for (const Link& l : fx.w.obj(0).links)
      if (l.field == "+0x134" || l.field == "+0x138") { EXPECT_TRUE(l.target.is_null()); }
    EXPECT_EQ(fx.w.tile_people.listed_at.at(0), (sim::world::tile_people::Tile{3, 4}));
  }
}

TEST(VehicleWeek, PartListsTakeTheirLengthFromThePartTable) {
  Fx fx;
  fx.w.assets.emplace();
  // The table is indexed by sprite: the car's sprite 2 finds the length 2, so the lists of three
  // shrink to two.
  fx.w.assets->vehicle_parts = std::vector<std::uint8_t>{9, 9, 2};
  vw::vehicle_week(fx.w, fx.week, 0);
  EXPECT_EQ(fx.w.obj(0).data.vehicle()->list_a, (std::vector<std::uint8_t>{255, 255}));
  EXPECT_EQ(fx.w.obj(0).data.vehicle()->list_b, (std::vector<std::uint8_t>{0, 0}));
  fx.w.obj_mut(0).data.vehicle()->base.sprite = 7;  // beyond the table
  vw::vehicle_week(fx.w, fx.week, 0);
  // Sprite 7 has no entry in a table of three, so the lists keep the length of 2 from the run
  // before.
  EXPECT_EQ(fx.w.obj(0).data.vehicle()->list_a.size(), 2u);
}

TEST(VehicleWeek, AVehicleOffTheStreetKeepsItsPlaceButStillDraws) {
  Fx fx;
  auto& v = vehicle(fx.w, 0);
  // Only the vehicle's own position leaves the map; the base position stays at (3, 4), and both
  // must come through unchanged.
  v.pos = {-1, 4, 48, 48};
  v.flags = 0xFF;
  v.state_bits = 0x02 | 0x01;
  v.bits_158 = 0xE0;
  const rec::Vehicle before = v;
  const auto rng = fx.w.rng;
  vw::vehicle_week(fx.w, fx.week, 0);
  const rec::Vehicle& after = *fx.w.obj(0).data.vehicle();
  EXPECT_EQ(after.pos, before.pos);
  EXPECT_EQ(after.base.pos, before.base.pos);
  EXPECT_EQ(after.f_24, before.f_24);
  EXPECT_EQ(after.list_a, before.list_a);
  EXPECT_EQ(after.list_b, before.list_b);
  EXPECT_EQ(after.flags & 0xC0, 0x80);  // bit 6 cleared, the tramway flag kept
  EXPECT_EQ(after.state_bits & 0x02, 0);     // no go-to plan is run off the street
  EXPECT_EQ(after.bits_158 & 0xE0, 0);
  EXPECT_EQ(after.base.heading, 3);  // facing 3 of 8
  EXPECT_FALSE(draws(rng, fx.w.rng).empty());
}

TEST(VehicleWeek, ACarOfKindSevenHasNoFacings) {
  Fx fx;
  fx.w.obj_mut(0).data.get_if<rec::Car>()->kind = 7;
  vehicle(fx.w, 0).bits_158 = 0x20;  // the speed bonus
  vw::vehicle_week(fx.w, fx.week, 0);
  const rec::Vehicle& v = *fx.w.obj(0).data.vehicle();
  // On street kind 0 the facing is half the number of facings: 8 gives 4, a truck's 4 gives 2, and
  // 0 gives 0.
  EXPECT_EQ(v.motion[2], 0);  // street kind 0 with U = 0
  EXPECT_EQ(v.base.heading, v.motion[2]);
  EXPECT_EQ(v.base.back_heading, v.motion[2]);
  EXPECT_EQ(v.motion[0], 1);
  EXPECT_EQ(v.motion[1], 1);
  EXPECT_EQ(v.motion[8], 1);
  EXPECT_EQ(v.bits_158 & 0xE0, 0);
}

TEST(VehicleWeek, TheHaltingDrawIsTheLastAndThePlanFlagKeepsItClear) {
  int halted = 0;
  for (std::uint32_t seed = 0; seed < 60; ++seed)
    for (bool plan : {false, true}) {
      Fx fx;
      fx.w.rng.state = seed;
      vehicle(fx.w, 0).flags = plan ? 0x20 : 0;
      const auto rng = fx.w.rng;
      vw::vehicle_week(fx.w, fx.week, 0);
      const auto d = draws(rng, fx.w.rng);
      // Stops the test here on another count, so that back() below has a draw to read and that
      // draw is the halting one.
      ASSERT_EQ(d.size(), 4u);  // two for the lane, one for the slots, its own
      // One draw in seven halts the car. With the plan flag the draw is still made, so the
      // generator moves on equally in both runs.
      const bool want = !plan && d.back() % 7 == 0;
      EXPECT_EQ(fx.w.obj(0).data.vehicle()->state_bits & 1, want ? 1 : 0) << seed;
      EXPECT_EQ(fx.w.obj(0).data.vehicle()->flags & 0x20, plan ? 0x20 : 0);
      halted += want;
    }
  // Without at least one halted car the loop would have compared nothing but clear bits.
  EXPECT_GT(halted, 0);
}

// A pending go-to plan (`state_bits` bit 1) toward (6, 4): the car stops by it on
// the stop goal the plan makes, the stop is marked, the target and the
// pending bit go. On a street the plan cannot start from (kind 5) nothing
// is planned: the car keeps its place and its target.
TEST(VehicleWeek, AGoToPlanIsCarriedOut) {
  for (bool special : {false, true}) {
    Fx fx;
    if (special) fx.tile(3, 4).street_kind = 5;
    vehicle(fx.w, 0).state_bits = 0x02;
    fx.w.car_targets[0] = Pos::at(6, 4, 48, 48);
    vw::vehicle_week(fx.w, fx.week, 0);
    const rec::Vehicle& v = *fx.w.obj(0).data.vehicle();
    // Bit 0 is masked out because the halting draw may set it; the pending bit 1 must be gone in
    // both runs.
    EXPECT_EQ(v.state_bits & 0xFE, 0) << special;  // the pending bit cleared
    EXPECT_EQ(v.flags & 0x21, 0);
    if (special) {
      EXPECT_TRUE(v.waypoints.empty());
      EXPECT_EQ(v.pos.x, 3);
      EXPECT_TRUE(fx.w.car_targets.contains(0));
      EXPECT_FALSE(v.drive_plan);
    } else {
      ASSERT_EQ(v.waypoints.size(), 1u);
      EXPECT_EQ(v.waypoints[0].head.kind, 2);
      EXPECT_EQ(v.waypoints[0].f_08, (std::array<std::uint8_t, 2>{1, 1}));
      // The stop: the lane spot the plan found beside (6, 4), marked.
      EXPECT_EQ(v.pos, (formats::save::objects::Pos{6, 5, 72, 24}));
      EXPECT_EQ(fx.tile(6, 5).flags2c & 0x60, 0x40u);
      EXPECT_FALSE(fx.w.car_targets.contains(0));
      ASSERT_TRUE(v.drive_plan);
      EXPECT_EQ(v.drive_plan->kind, 0);
      EXPECT_FALSE(v.drive_plan->data);
    }
  }
}

TEST(FreeVehiclesWeek, TrucksThenCarsAndTheChangesAsMarks) {
  Fx fx;
  fx.w.lists.rows[14] = {0, 5, 1};  // 5 is no object
  const auto rng = fx.w.rng;
  const auto counts = vw::free_vehicles_week(fx.w);
  // Three visits are counted: the truck from row 13, then the car and the truck again from row 14.
  // At four draws a visit that makes the 12 draws below.
  EXPECT_EQ(counts, (vw::WeekCounts{3, 2}));  // the truck twice
  EXPECT_EQ(draws(rng, fx.w.rng).size(), 12u);
  // The truck was visited twice but leaves one mark, so there are two marks for three visits.
  EXPECT_EQ(fx.w.vehicle_places, (std::vector<sim::world::TileMark>{{0, 0x80, 3, 4}, {0, 0x80, 8, 4}}));
  // A truck uses entry 3: four facings.
  EXPECT_EQ(fx.w.obj(1).data.vehicle()->motion[2], 2);
  EXPECT_EQ(fx.w.obj(1).data.vehicle()->motion[0], 2);
}

TEST(FreeVehiclesWeek, APassThatChangesNoTileRecordsNoMark) {
  Fx fx;
  vehicle(fx.w, 0).pos = {-1, -1, 48, 48};
  vehicle(fx.w, 1).pos = {-1, -1, 48, 48};
  // The dead truck is passed over, so one vehicle is counted.
  fx.w.dead.insert(1);
  EXPECT_EQ(vw::free_vehicles_week(fx.w), (vw::WeekCounts{1, 0}));
  EXPECT_TRUE(fx.w.vehicle_places.empty());
}

// ---- pool cars -----------------------------------------------------------------

TEST(PoolCars, MotionVectorOfAFacing) {
  struct Case {
    std::uint8_t facing, shift;
    vw::Motion m;
  };
  // A full turn is 256 and 65536 stands for 1.0. Facing 1 is 1.40625 degrees, whose tangent times
  // 65536 is 1608 when cut to a whole number; the diagonals 32 and 224 have both parts at 65536.
  const std::vector<Case> cases = {
      {0, 0, {0, 65536, 0, -1, 0, 4}},      {32, 0, {65536, 65536, 1, -1, -1, 3}},
      {1, 0, {1608, 65536, 1, -1, 1, 4}},   {64, 0, {65536, 0, 1, 0, 0, 4}},
      {128, 0, {0, 65536, 0, 1, 0, 4}},     {192, 0, {65536, 0, -1, 0, 0, 4}},
      {2, 6, {0, 65536, 0, 1, 0, 4}},       {250, 0, {9721, 65536, -1, -1, -1, 4}},
      {224, 0, {65536, 65536, -1, -1, -1, 3}},
  };
  // The shift scales a facing up to the 256 steps: 2 << 6 = 128, so that row equals the one for
  // 128 unshifted.
  for (const Case& c : cases) EXPECT_EQ(vw::motion(c.facing, c.shift), c.m) << int(c.facing) << " " << int(c.shift);
}

TEST(PoolCars, PlacedAtAStopWithANewGameId) {
  Fx fx;
  fx.w.next_game_id = 700;
  vehicle(fx.w, 0).state_bits = 0xFE;
  vehicle(fx.w, 0).bits_158 = 0xFF;
  const auto rng = fx.w.rng;
  vw::place_pool_car(fx.w, fx.week, 0, Pos::at(10, 10, 48, 48));
  const rec::Vehicle& v = *fx.w.obj(0).data.vehicle();
  const auto d = draws(rng, fx.w.rng);
  ASSERT_FALSE(d.empty());
  // From 0xFE the pending bit 1 is cleared, which leaves 0xFC, and bit 0 is taken from the last
  // draw.
  EXPECT_EQ(v.state_bits, 0xFC | (d.back() & 1));
  EXPECT_EQ(v.course[7], 700u);
  // The car takes the id 700 and the counter moves on, so the next one gets another id. The lookup
  // must find the car under its new id at once.
  EXPECT_EQ(fx.w.next_game_id, 701u);
  EXPECT_EQ(fx.w.lookup_live(700), std::optional<ObjId>(0));
  EXPECT_EQ(v.junction, static_cast<std::uint32_t>(-1));
  EXPECT_EQ(v.depth, 12);
  EXPECT_EQ(v.bits_158, 0x1F);
  EXPECT_EQ(v.motion[1], 4);
  EXPECT_EQ(v.motion[7], 0);
  EXPECT_EQ(v.pos, (formats::save::objects::Pos{10, 11, 72, 24}));  // the spiral's first lane tile
  EXPECT_EQ(v.base.pos, (formats::save::objects::Pos{10, 11, 52, 48}));
  EXPECT_EQ(v.motion[2], 4);
  EXPECT_EQ(fx.tile(10, 11).flags2c & 0xE0, 0x80u);
  EXPECT_EQ(fx.w.tile_people.listed_at.at(0), (sim::world::tile_people::Tile{10, 11}));
  // The expected words come from motion() itself, whose values the test above fixes. Negative
  // parts are stored as unsigned words, hence the casts.
  const vw::Motion m = vw::motion(4, 0);
  EXPECT_EQ(v.course[0], static_cast<std::uint32_t>(m.mx));
  EXPECT_EQ(v.course[3], static_cast<std::uint32_t>(m.sy));
  EXPECT_EQ(v.motion[8], m.b8);
}

TEST(PoolCars, AFoundRouteCutsTheWaypointsButNeverLengthensThem) {
  struct Case {
    const char* name;
    std::size_t saved, found;
  };
  for (const Case& c : {Case{"a shorter route", 3, 2}, Case{"a longer route", 2, 4}, Case{"as long", 3, 3},
                        Case{"an empty route", 2, 0}}) {
    std::vector<rec::Waypoint> saved(c.saved);
    for (std::size_t i = 0; i < c.saved; ++i) {
      saved[i].head.pos = {static_cast<std::int16_t>(i), 1, 48, 48};
      saved[i].f_08 = std::array<std::uint8_t, 2>{5, 6};
    }
    std::vector<sim::world::Waypoint> found(c.found);
    for (std::size_t i = 0; i < c.found; ++i) {
      found[i].pos = Pos::at(static_cast<std::int16_t>(10 + i), 9, 10, 20);
      found[i].b9 = static_cast<std::uint8_t>(70 + i);
    }
    // Only the last waypoint left takes the found route's end. With 3 saved and 2 found, two stay:
    // the first as saved, the second at x = 11 with the byte pair {5, 71}.
    vw::take_stop_route(saved, found);
    const std::size_t n = std::min(c.saved, c.found);
    ASSERT_EQ(saved.size(), n) << c.name;
    for (std::size_t i = 0; i + 1 < n; ++i) EXPECT_EQ(saved[i].head.pos.x, static_cast<std::int16_t>(i)) << c.name;
    // back() on an empty list is undefined, so the empty route ends its checks here.
    if (n == 0) continue;
    EXPECT_EQ(saved.back().head.pos, found.back().pos.to_saved()) << c.name;
    EXPECT_EQ(*saved.back().f_08, (std::array<std::uint8_t, 2>{5, found.back().b9})) << c.name;
  }
}

TEST(PoolCars, TheOldPlaceLosesItsMarks) {
  Fx fx;
  // All three mark bits are set on the old tile, so the check sees each of them cleared when the
  // car moves to (5, 5).
  fx.tile(3, 4).flags2c = 0xE0;
  vw::place_pool_car(fx.w, fx.week, 0, Pos::at(3, 4, 48, 48));
  EXPECT_EQ(fx.w.obj(0).data.vehicle()->pos.x, 5);
  EXPECT_EQ(fx.tile(3, 4).flags2c & 0xE0, 0u);
  EXPECT_EQ(fx.tile(5, 5).flags2c & 0xE0, 0x80u);
}

TEST(PoolCars, TheWeekRetiresEveryCar) {
  Fx fx;
  fx.w.facing_set = {0, 1};
  const auto before = fx.w.rng;
  // An empty list retires nothing and makes no draw.
  EXPECT_EQ(vw::pool_cars_week(fx.w, {}, Pos::none()), 0u);
  EXPECT_EQ(fx.w.rng, before);
  // There is no object 9; it is skipped and not counted, so three ids give 2.
  const std::vector<ObjId> ids{0, 9, 1};
  EXPECT_EQ(vw::pool_cars_week(fx.w, ids, Pos::none()), 2u);
  EXPECT_TRUE(sim::vehicles::vehicle_retire::is_retired_vehicle(fx.w, 0));
  EXPECT_TRUE(sim::vehicles::vehicle_retire::is_retired_vehicle(fx.w, 1));
  EXPECT_TRUE(fx.w.facing_set.empty());
  EXPECT_FALSE(fx.w.tile_people.listed_at.has(0));
  EXPECT_NE(fx.w.next_game_id, 0u);
}

TEST(PoolCars, TheTraceIsReadAtEveryCall) {
  Fx fx;
  ::unsetenv("WF_TRACE_VEHICLE");
  testing::internal::CaptureStderr();
  vw::place_pool_car(fx.w, fx.week, 0, Pos::at(10, 10, 48, 48));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  ::setenv("WF_TRACE_VEHICLE", "1", 1);
  vehicle(fx.w, 0).bits_158 = 0x07;  // record bits 0 to 2: bits 7, 6 and 5 of the word
  testing::internal::CaptureStderr();
  vw::place_pool_car(fx.w, fx.week, 0, Pos::at(10, 10, 48, 48));
  const std::string out = testing::internal::GetCapturedStderr();
  ::unsetenv("WF_TRACE_VEHICLE");
  // rfind with position 0 finds the text just at the very start, so nothing may be printed before
  // the first trace line.
  EXPECT_EQ(out.rfind("VEHICLE_STOP pre id=", 0), 0u) << out;
  // The trace shows the word as it was before placing, with the record's bits in reverse order:
  // 0x07 reads 0xE0.
  EXPECT_NE(out.find(" flags158=0xE0 "), std::string::npos) << out;
  EXPECT_NE(out.find("\nVEHICLE_STOP post id=0 stop="), std::string::npos) << out;
}

}  // namespace
