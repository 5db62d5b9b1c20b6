/*
 * Drives an engine and its carriages tick by tick over a map of 40 by 30 tiles and checks speed,
 * stops, carriage places, sprite frames and the saved carriage record. A place on the track is
 * tile * 96 + fine, and the speed is added to it or taken from it by direction. States seen here
 * are 0 stopped, 1 speeding up, 2 cruising, 3 braking and 4 creeping. Random draws are checked by
 * count and order, because each extra draw would shift the later ones.
 */
#include "sim/vehicles/train/train.hpp"

#include <gtest/gtest.h>

#include "sim/map/path/street_fx.hpp"
#include "sim/core/rng.hpp"

namespace {

using namespace sim::vehicles::train;
using sim::core::rng::GameRng;

// The context points at this object's own next_id, so a copied Rig would go on counting in the one
// it was copied from.
struct Rig {
  std::uint32_t next_id = 500;
  Context ctx;
  Rig() {
    ctx.next_game_id = &next_id;
    ctx.on_map = [](std::int16_t x, std::int16_t y) { return x >= 0 && y >= 0 && x < 40 && y < 30; };
    ctx.engine_frames = [](std::uint8_t) { return std::uint8_t{4}; };
    ctx.carriage_frames = [](std::uint8_t) { return std::uint8_t{3}; };
    ctx.height = 6;
    ctx.column = 3;
    ctx.engine_f48 = 7;
    ctx.carriage_f48 = 9;
  }
};

// A train moving down through the middle of the map, far from its stops.
Engine cruising() {
  // The place is 10 * 96 + 0 = 960, and with both stops at 100000 nothing makes the train brake. A
  // test that turns the train upward must move the stops to the negative side, or they would count
  // as passed.
  Engine e;
  e.direction = 1;
  e.x = 17;
  e.y = 10;
  e.sx = 48;
  e.sy = 0;
  e.state = 2;
  e.speed = 8;
  e.stop_a = 100000;
  e.stop_b = 100000;
  e.carriages = 4;
  e.game_id = 77;
  e.flags = 0x80;  // the first spark step is skipped
  return e;
}

TEST(Train, AcceleratesAndBrakesEverySixtyTicks) {
  Rig rig;
  std::array<Carriage, 4> cars{};
  Engine e = cruising();
  e.state = 1;
  e.speed = 0;
  // With the timer at 1 the first tick already adds 2 to the speed. The further steps come 60
  // ticks apart, so 8 is reached in tick 181, well inside the limit of 300.
  e.accelerate_timer = 1;
  std::vector<std::int16_t> speeds;
  GameRng rng{1};
  for (int t = 0; t < 60 * 5 && e.state == 1; ++t) {
    const std::int16_t before = e.speed;
    train_move(e, cars, rig.ctx, rng);
    if (e.speed != before) speeds.push_back(e.speed);
  }
  EXPECT_EQ(speeds, (std::vector<std::int16_t>{2, 4, 6, 8}));
  EXPECT_EQ(e.state, 2);
  // Braking: the cruising train passes stop A, with stop B behind it.
  e.stop_a = e.y * 96 + e.sy - 1;
  // A stop B behind the train lets it rest in state 0; one still ahead would make it creep in
  // state 4, as the next test shows.
  e.stop_b = e.stop_a - 1000;
  train_move(e, cars, rig.ctx, rng);
  EXPECT_EQ(e.state, 3);
  EXPECT_EQ(e.brake_timer, 59);
  speeds.clear();
  int ticks = 0;
  while (e.state == 3 && ticks < 1000) {
    const std::int16_t before = e.speed;
    train_move(e, cars, rig.ctx, rng);
    ++ticks;
    if (e.speed != before) speeds.push_back(e.speed);
  }
  EXPECT_EQ(speeds, (std::vector<std::int16_t>{6, 4, 2, 0}));
  // The tick that began the braking used up one of the first 60, so 59 lead to speed 6 and three
  // full rounds of 60 lead to 0.
  EXPECT_EQ(ticks, 59 + 60 * 3);
  EXPECT_EQ(e.state, 0);
  EXPECT_EQ(e.stopped_once, 1u);
  EXPECT_EQ(e.countdown, 99);  // counted once in the tick it stopped
  // Starts at 1 for the tick in which the train came to rest, since that tick already took the
  // countdown from 100 to 99.
  int stopped = 1;
  while (e.state == 0) {
    train_move(e, cars, rig.ctx, rng);
    ++stopped;
  }
  EXPECT_EQ(stopped, 100);
  EXPECT_EQ(e.state, 1);
  EXPECT_EQ(e.stopped_once, 1u);  // no second braking this crossing
}

TEST(Train, StoppedShortOfItsStopCreeps) {
  Rig rig;
  std::array<Carriage, 4> cars{};
  Engine e = cruising();
  e.state = 0;
  e.speed = 0;
  e.countdown = 100;
  e.stop_b = e.y * 96 + e.sy + 9;
  GameRng rng{1};
  train_move(e, cars, rig.ctx, rng);
  EXPECT_EQ(e.state, 4);
  EXPECT_EQ(e.speed, 2);
  EXPECT_EQ(e.countdown, 100);  // not counted while creeping
  while (e.state == 4) train_move(e, cars, rig.ctx, rng);
  EXPECT_EQ(e.state, 0);
  EXPECT_EQ(e.speed, 0);
  EXPECT_EQ(e.countdown, 99);
}

TEST(Train, CarriagesFollowTheEngine) {
  Rig rig;
  std::array<Carriage, 4> cars{};
  for (auto& c : cars) c.flags = 0x80;
  Engine e = cruising();
  e.y = 1;
  e.sy = 27;
  GameRng rng{1};
  // The first carriage's place is C - 132, here -1. That lies before the track, so the carriage
  // has tile -1 and fine 48, not the fine 95 that splitting -1 by 96 would give.
  train_move(e, cars, rig.ctx, rng);  // C = 96 + 27 + 8 = 131
  EXPECT_EQ(cars[0].y, -1);
  EXPECT_EQ(cars[0].sy, 48);
  e = cruising();
  e.y = 1;
  e.sy = 28;
  train_move(e, cars, rig.ctx, rng);  // C = 132
  EXPECT_EQ(cars[0].y, 0);
  EXPECT_EQ(cars[0].sy, 0);
  EXPECT_EQ(cars[0].x, 17);
  // Moving up from tile 0, fine 0 at speed 8: carried to tile -1, fine 88.
  Engine up = cruising();
  up.direction = 0;
  up.y = 0;
  up.sy = 0;
  up.stop_a = -100000;
  up.stop_b = -100000;
  train_move(up, cars, rig.ctx, rng);
  // The new place is 0 - 8 = -8, split as -1 * 96 + 88. Division that rounds toward zero would
  // leave the engine in tile 0 with a negative fine part.
  EXPECT_EQ(up.y, -1);
  EXPECT_EQ(up.sy, 88);
  // Going up, carriages lie at higher places than the engine: the first 116 behind it, the next
  // 132 further. For cars[1] that is -8 + 248 = 240, which is tile 2.
  EXPECT_EQ(cars[1].y, (-96 + 88 + 116 + 132) / 96);
}

TEST(Train, OnlyTheCountedCarriagesMoveAndDraw) {
  Rig rig;
  std::array<Carriage, 4> cars{};
  cars[2].y = 33;
  cars[3].frame = 2;
  Engine e = cruising();
  e.carriages = 2;
  GameRng rng{5}, check{5};
  train_move(e, cars, rig.ctx, rng);
  // Two carriages, two spark draws each (their skip bits are clear).
  for (int i = 0; i < 4; ++i) check.next();
  EXPECT_EQ(rng, check);
  EXPECT_EQ(cars[0].frame, 1);
  EXPECT_EQ(cars[2].y, 33);
  EXPECT_EQ(cars[3].frame, 2);
  // A stopped train makes no spark draws.
  Engine still = cruising();
  still.state = 0;
  still.speed = 0;
  still.countdown = 50;
  // Stop B at 0 lies behind the place 960, so the train stays stopped and does not start to creep.
  still.stop_b = 0;
  GameRng quiet{5};
  train_move(still, cars, rig.ctx, quiet);
  EXPECT_EQ(quiet.state, 5u);
}

TEST(Train, ReentryDrawsThreeTimesAndTheEngineSparksAfter) {
  Rig rig;
  std::array<Carriage, 4> cars{};
  for (auto& c : cars) c.flags = 0x80;
  // Leaving the map at the bottom (30 tiles): the move takes the engine
  // into row 32 and its one carriage into row 30.
  Engine e = cruising();
  e.y = 31;
  // The engine goes from 31 * 96 + 90 = 3066 to 3074, which is row 32. The carriage, 132 behind,
  // is at 2942 in row 30, just past the last map row 29.
  e.sy = 90;
  e.stopped_once = 1;
  e.carriages = 1;
  e.flags = 0;
  GameRng rng{11}, check{11};
  const auto sites = street_fx::draw_sites([&] { train_tick(e, cars, rig.ctx, rng); });
  // The carriage's spark is skipped; direction, count and stop jitter; the engine's spark.
  ASSERT_EQ(sites.size(), 5u);
  EXPECT_EQ(sites[0], "sim/vehicles/train/train.cpp");
  EXPECT_EQ(sites[3], "sim/vehicles/frames.cpp");
  // Replays the draws in the order the train makes them, so these three must keep their order. The
  // count comes out as 2 to 4 and the jitter as 0 to 31.
  const std::uint32_t dir = check.next() % 2, count = check.next() % 3 + 2, jitter = check.next() % 32;
  EXPECT_EQ(e.direction, dir);
  EXPECT_EQ(e.carriages, count);
  EXPECT_EQ(e.state, 2);
  EXPECT_EQ(e.speed, 8);
  EXPECT_EQ(e.game_id, 500u);
  EXPECT_EQ(cars[0].game_id, 501u);
  // All four carriages get a number, whatever count was drawn, so re-entry uses up five: 500 for
  // the engine and 501 to 504.
  EXPECT_EQ(cars[3].game_id, 504u);
  EXPECT_EQ(rig.next_id, 505u);
  EXPECT_EQ(e.f48, 7);
  EXPECT_EQ(cars[2].f48, 9);
  EXPECT_EQ(e.x, 17);
  EXPECT_EQ(e.stopped_once, 0u);
  const std::int32_t length = static_cast<std::int32_t>(count) * 66;
  if (dir == 1) {
    EXPECT_EQ(e.y, 0);
    EXPECT_EQ(e.stop_b, length - 264);
    // Stop A lies 616 plus the jitter before stop B in the direction of travel. With 3 carriages
    // and a jitter of 10, the length is 198, stop B is -66 and stop A is -692; going up they are
    // 546 and 1172.
    EXPECT_EQ(e.stop_a, e.stop_b - static_cast<std::int32_t>(jitter) - 616);
    EXPECT_EQ(e.anim, 0);
    EXPECT_EQ(e.opposite, 5);
  } else {
    EXPECT_EQ(e.y, 29);
    EXPECT_EQ(e.sy, 94);
    EXPECT_EQ(e.stop_b, -length + 744);
    EXPECT_EQ(e.stop_a, -length + static_cast<std::int32_t>(jitter) + 1360);
    EXPECT_EQ(e.anim, 5);
  }
}

TEST(Train, NoReentryBeforeTheStationStop) {
  Rig rig;
  std::array<Carriage, 4> cars{};
  for (auto& c : cars) c.flags = 0x80;
  Engine e = cruising();
  e.y = 29;
  e.sy = 90;
  e.y = 31;
  e.carriages = 1;
  GameRng rng{11};
  train_move(e, cars, rig.ctx, rng);
  EXPECT_EQ(e.y, 32);
  // The skip bits suppress the sparks of engine and carriage, so an unchanged state means that no
  // new direction, count or jitter was drawn either.
  EXPECT_EQ(rng.state, 11u);
}

TEST(Train, FramesFromTheTrackPosition) {
  Rig rig;
  std::array<Carriage, 4> cars{};
  Engine e = cruising();
  e.carriages = 0;
  e.y = 2;
  e.sy = 0;
  GameRng rng{1};
  // The place after the move picks the frame: 200 / 6 = 33, and 33 % 4 = 1.
  EXPECT_EQ(train_move(e, cars, rig.ctx, rng), ((2 * 96 + 8) / 6) % 4);
  Engine up = cruising();
  up.carriages = 0;
  up.direction = 0;
  up.stop_a = -100000;
  up.stop_b = -100000;
  up.y = 2;
  up.sy = 20;
  // Going up, the frames run backwards: the place is 212 - 8 = 204, 204 / 6 = 34, 34 % 4 = 2, and
  // 3 - 2 gives frame 1.
  EXPECT_EQ(train_move(up, cars, rig.ctx, rng), 4 - 1 - ((2 * 96 + 12) / 6) % 4);
}

TEST(Train, CarriageRecords) {
  Carriage c;
  c.anim = 3;
  c.frame = 2;
  c.flags = 0x81;
  c.game_id = 44;
  const auto r = carriage_record(c, 12);
  EXPECT_EQ(r.base.base.kind, 10);
  EXPECT_EQ(r.base.base.sprite, 6);
  EXPECT_EQ(r.base.base.pos, (formats::save::objects::Pos{-1, -1, 48, 48}));
  EXPECT_EQ(r.base.base.heading, 3);
  EXPECT_EQ(r.base.base.frame, 2);
  EXPECT_EQ(r.base.flags, 0x81);
  EXPECT_EQ(decode_spark(encode_spark(0x01)), 0x01u);
  // The flag byte 0x81 would also come through with no translation at all, so bit 0x80 turning
  // into 0x01 is checked on its own.
  EXPECT_EQ(encode_spark(0x80), 0x01);
  EXPECT_EQ(r.base.motion[0], 12);
  EXPECT_EQ(r.base.course.v[7], 44u);
  EXPECT_EQ(r.base.depth, 12);
}

}  // namespace
