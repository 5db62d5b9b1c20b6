#include "sim/vehicles/vehicle_run/drive.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "formats/vehscript.hpp"
#include "sim/core/trig.hpp"
#include "sim/support/city_fx.hpp"
#include "synth/media.hpp"
#include "sim/map/path/street_city.hpp"
#include "sim/world/world_fx.hpp"
#include "sim/world/map.hpp"
#include "sim/map/path/doors.hpp"
#include "sim/map/path/lanes.hpp"
#include "sim/core/rng.hpp"
#include "sim/people/stubs.hpp"
#include "sim/people/tick_state.hpp"
#include "sim/vehicles/vehicle_slots_run.hpp"
#include "sim/vehicles/vehicle_tick.hpp"
#include "sim/vehicles/vehicle_route/dest.hpp"
#include "sim/vehicles/vehicle/flag_bytes.hpp"
#include "sim/world/game_fields.hpp"
#include "sim/world/world.hpp"

namespace {

namespace vrun = sim::vehicles::vehicle_run;
namespace fsv = formats::save::objects::vehicle;
using sim::world::object::Class;
using sim::world::object::ObjId;

constexpr std::string_view NO_CRUISE = "Vehicle_move cruise: no destination found (the original loops for ever)";
constexpr std::string_view EIGHTH = "Vehicle_move: an 8th round in one tick (the original has no cap)";

// A street city of 4 x 1 blocks with one car (slot 1) on (2, 2) heading
// east at speed s, and the tick state its driving reads.
struct DriveFx {
  sim::world::World w = city_fx::city_of(4, 1);
  sim::people::TickState tick;
  vrun::DriveCtx ctx;

  explicit DriveFx(std::uint8_t speed) {
    auto car = world_fx::obj(Class::Car);
    auto& v = *car.data.vehicle();
    v.base.pos = {2, 2, 10, 20};
    v.motion[0] = speed;
    v.motion[1] = speed;
    v.motion[8] = speed;
    v.motion[2] = 2;  // east of 8 directions
    v.motion[7] = 1;  // driving
    v.course[0] = 65536;
    v.course[2] = 1;
    v.pos = {12, 2, 48, 20};
    v.drive_plan = fsv::DrivePlan{4, std::nullopt};
    fsv::Waypoint goal;
    goal.head.pos = {12, 2, 48, 20};
    goal.head.dx = 1;
    goal.head.f_0c = 0xABCD;
    goal.f_08 = std::array<std::uint8_t, 2>{0, 0};
    v.waypoints = {goal};
    w.objects = sim::world::object_store::ObjectStore({world_fx::obj(Class::Plain), std::move(car)});
    w.chunk_values.chunk14_head.fill(0);
    w.chunk_values.chunk14_head[0] = 8;
    w.chunk_values.chunk14_head[4] = 200;
    w.chunk_values.chunk14_head[5] = 200;
    w.tile_people.join(1, 2, 2);
    tick.map = sim::world::map::Map::from_world(w);
    ctx = sim::vehicles::vehicle_tick::drive_ctx(tick);
    ctx.speed = 1;
  }
  const fsv::Vehicle& car() const { return *w.objects[1].data.vehicle(); }
};

TEST(Drive, AlongTheStreetWithItsDraws) {
  DriveFx f(90);
  f.w.rng.state = 1234;
  sim::core::rng::GameRng want{1234};
  const std::uint32_t stride = want.next();  // the road tick's distance
  want.next();                               // the refill on entering (3, 2)
  want.next();                               // the discarded draw of a new tile
  const std::uint64_t stamp = f.w.objects.stamp(1);
  f.w.tile_people.sync.all_dirty = false;
  f.w.tile_people.sync.marked.reset(1);
  vrun::drive_with(f.w, f.ctx, 1);
  EXPECT_EQ(f.w.rng, want);
  EXPECT_NE(f.w.objects.stamp(1), stamp) << "the drive is a counted write";
  EXPECT_TRUE(f.w.tile_people.sync.marked.test(1)) << "and marks the vehicle for the tile sync";
  const auto& v = f.car();
  const std::int32_t d = 90 + (stride % 32 == 0 ? 1 : 0);
  EXPECT_EQ(v.base.pos.x, 3);
  EXPECT_EQ(v.base.pos.sx, 10 + d - 96);
  EXPECT_EQ(v.motion[7], 4) << "a moving tick turns driving into arriving";
  EXPECT_EQ(v.motion[1], 91);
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

// The record stays in its slot while driven. A car whose waiting link names
// itself drives as one waiting behind an object without a record: its own
// wanted speed is no leader's cap.
TEST(Drive, ACarWaitingBehindItselfHasNoLeader) {
  auto drive_behind = [](ObjId blocker) {
    auto f = std::make_unique<DriveFx>(40);
    auto& links = f->w.objects.get_mut(1)->links;
    EXPECT_TRUE(sim::vehicles::vehicle_slots_run::set_link(links, sim::world::link_names::WAITS_BEHIND, {}, blocker));
    f->w.rng.state = 99;
    vrun::drive_with(f->w, f->ctx, 1);
    return f;
  };
  const auto plain = drive_behind(0);
  const auto self = drive_behind(1);
  EXPECT_EQ(plain->car().motion[0], 200) << "no leader: the kind's top speed is wanted";
  EXPECT_TRUE(self->car() == plain->car());
  EXPECT_EQ(self->w.rng, plain->w.rng);
  EXPECT_EQ(self->w.objects[1].data.cls(), Class::Car);
}

TEST(Drive, WithoutAPlanNothingMovesOrDraws) {
  DriveFx f(40);
  f.w.objects.get_mut(1)->data.vehicle()->drive_plan.reset();
  f.w.rng.state = 99;
  vrun::drive_with(f.w, f.ctx, 1);
  EXPECT_EQ(f.w.rng.state, 99u);
  EXPECT_EQ(f.car().base.pos.sx, 10);
  EXPECT_EQ(f.car().motion[7], 1) << "only a moving tick changes the mode";
  // Other objects and slots are left alone; a slot past the store is a fault.
  vrun::drive_with(f.w, f.ctx, 0);
  EXPECT_DEATH(vrun::drive_with(f.w, f.ctx, 5), "outside the store");
}

// A car whose road tick ends before it moves, at the full level of detail
// and at the level that fills empty lane slots: the record takes only the
// cleared bits and the parts' animation, an unresolved waiting link is
// cleared, the kept turn codes are passed on, nothing is drawn; under the
// slots self-check the same.
TEST(Drive, ACarThatDoesNotMoveKeepsItsRecordButTheRoadTicksBits) {
  namespace fb = sim::vehicles::vehicle::flag_bytes;
  using sim::world::object::Link;
  const struct {
    const char* name;
    void (*set)(fsv::Vehicle&);
    bool animates;
  } cases[] = {
      {"no plan", [](fsv::Vehicle& v) { v.drive_plan.reset(); }, false},
      {"halted", [](fsv::Vehicle& v) { v.state_bits = fb::narrow(0x80, fb::B1); }, false},
      {"a part animating", [](fsv::Vehicle& v) {
         v.list_a = {1, 255};
         v.list_b = {1, 0};
       }, true},
  };
  for (const auto& c : cases)
    for (const std::uint8_t lod : {0, 2})
      for (const bool verify : {false, true}) {
        SCOPED_TRACE(std::string(c.name) + " at level " + std::to_string(lod) + (verify ? ", checked" : ""));
        const sim::core::EnvCell::Force check(sim::vehicles::vehicle_slots_run::SLOTS_VERIFY, verify);
        DriveFx f(40);
        auto* obj = f.w.objects.get_mut(1);
        auto& v = *obj->data.vehicle();
        c.set(v);
        v.flags = fb::narrow(0x80, fb::B0);
        v.bits_158 = fb::narrow(4, fb::B158);
        for (std::size_t i = 0; i < 12; ++i) {
          v.tiles[i].x = 2;
          v.tiles[i].y = 2;
          v.tiles[i].bits = {5, 0};
        }
        v.depth = 1;
        obj->links.push_back(world_fx::link(sim::world::link_names::WAITS_BEHIND, sim::world::object::Unresolved{9}));
        f.tick.leaves.resize(2);
        f.tick.leaves[1] = sim::world::PendingLeave{1, {6, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}};
        f.ctx.lod_level = lod;
        auto want = v;
        want.flags = 0;
        want.bits_158 = 0;
        if (c.animates) want.list_a = {2, 255};
        f.w.rng.state = 99;
        vrun::drive_with(f.w, f.ctx, 1);
        EXPECT_EQ(f.w.rng.state, 99u);
        EXPECT_TRUE(f.car() == want);
        const auto& links = f.w.objects[1].links;
        const auto wait = std::find_if(links.begin(), links.end(), [](const Link& l) {
          return l.field == sim::world::link_names::WAITS_BEHIND;
        });
        ASSERT_NE(wait, links.end());
        EXPECT_TRUE(wait->target.is_null());
        EXPECT_EQ(f.tick.leaves[1].codes, (sim::world::TurnCodes{2, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3}));
      }
}

// A car on the street before a junction queues at it: the record takes the
// new lane word and junction whether or not the checks run.
TEST(Drive, ACarQueuingAtAJunctionStoresItsLaneWordAndJunction) {
  namespace fb = sim::vehicles::vehicle::flag_bytes;
  namespace lane = sim::vehicles::vehicle::slots::lane;
  for (const bool verify : {false, true}) {
    SCOPED_TRACE(verify ? "checked" : "unchecked");
    const sim::core::EnvCell::Force check(sim::vehicles::vehicle_slots_run::SLOTS_VERIFY, verify);
    DriveFx f(40);
    auto& v = *f.w.objects.get_mut(1)->data.vehicle();
    for (std::size_t i = 0; i < 12; ++i) {
      v.tiles[i].x = static_cast<std::uint16_t>(i < 6 ? 2 + i : 0xFFFF);
      v.tiles[i].y = static_cast<std::uint16_t>(i < 6 ? 2 : 0xFFFF);
      v.tiles[i].bits = {static_cast<std::uint8_t>(i < 6 ? 5 : 0), 0};
    }
    f.w.game.city.slots.resize(8);
    f.w.game.city.slots[3] = formats::save::city::Slot{};
    for (const std::int32_t x : {3, 4}) {
      auto& t = f.tick.map.tiles[*f.tick.map.index(x, 2)];
      t.flags2c |= 0x10;
      t.bits30 = 3u << 5 | 1u << 2;
    }
    f.w.rng.state = 99;
    vrun::drive_with(f.w, f.ctx, 1);
    EXPECT_EQ(f.car().junction, 3u);
    EXPECT_NE(fb::widen(f.car().bits_140, fb::LANE) & lane::QUEUED, 0u);
    EXPECT_EQ(f.w.game_links.junction_get(0, 3), ObjId{1});
  }
}

TEST(Drive, ACarKindWithoutARecordNeverMoves) {
  DriveFx f(40);
  f.w.objects.get_mut(1)->data.get_if<fsv::Car>()->kind = 7;
  vrun::drive_with(f.w, f.ctx, 1);
  EXPECT_EQ(f.car().base.pos.sx, 10);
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
  v.motion[7] = 6;
  vrun::drive_with(f.w, f.ctx, 1);
  EXPECT_EQ(f.tick.notes.count(EIGHTH), 1u);

  // Ten stops on its tile whose waits are over, at a speed byte that lets
  // the 32 ticks after leaving a stop pass at once: each round drives on
  // from one stop, so eight are left behind and two remain.
  DriveFx g(40);
  auto& u = *g.w.objects.get_mut(1)->data.vehicle();
  u.drive_plan = fsv::DrivePlan{0, std::nullopt};
  fsv::Waypoint stop;
  stop.head.pos = {2, 2, 10, 20};
  stop.head.kind = 2;
  stop.f_08 = std::array<std::uint8_t, 2>{1, 0};
  u.waypoints.assign(10, stop);
  g.ctx.speed = 40;
  g.w.rng.state = 5;
  sim::core::rng::GameRng want{5};
  want.next();  // the road tick's distance
  vrun::drive_with(g.w, g.ctx, 1);
  EXPECT_EQ(g.w.rng, want);
  EXPECT_EQ(g.car().waypoints.size(), 2u);
  EXPECT_EQ(g.tick.notes.count(EIGHTH), 1u);
}

// n drive points east along row 2, one fine unit apart from the fine x
// `from` on, each with its own f_0c.
std::vector<fsv::Waypoint> points_east(std::uint32_t from, std::uint32_t n) {
  std::vector<fsv::Waypoint> route;
  for (std::uint32_t i = 0; i < n; ++i) {
    const std::uint32_t at = from + i;
    fsv::Waypoint g;
    g.head.pos = {static_cast<std::int16_t>(at / 96), 2, static_cast<std::uint8_t>(at % 96), 20};
    g.head.dx = 1;
    g.head.f_0c = 1000 + i;
    g.f_08 = std::array<std::uint8_t, 2>{0, 0};
    route.push_back(g);
  }
  return route;
}

TEST(Drive, ALongRouteKeepsItsRestEntryForEntry) {
  // A route of 600 drive points one fine unit apart along the street, each
  // with its own f_0c: a tick drives past the points its distance reaches
  // and keeps the rest of the route as it was, entry for entry. Under
  // QZ_ROUTE_VERIFY each move and write also runs on the whole route and
  // the two must agree.
  for (const bool verify : {false, true}) {
    const sim::core::EnvCell::Force force(vrun::ROUTE_VERIFY, verify);
    DriveFx f(40);
    auto& v = *f.w.objects.get_mut(1)->data.vehicle();
    const auto route = points_east(2 * 96 + 11, 600);
    v.waypoints = route;
    v.pos = route.back().head.pos;
    std::size_t left = route.size();
    for (int t = 0; t < 12; ++t) {
      vrun::drive_with(f.w, f.ctx, 1);
      const auto& now = f.car().waypoints;
      ASSERT_LT(now.size(), left) << "verify " << verify << ", tick " << t;
      ASSERT_GT(now.size(), 0u);
      left = now.size();
      EXPECT_TRUE(std::equal(now.begin(), now.end(), route.end() - static_cast<std::ptrdiff_t>(left)))
          << "verify " << verify << ", tick " << t;
      // The car stands on the last point it passed.
      const auto& passed = route[route.size() - left - 1].head.pos;
      EXPECT_EQ(f.car().base.pos.x, passed.x);
      EXPECT_EQ(f.car().base.pos.sx, passed.sx);
    }
  }
}

// A saved entry behind the working path that is off the saved form (a
// drive point without its two bytes): the drive keeps it as it is, a write
// of the whole route would give it its bytes, and the self-check stops.
TEST(DriveDeathTest, TheRouteCheckStopsOnAKeptRestTheWholeWriteWouldChange) {
  const sim::core::EnvCell::Force force(vrun::ROUTE_VERIFY, true);
  DriveFx f(40);
  auto& v = *f.w.objects.get_mut(1)->data.vehicle();
  auto route = points_east(2 * 96 + 11, 600);
  route.back().f_08.reset();
  v.waypoints = route;
  v.pos = route.back().head.pos;
  EXPECT_DEATH(vrun::drive_with(f.w, f.ctx, 1),
               "QZ_ROUTE_VERIFY: vehicle 1's saved route differs from the whole route's at entry [0-9]+");
}

TEST(Drive, AManoeuvrePutInFrontOfALongRouteKeepsTheRestBehindIt) {
  // The car 35 units short of (3, 2), where a vehicle stands (the tile's
  // stop mark), with 200 drive points beyond that tile: it drives to the
  // tile's edge and puts the edge manoeuvre in front of its route. The
  // manoeuvre is saved without an f_0c, the route behind it as it was.
  const auto file = formats::vehscript::parse(synth::vehicle_script_file());
  ASSERT_TRUE(file) << file.error().display();
  for (const bool verify : {false, true}) {
    const sim::core::EnvCell::Force force(vrun::ROUTE_VERIFY, verify);
    DriveFx f(40);
    f.w.chunk_values.chunk14_head[7] = 5;
    f.tick.scripts = std::make_shared<const sim::world::Maneuvers>(sim::world::Maneuvers::from_scripts(*file));
    f.tick.tangents = sim::core::trig::Tables::build().tangents;
    f.ctx = sim::vehicles::vehicle_tick::drive_ctx(f.tick);
    f.ctx.speed = 1;
    auto& v = *f.w.objects.get_mut(1)->data.vehicle();
    v.base.pos = {2, 2, 60, 20};
    for (auto& t : v.tiles.v) t = fsv::VehicleTile{0xFFFF, 0xFFFF, {0, 0}};
    v.tiles.v[0] = fsv::VehicleTile{2, 2, {5, 0}};
    v.tiles.v[1] = fsv::VehicleTile{3, 2, {5, 0}};
    const auto route = points_east(4 * 96, 200);
    v.waypoints = route;
    v.pos = route.back().head.pos;
    sim::vehicles::vehicle_route::write_flags2c(f.tick.map, 3, 2, 0, 0x80);
    vrun::drive_with(f.w, f.ctx, 1);
    const auto& now = f.car().waypoints;
    ASSERT_EQ(now.size(), route.size() + 1) << "verify " << verify;
    EXPECT_EQ(now[0].head.kind, 1);
    EXPECT_EQ(now[0].head.f_0c, 0u);
    EXPECT_EQ(now[0].f_08, (std::optional<std::array<std::uint8_t, 2>>{{5, 0}}));
    EXPECT_TRUE(std::equal(now.begin() + 1, now.end(), route.begin())) << "verify " << verify;
    EXPECT_GE(f.car().base.pos.x * 96 + f.car().base.pos.sx, 2 * 96 + 95) << "at the tile's edge or past it";
  }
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
  EXPECT_EQ(f.car().motion[7], 1) << "arriving found nothing, so driving on";
  EXPECT_EQ(f.car().base.pos.x, 2);
  EXPECT_TRUE(f.car().waypoints.empty());
}

// A cruising car at (9, 3) on a south lane of a city of houses ringed by
// lanes, with the far rule on and a river band over every row where a
// destination can lie: the first 999 candidates are dropped after their
// draw, and the last one is moved to the street in front of its door, onto
// a lane spot and to a stop by the spiral, in that order.
struct CruiseFx : DriveFx {
  explicit CruiseFx(std::uint32_t seed) : DriveFx(40) {
    w.game.city = city_fx::city_of(8, 6).game.city;
    sim::world::game_fields::river_word(w.game) = 9u | 25u << 16;
    tick.map = street_fx::street_city();
    ctx.far = 1;
    auto& v = *w.objects.get_mut(1)->data.vehicle();
    v.base.pos = {9, 3, 72, 48};
    v.motion[2] = 4;  // south
    v.course[0] = 0;
    v.course[1] = 65536;
    v.course[2] = 0;
    v.course[3] = 1;
    v.waypoints.clear();
    v.pos = {-1, -1, 48, 48};
    v.drive_plan = fsv::DrivePlan{0, std::nullopt};
    w.rng.state = seed;
  }
  // The draws of the search, made on a copy of the generator after the road
  // tick's; the stop of the last attempt.
  std::optional<sim::world::Pos> search(sim::core::rng::GameRng& rng) const {
    rng.next();
    const sim::world::map::Map& m = tick.map;
    for (int attempt = 0; attempt < 999; ++attempt) {
      const auto c = sim::map::path::random_vehicle_destination(m, rng, sim::map::path::Xy{9, 3}, 100000);
      EXPECT_TRUE(c && c->y > 4 && c->y < 30);
    }
    auto c = sim::map::path::random_vehicle_destination(m, rng, sim::map::path::Xy{9, 3}, 100000);
    if (!c) return std::nullopt;
    sim::map::path::road_door(m, rng, *c);
    sim::map::path::lane_spot(m, rng, *c);
    return sim::map::path::find_stop_spiral(m, rng, 4, 8, m.tile(9, 3), *c);
  }
};

TEST(Drive, CruiseAttemptsDrawInTurnAndTheFarRuleKeepsOnlyTheLast) {
  // With this seed the last attempt's stop lies in the car's own column, so
  // it is refused too and the search gives up: the draws end there.
  CruiseFx f(122);
  sim::core::rng::GameRng want = f.w.rng;
  const auto stop = f.search(want);
  ASSERT_TRUE(stop);
  ASSERT_EQ(stop->x, 9);
  vrun::drive_with(f.w, f.ctx, 1);
  EXPECT_EQ(f.w.rng, want);
  EXPECT_EQ(f.tick.notes.count(NO_CRUISE), 1u);
  EXPECT_EQ(f.car().motion[7], 1);
  EXPECT_TRUE(f.car().waypoints.empty());
  EXPECT_EQ(f.car().pos.x, -1) << "no destination taken";
}

}  // namespace

// A car on (3, 2) heading east reaches the drive point before the closing
// point of its route (the one the route search marks with b9 bit 0), which
// makes that closing point its stop: it stops there, stands for its wait and
// then pulls out. Its lane slots are filled on the first tick.
struct StopFx : DriveFx {
  explicit StopFx(bool plan_flag) : DriveFx(40) {
    auto& v = *w.objects.get_mut(1)->data.vehicle();
    v.base.pos = {3, 2, 20, 20};
    v.pos = {-1, -1, 48, 48};
    v.drive_plan = fsv::DrivePlan{0, std::nullopt};
    if (plan_flag) v.flags = sim::vehicles::vehicle::flag_bytes::narrow(4, sim::vehicles::vehicle::flag_bytes::B0);
    for (auto& t : v.tiles.v) t = fsv::VehicleTile{0xFFFF, 0xFFFF, {0, 0}};
    fsv::Waypoint point;
    point.head.pos = {3, 2, 60, 20};
    point.head.dx = 1;
    point.f_08 = std::array<std::uint8_t, 2>{0, 0};
    fsv::Waypoint closing = point;
    closing.head.pos = {4, 2, 60, 20};
    closing.f_08 = std::array<std::uint8_t, 2>{0, 1};
    v.waypoints = {point, closing};
    ctx.lod_level = 2;
  }
  // One tick; the draws it made, counted against a copy of the generator.
  int tick_draws() {
    const sim::core::rng::GameRng before = w.rng;
    vrun::drive_with(w, ctx, 1);
    ctx.lod_level = 0;
    sim::core::rng::GameRng probe = before;
    for (int n = 0; n < 8; ++n, probe.next())
      if (probe == w.rng) return n;
    return -1;
  }
  const sim::world::map::Tile& stop_tile() const { return *tick.map.tile(3, 2); }
};

TEST(Drive, AtItsStopACarStandsForTheDrawnWaitThenPullsOut) {
  StopFx f(false);
  f.w.rng.state = 77;
  sim::core::rng::GameRng want{77};
  want.next();                                   // the slot fill
  const std::uint32_t stride = want.next();      // the road tick's distance
  const std::uint32_t wait = want.next() % 128 + 64;  // the stop wait
  ASSERT_NE(stride % 32, 0u) << "this seed's first tick ends on the drive point";
  vrun::drive_with(f.w, f.ctx, 1);
  f.ctx.lod_level = 0;
  EXPECT_EQ(f.w.rng, want);
  {
    const auto& v = f.car();
    EXPECT_EQ(v.motion[7], 6) << "stopping";
    EXPECT_EQ(v.base.pos.x, 3);
    EXPECT_EQ(v.base.pos.sx, 60);
    // The closing point gave way to the stop sequence on the drive point:
    // the pull-in manoeuvre and the stop with its wait.
    ASSERT_EQ(v.waypoints.size(), 2u);
    EXPECT_EQ(v.waypoints[0].head.kind, 1);
    EXPECT_EQ((*v.waypoints[0].f_08)[0], 8);
    EXPECT_EQ(v.waypoints[1].head.kind, 2);
    EXPECT_EQ(*v.waypoints[1].f_08, (std::array<std::uint8_t, 2>{1, static_cast<std::uint8_t>(wait)}));
  }
  // It stands on its marked tile, one tick of the wait per drive, drawing
  // only the road tick's distance.
  int standing = 0;
  for (;;) {
    ASSERT_EQ(f.tick_draws(), 1) << "drive " << standing;
    const auto& v = f.car();
    if (v.waypoints.empty() || v.waypoints[0].head.kind != 2) break;
    ++standing;
    EXPECT_EQ(v.motion[7], 0) << "standing";
    EXPECT_EQ((*v.waypoints[0].f_08)[1], wait - static_cast<std::uint32_t>(standing));
    EXPECT_EQ(v.base.pos.x, 3);
    EXPECT_EQ(v.base.pos.sx, 60);
    EXPECT_TRUE(f.stop_tile().flags2c & 0x80) << "the stop mark";
    ASSERT_LE(standing, 200);
  }
  EXPECT_EQ(standing, static_cast<int>(wait));
  // Pulled out: the stop mark is gone, the car cruises (the map has no
  // destination, so the search gives up) and holds 32 ticks before its
  // pull-out manoeuvre, which then runs.
  {
    const auto& v = f.car();
    EXPECT_FALSE(f.stop_tile().flags2c & 0x80);
    EXPECT_EQ(v.motion[7], 1);
    EXPECT_EQ(v.wait, 32);
    ASSERT_EQ(v.waypoints.size(), 1u);
    EXPECT_EQ(v.waypoints[0].head.kind, 1);
    EXPECT_EQ((*v.waypoints[0].f_08)[0], 9) << "the straight pull-out";
    EXPECT_EQ(f.tick.notes.count(NO_CRUISE), 1u);
  }
  for (int t = 0; t < 31; ++t) ASSERT_EQ(f.tick_draws(), 1);
  EXPECT_EQ(f.car().wait, 1);
  EXPECT_EQ(f.car().waypoints.size(), 1u);
  f.tick_draws();
  EXPECT_TRUE(f.car().waypoints.empty()) << "the pull-out ran";
  EXPECT_TRUE(f.w.rider_words.empty()) << "a cruising car does not arrive";
}

TEST(Drive, AtItsStopACarWithAPlanDrawsNoWaitAndArrives) {
  StopFx f(true);
  f.w.rng.state = 77;
  sim::core::rng::GameRng want{77};
  want.next();  // the slot fill
  want.next();  // the road tick's distance
  vrun::drive_with(f.w, f.ctx, 1);
  f.ctx.lod_level = 0;
  EXPECT_EQ(f.w.rng, want) << "no stop wait is drawn";
  ASSERT_EQ(f.car().waypoints.size(), 2u);
  EXPECT_EQ(*f.car().waypoints[1].f_08, (std::array<std::uint8_t, 2>{0, 0}));
  EXPECT_EQ(f.car().motion[7], 6);
  // It takes the stop, is listed as arrived once, and stays.
  for (int t = 0; t < 300; ++t) ASSERT_EQ(f.tick_draws(), 1);
  EXPECT_EQ(f.w.rider_words, (std::vector<std::uint32_t>{1}));
  EXPECT_EQ(f.car().motion[7], 0);
  EXPECT_EQ(f.car().base.pos.sx, 60);
  EXPECT_TRUE(f.stop_tile().flags2c & 0x80);
}

TEST(Drive, ThroughItsStopACarKeepsToItsStreet) {
  // The stop of StopFx on a street of one row (y = 2, eastbound) between
  // houses, driven with the synthetic installation's manoeuvres: pulling in
  // at the stop point, standing, pulling out. No manoeuvre takes the car off
  // the row.
  StopFx f(false);
  for (std::uint32_t y = 0; y < 5; ++y)
    for (std::uint32_t x = 0; x < 20; ++x) {
      auto& t = city_fx::tile(f.w, x, y);
      if (y == 2) {
        formats::save::city::body::Kind0 street;
        street.street_kind = 3;
        street.b_28 = 3;
        t.body = street;
      } else {
        t.kind = 1;
        t.body = formats::save::city::body::Kind1{};
      }
    }
  f.w.chunk_values.chunk14_head[7] = 5;  // 8 facing steps of 32 on the circle
  const auto file = formats::vehscript::parse(synth::vehicle_script_file());
  ASSERT_TRUE(file) << file.error().display();
  f.tick.map = sim::world::map::Map::from_world(f.w);
  f.tick.scripts = std::make_shared<const sim::world::Maneuvers>(sim::world::Maneuvers::from_scripts(*file));
  f.tick.tangents = sim::core::trig::Tables::build().tangents;
  f.ctx = sim::vehicles::vehicle_tick::drive_ctx(f.tick);
  f.ctx.speed = 1;
  f.ctx.lod_level = 2;
  bool stood = false;
  for (int tick = 0; tick < 400; ++tick) {
    vrun::drive_with(f.w, f.ctx, 1);
    f.ctx.lod_level = 0;
    const auto& v = f.car();
    ASSERT_EQ(v.base.pos.y, 2) << "tick " << tick << ": off the street at x " << v.base.pos.x;
    stood = stood || (!v.waypoints.empty() && v.waypoints[0].head.kind == 2);
  }
  EXPECT_TRUE(stood) << "the car stopped";
  EXPECT_TRUE(f.car().waypoints.empty()) << "and pulled out";
  EXPECT_FALSE(f.stop_tile().flags2c & 0x80);
}
