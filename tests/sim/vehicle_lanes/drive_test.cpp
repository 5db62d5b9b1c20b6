#include "sim/tick/vehicle_run/drive.hpp"

#include <gtest/gtest.h>

#include "../city_fx.hpp"
#include "../world/world_fx.hpp"
#include "sim/map.hpp"
#include "sim/rng.hpp"
#include "sim/tick/people/stubs.hpp"
#include "sim/tick/run/tick_state.hpp"
#include "sim/tick/run/vehicle_tick.hpp"
#include "sim/tick/vehicle/flag_bytes.hpp"
#include "sim/world/world.hpp"

namespace {

namespace vrun = sim::tick::vehicle_run;
namespace fsv = formats::save::objects::vehicle;
using sim::world::object::Class;
using sim::world::object::ObjId;

constexpr std::string_view NO_CRUISE = "Vehicle_move cruise: no destination found (the original loops for ever)";
constexpr std::string_view EIGHTH = "Vehicle_move: an 8th round in one tick (the original has no cap)";

// A street city of 4 x 1 blocks with one car (slot 1) on (2, 2) heading
// east at speed s, and the tick state its driving reads.
struct DriveFx {
  sim::world::World w = city_fx::city_of(4, 1);
  sim::tick::run::TickState tick;
  vrun::DriveCtx ctx;

  explicit DriveFx(std::uint8_t speed) {
    auto car = world_fx::obj(Class::Car);
    auto& v = *car.data.vehicle();
    v.base.pos = {2, 2, 10, 20};
    v.f_48[0] = speed;
    v.f_48[1] = speed;
    v.f_48[8] = speed;
    v.f_48[2] = 2;  // east of 8 directions
    v.f_48[7] = 1;  // driving
    v.f_64[0] = 65536;
    v.f_64[2] = 1;
    v.pos = {12, 2, 48, 20};
    v.drive_plan = fsv::DrivePlan{4, std::nullopt};
    fsv::Waypoint goal;
    goal.head.pos = {12, 2, 48, 20};
    goal.head.f_0a = 1;
    goal.head.f_0c = 0xABCD;
    goal.f_08 = std::array<std::uint8_t, 2>{0, 0};
    v.waypoints = {goal};
    w.objects = sim::world::object_store::ObjectStore({world_fx::obj(Class::Plain), std::move(car)});
    w.chunk_values.chunk14_head.fill(0);
    w.chunk_values.chunk14_head[0] = 8;
    w.chunk_values.chunk14_head[4] = 200;
    w.chunk_values.chunk14_head[5] = 200;
    w.tile_people.join(1, 2, 2);
    tick.map = sim::map::Map::from_world(w);
    ctx = sim::tick::run::drive_ctx(tick);
    ctx.speed = 1;
  }
  const fsv::Vehicle& car() const { return *w.objects[1].data.vehicle(); }
};

TEST(Drive, AlongTheStreetWithItsDraws) {
  DriveFx f(90);
  f.w.rng.state = 1234;
  sim::rng::GameRng want{1234};
  const std::uint32_t stride = want.next();  // the road tick's distance
  want.next();                               // the refill on entering (3, 2)
  want.next();                               // the discarded draw of a new tile
  vrun::drive_with(f.w, f.ctx, 1);
  EXPECT_EQ(f.w.rng, want);
  const auto& v = f.car();
  const std::int32_t d = 90 + (stride % 32 == 0 ? 1 : 0);
  EXPECT_EQ(v.base.pos.x, 3);
  EXPECT_EQ(v.base.pos.f_4, 10 + d - 96);
  EXPECT_EQ(v.f_48[7], 4) << "a moving tick turns driving into arriving";
  EXPECT_EQ(v.f_48[1], 91);
  EXPECT_EQ(f.w.objects[1].data.cls(), Class::Car) << "the record is back in the world";
  // The lane slots now start on the new tile, and their turn codes are kept.
  EXPECT_EQ(v.tiles[0].x, 3);
  ASSERT_GT(f.tick.leaves.size(), 1u);
  EXPECT_TRUE(f.tick.leaves[1].present);
  EXPECT_EQ(f.w.tile_people.at(3, 2).size(), 1u);
  EXPECT_TRUE(f.w.tile_people.at(2, 2).empty());
  // The goal is still ahead and keeps its saved f_0c.
  ASSERT_EQ(v.waypoints.size(), 1u);
  EXPECT_EQ(v.waypoints[0].head.f_0c, 0xABCDu);
}

TEST(Drive, WithoutAPlanNothingMovesOrDraws) {
  DriveFx f(40);
  f.w.objects.get_mut(1)->data.vehicle()->drive_plan.reset();
  f.w.rng.state = 99;
  vrun::drive_with(f.w, f.ctx, 1);
  EXPECT_EQ(f.w.rng.state, 99u);
  EXPECT_EQ(f.car().base.pos.f_4, 10);
  EXPECT_EQ(f.car().f_48[7], 1) << "only a moving tick changes the mode";
  // Other objects and slots are left alone; a slot past the store is a fault.
  vrun::drive_with(f.w, f.ctx, 0);
  EXPECT_DEATH(vrun::drive_with(f.w, f.ctx, 5), "outside the store");
}

TEST(Drive, ACarKindWithoutARecordNeverMoves) {
  DriveFx f(40);
  f.w.objects.get_mut(1)->data.get_if<fsv::Car>()->kind = 7;
  vrun::drive_with(f.w, f.ctx, 1);
  EXPECT_EQ(f.car().base.pos.f_4, 10);
  EXPECT_EQ(f.car().tiles.size(), 12u);
}

TEST(Drive, TheEighthRoundIsCountedAndNoNinthRuns) {
  // Standing at its own destination with an empty path: every round pulls
  // out or routes to the same tile, which succeeds at once, and starts the
  // next round.
  DriveFx f(40);
  auto& v = *f.w.objects.get_mut(1)->data.vehicle();
  v.waypoints.clear();
  v.pos = {2, 2, 10, 20};
  v.f_48[7] = 6;
  vrun::drive_with(f.w, f.ctx, 1);
  EXPECT_EQ(f.tick.notes.count(EIGHTH), 1u);
}

TEST(Drive, CruisingWithNoDestinationAnywhere) {
  // A city of streets only: the destination search finds no building, the
  // cruise gives up at once and counts its note; the car stays put.
  DriveFx f(40);
  auto& v = *f.w.objects.get_mut(1)->data.vehicle();
  v.waypoints.clear();
  v.pos = {-1, -1, 48, 48};
  v.drive_plan = fsv::DrivePlan{0, std::nullopt};
  vrun::drive_with(f.w, f.ctx, 1);
  EXPECT_EQ(f.tick.notes.count(NO_CRUISE), 1u);
  EXPECT_EQ(f.car().f_48[7], 1) << "arriving found nothing, so driving on";
  EXPECT_EQ(f.car().base.pos.x, 2);
  EXPECT_TRUE(f.car().waypoints.empty());
}

}  // namespace
