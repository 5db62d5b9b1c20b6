/*
 * Checks how a new city gets its trams, birds and vehicles, and how many vehicles it may start
 * with. The replay tests seed two equal generators: the tested step runs on one, and the test
 * repeats the expected draws by hand on the other. Comparing the two generators at the end makes
 * an extra, lost or reordered draw fail even when the records look right. The vehicle test also
 * replays on a copy of the map, because placing a vehicle marks a tile. The plans are built by
 * hand from a size, avenue lists and one kind shared by all blocks.
 */
#include "sim/city_gen/new_city/start_vehicles.hpp"

#include <gtest/gtest.h>

#include "sim/city_gen/new_city/plan/frame.hpp"
#include "sim/city_gen/new_city/steps.hpp"
#include "sim/core/rng.hpp"
#include "sim/law/police_car/new_car.hpp"
#include "sim/map/path/doors.hpp"
#include "sim/map/path/lanes.hpp"
#include "sim/support/city_fx.hpp"
#include "sim/world/map.hpp"

namespace {

namespace steps = sim::city_gen::new_city::steps;
namespace sv = sim::city_gen::new_city::start_vehicles;
using sim::city_gen::new_city::plan::CityPlan;
using sim::core::rng::GameRng;

// Avenue rows and columns are given in blocks, not tiles: row 9 comes back as tile y 47 in the
// tram test.
CityPlan plan_of(std::int32_t w, std::int32_t h, std::vector<std::int32_t> rows, std::vector<std::int32_t> cols,
                 std::uint32_t kind = 0) {
  CityPlan p;
  p.width = w;
  p.height = h;
  p.blocks.assign(static_cast<std::size_t>(w * h), {});
  for (auto& b : p.blocks) b.kind = kind;
  p.avenue_rows = std::move(rows);
  p.avenue_cols = std::move(cols);
  return p;
}

TEST(SpawnTrams, FourEachWayPerAvenueOfANormalCity) {
  const auto plan = plan_of(40, 32, {1, 9, 17, 25}, {3, 13, 23, 33});
  GameRng rng{77}, twin{77};
  const auto trams = steps::spawn_trams(rng, plan);
  // Eight avenues with four trams in each of two directions give 64 records, rows before columns.
  // A tram costs one draw, and the low four bits of that draw are its phase.
  ASSERT_EQ(trams.size(), 64u);
  EXPECT_EQ(rng.drawn, 64u);
  for (const auto& t : trams) EXPECT_EQ(t.phase, twin.next() & 15);
  EXPECT_EQ(rng, twin);
  // Row 9 (the second row): eastward, then westward.
  for (std::size_t j = 0; j < 4; ++j) {
    // An avenue takes eight records in a row, so the second row starts at index 8 and its westward
    // half at 12. A block is five tiles wide: y is 9 * 5 + 2 = 47, and the eastward end is 40 * 5
    // = 200, one past the last tile, while the westward end is -1.
    const auto& e = trams[8 + j];
    const auto& w = trams[12 + j];
    const auto x = static_cast<std::int16_t>(20 + 40 * j);
    EXPECT_EQ(e.start, (formats::save::objects::Pos{x, 47, 48, 72}));
    EXPECT_EQ(e.end, (formats::save::objects::Pos{200, 47, 48, 72}));
    EXPECT_EQ(w.start, (formats::save::objects::Pos{x, 47, 48, 24}));
    EXPECT_EQ(w.end, (formats::save::objects::Pos{-1, 47, 48, 24}));
    EXPECT_EQ(std::tuple(e.line, e.line2, e.dx, e.dy), std::tuple(1, 5, 1, 0));
    EXPECT_EQ(std::tuple(w.line, w.line2, w.dx, w.dy), std::tuple(1, 5, -1, 0));
  }
  // Column 33 (the last): southward, then northward.
  for (std::size_t j = 0; j < 4; ++j) {
    // Seven avenues of eight trams come first, hence 56. The tile x is 33 * 5 + 2 = 167. For this
    // column line2 equals line, while row 1 above has 5, four more than its line.
    const auto& s = trams[56 + j];
    const auto& n = trams[60 + j];
    const auto y = static_cast<std::int16_t>(16 + 32 * j);
    EXPECT_EQ(s.start, (formats::save::objects::Pos{167, y, 24, 48}));
    EXPECT_EQ(s.end, (formats::save::objects::Pos{167, 160, 24, 48}));
    EXPECT_EQ(n.start, (formats::save::objects::Pos{167, y, 72, 48}));
    EXPECT_EQ(n.end, (formats::save::objects::Pos{167, -1, 72, 48}));
    EXPECT_EQ(std::tuple(s.line, s.line2, s.dx, s.dy), std::tuple(3, 3, 0, 1));
    EXPECT_EQ(std::tuple(n.line, n.line2, n.dx, n.dy), std::tuple(3, 3, 0, -1));
  }
}

TEST(SpawnTrams, LargeAndSmallCitiesSpaceTheirTrams) {
  struct Case {
    std::int32_t w, h;
    std::vector<std::int16_t> xs, ys;
  };
  // The starts begin half a step in: 20 with a step of 40 across, 16 with a step of 32 down. Twice
  // the width doubles the trams per row but leaves the step alone; the 20 x 16 city halves the
  // step to 20 and 16 and still gets four.
  const Case cases[] = {
      {80, 32, {20, 60, 100, 140, 180, 220, 260, 300}, {16, 48, 80, 112}},
      {80, 64, {20, 60, 100, 140, 180, 220, 260, 300}, {16, 48, 80, 112, 144, 176, 208, 240}},
      {20, 16, {10, 30, 50, 70}, {8, 24, 40, 56}},
      {41, 20, {20, 60, 100, 140}, {16, 48, 80, 112}},  // large by width: 40 x 32 steps
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.w * 100 + c.h);
    GameRng rng{5};
    const auto trams = steps::spawn_trams(rng, plan_of(c.w, c.h, {2}, {4}));
    ASSERT_EQ(trams.size(), 2 * (c.xs.size() + c.ys.size()));
    EXPECT_EQ(rng.drawn, trams.size());
    for (std::size_t j = 0; j < c.xs.size(); ++j) {
      EXPECT_EQ(trams[j].start.x, c.xs[j]);
      EXPECT_EQ(trams[c.xs.size() + j].start.x, c.xs[j]);
      EXPECT_EQ(trams[j].end.x, 5 * c.w);
    }
    // Columns follow both directions of the single row, so for an 80-wide city the first one is at
    // 2 * 8 = 16.
    const std::size_t col = 2 * c.xs.size();
    for (std::size_t j = 0; j < c.ys.size(); ++j) {
      EXPECT_EQ(trams[col + j].start.y, c.ys[j]);
      EXPECT_EQ(trams[col + c.ys.size() + j].start.y, c.ys[j]);
      EXPECT_EQ(trams[col + j].end.y, 5 * c.h);
    }
  }
  GameRng none{5};
  EXPECT_TRUE(steps::spawn_trams(none, plan_of(40, 32, {}, {})).empty());
  EXPECT_EQ(none.drawn, 0u);
}

TEST(StartVehicleCount, CountedKindsAndTheSizeCap) {
  struct Case {
    std::int32_t w, h;
    std::uint32_t kind;
    std::int32_t capped, uncapped;
  };
  // Kinds 0, 5 and 40 count for nothing; the other kinds give one vehicle per five blocks, so 1280
  // blocks give 256. The cap works in units of 150: 5120 blocks get four units, 600, while 1000
  // and 1500 blocks get one. Below the cap nothing changes: 100 blocks give 20 either way.
  const Case cases[] = {
      {40, 32, 0, 0, 0},       {40, 32, 5, 0, 0},         {40, 32, 40, 0, 0},
      {40, 32, 1, 150, 256},   {40, 32, 39, 150, 256},    {40, 32, 57, 150, 256},
      {10, 10, 18, 20, 20},    {80, 64, 42, 600, 1024},   {50, 20, 4, 150, 200},
      {50, 30, 6, 150, 300},  // 1500 blocks: one cap unit
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.w * 1000 + c.kind);
    const auto plan = plan_of(c.w, c.h, {}, {}, c.kind);
    EXPECT_EQ(steps::start_vehicle_count(plan), c.capped);
    EXPECT_EQ(steps::start_vehicle_count(plan, false), c.uncapped);
  }
}

TEST(SpawnBirds, OneDrawPerBirdAndThePlacement) {
  // With 0 frames there is no valid modulo, so the frame is 0, yet the draw is still taken and the
  // later draws keep their place.
  for (const std::uint8_t frames : {0, 6}) {
    SCOPED_TRACE(frames);
    const auto lookup = [frames](std::uint16_t type, std::uint8_t anim, std::uint8_t dir) -> std::uint8_t {
      EXPECT_EQ(std::tuple(type, anim, dir), std::tuple(20, 0, 0));
      return frames;
    };
    GameRng rng{4242}, twin{4242};
    const auto flocks = steps::spawn_birds(rng, 30, lookup);
    ASSERT_EQ(flocks.size(), 30u);
    std::array<int, 3> shapes{};
    for (const auto& f : flocks) {
      const auto frame = [&] { return static_cast<std::uint8_t>(frames == 0 ? (twin.next(), 0) : twin.next() % frames); };
      EXPECT_EQ(f.leader.frame, frame());
      // The shape draw falls between the leader's frame and the followers' frames. 0 gives the
      // first follower only, 1 the second only, and 2 both.
      const std::uint32_t n = twin.next() % 3;
      ++shapes[n];
      EXPECT_EQ(f.follower_1.has_value(), n != 1);
      EXPECT_EQ(f.follower_2.has_value(), n != 0);
      if (f.follower_1) { EXPECT_EQ(f.follower_1->frame, frame()); }
      if (f.follower_2) { EXPECT_EQ(f.follower_2->frame, frame()); }
      // Placement comes last in each flock's draws. Clearing the leader's position on the copy
      // shows that respawn_in sets it again, and the full comparison covers the followers too.
      sim::people::birds::Flock placed = f;
      placed.leader.x = placed.leader.y = 0;
      sim::people::birds::respawn_in(40, 32, placed, twin);
      EXPECT_EQ(placed, f);
      for (const auto* b : {&f.leader, f.follower_1 ? &*f.follower_1 : nullptr}) {
        if (!b) continue;
        EXPECT_EQ(std::tuple(b->sprite, b->climb, b->altitude, b->anim), std::tuple(20, 1, 0, 0));
      }
    }
    EXPECT_EQ(rng, twin);
    EXPECT_EQ(rng.drawn, twin.drawn);
    // The product is positive only if all three shapes turned up among the 30 flocks.
    EXPECT_GT(shapes[0] * shapes[1] * shapes[2], 0);
  }
  GameRng one{9};
  // An empty lookup is accepted: the frame is 0 and the one draw is still spent.
  const auto b = steps::new_bird(one, {});
  EXPECT_EQ(one.drawn, 1u);
  EXPECT_EQ(std::tuple(b.sprite, b.frame, b.climb, b.x, b.heading), std::tuple(20, 0, 1, 0, 0));
}

TEST(SpawnVehicles, DrawsInOrderAndMarksTheStopTile) {
  auto w = city_fx::city_of(2, 2);
  // A business with doors in block 0, the rest street.
  for (std::uint32_t x = 1; x < 4; ++x)
    for (std::uint32_t y = 1; y < 4; ++y) {
      auto& t = city_fx::tile(w, x, y);
      t.kind = 3;
    }
  auto map = sim::world::map::Map::from_game(w.game);
  map.index_kinds();
  map.doors.assign(1, {0, 0, 0, 0});
  for (auto& b : map.blocks) b.land_value = 200;
  // Copied before the call, since spawn_vehicles changes the map and the replay must start from
  // the same state.
  const auto before = map;
  GameRng rng{31337}, twin{31337};
  const auto made = sv::spawn_vehicles(rng, map, 12, 0x0A0B0C);
  ASSERT_EQ(made.size(), 12u);
  auto replay = before;
  std::size_t trucks = 0;
  for (const auto& v : made) {
    // Drawn first but used only after the nibble: an even value makes a truck, an odd one a car.
    const std::uint32_t g = twin.next();
    const auto dest = sim::map::path::random_vehicle_destination(replay, twin, std::nullopt, 1000000);
    EXPECT_EQ(v.destination, dest);
    auto pos = dest ? *dest : sim::world::Pos::none();
    sim::map::path::door_step(replay, twin, pos, 1);
    sim::map::path::lane_spot(replay, twin, pos);
    EXPECT_EQ(v.position, pos);
    EXPECT_EQ(v.start.nibble, twin.next() & 15);
    std::uint8_t dirs = 0;
    if (g % 2 == 0) {
      ++trucks;
      // The dirs value comes from the packed argument 0x0A0B0C: the high byte for trucks, the
      // middle one for the one car in ten of type 14, the low one for ordinary cars.
      EXPECT_EQ(v.start.type, (std::array<std::uint16_t, 4>{8, 16, 17, 18}[twin.next() & 3]));
      EXPECT_EQ(std::tuple(v.start.truck, v.start.car_kind), std::tuple(1, 0));
      dirs = 0x0A;
    } else {
      const bool rare = twin.next() % 10 == 0;
      EXPECT_EQ(v.start.type, rare ? 14 : 9);
      EXPECT_EQ(std::tuple(v.start.truck, v.start.car_kind), std::tuple(0, rare ? 1 : 0));
      dirs = rare ? 0x0B : 0x0C;
    }
    const auto stop = sim::law::police_car::place_stop(replay, twin, dirs, pos);
    EXPECT_EQ(v.found, stop.stop);
    EXPECT_EQ(std::tuple(v.start.x, v.start.y, v.start.heading), std::tuple(stop.start.x, stop.start.y, stop.heading));
    // The replay has to mark the stop itself, so that the next vehicle is worked out on the same
    // map state that spawn_vehicles had by then.
    if (auto t = replay.tile_mut(stop.stop.x, stop.stop.y)) t.tile->flags2c |= 0x80;
    EXPECT_EQ(v.start.state_bits, twin.next() % 7 == 0 ? 1 : 0);
    if (const auto* t = map.tile(stop.stop.x, stop.stop.y)) { EXPECT_NE(t->flags2c & 0x80, 0u); }
  }
  EXPECT_EQ(rng, twin);
  // Both branches above must have been taken, or half of the replay would go untested.
  EXPECT_GT(trucks, 0u);
  EXPECT_LT(trucks, 12u);

  GameRng none{1};
  EXPECT_TRUE(sv::spawn_vehicles(none, map, 0, 0x101010).empty());
  EXPECT_EQ(none.drawn, 0u);
}

}  // namespace
