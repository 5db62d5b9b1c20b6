// The small rules of the tick: frames, sparks, sound bursts, birds and the
// vehicle frame counts.
#include <gtest/gtest.h>

#include "sim/vehicles/frames.hpp"
#include "sim/people/birds.hpp"
#include "sim/vehicles/vehicle_anims.hpp"
#include "sim/world/sound_burst.hpp"

namespace {

using namespace sim::vehicles::frames;
using sim::core::rng::GameRng;

// A reference stream: a fresh generator with the same seed yields the same values as the one
// handed to the code under test, so expectations can be stated per draw without touching that
// generator.
std::vector<std::uint32_t> draws(std::uint32_t seed, std::size_t n) {
  GameRng g{seed};
  std::vector<std::uint32_t> v;
  for (std::size_t i = 0; i < n; ++i) v.push_back(g.next());
  return v;
}

TEST(TickFrames, VehicleFacingPairs) {
  // The facing is frame plus step, wrapped into 0..count-1, and the opposite lies count / 2
  // further on, wrapped again. With a count of 8, frame 0 and step -20 give 4, and 4 + 4 wraps to
  // 0. The odd count 5 halves to 2, so 3 pairs with 0.
  struct Case {
    std::uint8_t frame;
    std::int8_t step;
    std::uint8_t count;
    std::uint8_t facing, opposite;
  };
  // The row 250 + 10 with count 255 passes the range of a byte: the sum 260 has to be formed in a
  // wider type to wrap to 5, whose opposite is 5 + 127 = 132.
  for (auto c : {Case{0, -1, 8, 7, 3}, Case{7, 1, 8, 0, 4}, Case{3, 0, 5, 3, 0}, Case{0, -20, 8, 4, 0},
                 Case{250, 10, 255, 5, 132}, Case{0, 0, 1, 0, 0}}) {
    auto [f, o] = vehicle_frames(c.frame, c.step, c.count);
    EXPECT_EQ(f, c.facing) << int(c.frame) << " " << int(c.step) << " " << int(c.count);
    EXPECT_EQ(o, c.opposite) << int(c.frame) << " " << int(c.step) << " " << int(c.count);
  }
}

TEST(TickFramesDeathTest, ZeroCountIsRefused) { EXPECT_DEATH(vehicle_frames(0, 0, 0), "frame count of 0"); }

TEST(TickFrames, SparkStepDrawsTwiceOrSkips) {
  GameRng g{3};
  auto d = draws(3, 2);
  // Bit 7 is clear on entry, so both draws happen: the first decides bit 7 by its lowest bit, the
  // second sets bit 0 when it is a multiple of 8.
  std::uint32_t f = spark_flicker(0x7E, g);  // the other bits are kept
  EXPECT_EQ(f, 0x7Eu | (d[0] & 1) << 7 | (d[1] % 8 == 0 ? 1u : 0u));
  GameRng twice{3};
  twice.next();
  twice.next();
  EXPECT_EQ(g.state, twice.state);
  GameRng s{3};
  // With bit 7 already set the call only clears it; bit 0 survives, so 0x81 becomes 0x01.
  EXPECT_EQ(spark_flicker(0x81, s), 0x01u);
  EXPECT_EQ(s.state, 3u);  // no draw
  // A carriage advances its frame first.
  std::uint8_t frame = 3;
  std::uint32_t flags = 0x80;
  // Frame 3 of 4 wraps to 0. The flags start with bit 7 set, so this tick takes the branch without
  // draws and ends at 0.
  carriage_tick(frame, flags, 4, s);
  EXPECT_EQ(frame, 0);
  EXPECT_EQ(flags, 0u);
}

TEST(TickFrames, BirdWobble) {
  // Altitude 10 climbing at speed 1 reaches 11 and turns down whatever B says.
  GameRng g{1};
  std::uint8_t frame = 6;
  std::int32_t alt = 10, climb = 1;
  // Frame 6 of 7 is the last one and wraps to 0 in the same call that moves the altitude.
  bird_wobble(frame, alt, climb, 7, 1, g);
  EXPECT_EQ(frame, 0);
  EXPECT_EQ(alt, 11);
  EXPECT_EQ(climb, -1);
  // A first draw that is a multiple of 16 keeps the climb and draws once.
  for (std::uint32_t seed = 0; seed < 200; ++seed) {
    // Only a seed whose first value is a multiple of 16 reaches the branch wanted here; the loop
    // tests the first such seed and stops.
    if (draws(seed, 1)[0] % 16 != 0) continue;
    GameRng h{seed};
    std::uint8_t f = 0;
    std::int32_t a = 0, c = 1;
    bird_wobble(f, a, c, 8, 2, h);
    EXPECT_EQ(c, 1);
    // One draw is one step of the state, times 214013 plus 2531011, so equality here rules out a
    // second draw.
    EXPECT_EQ(h.state, GameRng{seed}.state * 214013u + 2531011u);
    break;
  }
}

TEST(TickSoundBurst, CycleOfAWaitingAndALoudPhase) {
  sim::world::SoundBurst b;
  b.limit = 8;
  b.left = 5;
  GameRng g{9};
  auto d = draws(9, 2);
  std::vector<std::pair<int, std::pair<bool, std::uint8_t>>> played;
  // With limit 8 the sounds fall on steps 1, 9 and 18. By step 10 the phase is 1, step 18 takes
  // the first draw, and step 19 takes the second and returns to phase 0.
  for (int step = 1; step <= 19; ++step) {
    auto r = b.tick(g);
    if (r.first) played.push_back({step, r});
    if (step == 10) {
      EXPECT_EQ(b.phase, 1);
    }
    if (step == 18) {
      EXPECT_EQ(g.state, GameRng{9}.state * 214013u + 2531011u);
    }
  }
  // An assertion rather than an expectation, because the lines below index three entries.
  ASSERT_EQ(played.size(), 3u);
  EXPECT_EQ(played[0].first, 1);
  EXPECT_EQ(played[0].second.second, 3);
  EXPECT_EQ(played[1].first, 9);
  EXPECT_EQ(played[2].first, 18);
  EXPECT_EQ(played[2].second.second, (d[0] & 1) ? 4 : 5);
  EXPECT_EQ(b.phase, 0);
  // The new limit is 8, 16, 24 or 32, by the second draw modulo 4.
  EXPECT_EQ(b.limit, static_cast<std::int32_t>(8 * (d[1] % 4) + 8));
  EXPECT_EQ(b.left, 4);
  // With one loud sound left, the burst is done after it.
  sim::world::SoundBurst last;
  last.phase = 1;
  last.left = 1;
  last.limit = 8;
  GameRng h{1};
  EXPECT_TRUE(last.tick(h).first);
  EXPECT_TRUE(last.done);
  // A finished burst stays silent when it is ticked again.
  EXPECT_FALSE(last.tick(h).first);
}

// The birds start at 48, the middle of a tile 96 units wide. Followers are whole copies, so the
// leader's fields must be set before they are taken.
sim::people::birds::Flock flock_at(std::int16_t x, std::int16_t y, bool followers) {
  sim::people::birds::Flock f;
  f.leader.x = x;
  f.leader.y = y;
  f.leader.sx = 48;
  f.leader.sy = 48;
  if (followers) {
    f.follower_1 = f.leader;
    f.follower_2 = f.leader;
  }
  return f;
}

TEST(TickBirds, FlightAndRespawnDraws) {
  sim::people::birds::FrameLookup frames = [](std::uint16_t, std::uint8_t, std::uint8_t) -> std::uint8_t { return 4; };
  sim::people::birds::OnMap on_map = [](std::int16_t x, std::int16_t y) { return x >= 0 && y >= 0 && x < 200 && y < 160; };
  // At speed 1 a bird moves 4 units a step and changes tile every 24 steps.
  auto f = flock_at(10, 10, false);
  GameRng g{5};
  int changes = 0;
  // 48 steps of 4 units make 192 units, exactly two tiles of 96, hence two changes of x.
  for (int i = 0; i < 48; ++i) {
    auto before = f.leader;
    EXPECT_FALSE(sim::people::birds::bird_fly(f, 1, frames, on_map, g));
    changes += before.x != f.leader.x;
  }
  EXPECT_EQ(changes, 2);
  // The leader leaves the map while a follower stays on it: no respawn.
  auto edge = flock_at(199, 50, true);
  // One step takes the leader from 95 to 99, past the 96 units of tile 199 and onto x 200, which
  // is off the map. The followers at 0 and 48 stay in their tile.
  edge.leader.sx = 95;
  edge.follower_1->sx = 0;
  EXPECT_FALSE(sim::people::birds::bird_fly(edge, 1, frames, on_map, g));
  // All of them leave it: the flock is gone.
  auto out = flock_at(199, 50, true);
  out.leader.sx = out.follower_1->sx = out.follower_2->sx = 95;
  EXPECT_TRUE(sim::people::birds::bird_fly(out, 1, frames, on_map, g));
  // Respawn: exactly eight draws in table order.
  auto r = flock_at(0, 0, true);
  GameRng s{11};
  auto d = draws(11, 8);
  sim::people::birds::respawn_in(40, 32, r, s);
  // Comparing the state fixes the number of draws; the checks after it fix which draw feeds which
  // field.
  EXPECT_EQ(s.state, [] {
    GameRng h{11};
    for (int i = 0; i < 8; ++i) h.next();
    return h.state;
  }());
  // The map side is five times the argument: 40 gives 200 and 32 gives 160, and below 60 gives
  // 300.
  EXPECT_EQ(r.leader.x, static_cast<std::int16_t>(d[0] % 200));
  EXPECT_EQ(r.leader.y, static_cast<std::int16_t>(d[1] % 160));
  EXPECT_EQ(r.dx, (d[2] & 1) ? 1 : -1);
  EXPECT_EQ(r.dy, (d[3] & 1) ? 1 : -1);
  EXPECT_EQ(r.follower_1->x, r.leader.x);
  EXPECT_EQ(r.follower_2->heading, r.leader.heading);
  // Without followers the same eight draws are made.
  auto alone = flock_at(0, 0, false);
  GameRng a{11};
  sim::people::birds::respawn_in(60, 40, alone, a);
  // The four follower draws are used up even when there is nobody to place, so the random stream
  // after a respawn does not depend on the size of the flock.
  EXPECT_EQ(a.state, s.state);
  EXPECT_EQ(alone.leader.x, static_cast<std::int16_t>(d[0] % 300));
}

TEST(TickBirds, RespawnOffsetsByDirection) {
  // Find seeds for each flight direction and check the follower offsets.
  int seen = 0;
  for (std::uint32_t seed = 0; seed < 64 && seen < 4; ++seed) {
    auto d = draws(seed, 8);
    const int dx = (d[2] & 1) ? 1 : -1, dy = (d[3] & 1) ? 1 : -1;
    auto f = flock_at(0, 0, true);
    GameRng g{seed};
    sim::people::birds::respawn_in(40, 32, f, g);
    // Draws 4 to 7 feed the first follower's sx and sy, then the second's, in that order for every
    // direction; only the ranges change.
    std::uint32_t a = d[4], b = d[5], c = d[6], e = d[7];
    std::array<std::uint32_t, 4> want;
    // Each follower has one coordinate in the middle band 44..51 and the other in a side band,
    // 27..40 or 56..69. The unsigned subtraction cannot wrap, since at most 13 is taken from 40.
    if (dx > 0 && dy > 0) want = {40 - a % 14, 44 + b % 8, 44 + c % 8, 56 + e % 14};
    else if (dx > 0) want = {44 + a % 8, 40 - b % 14, 40 - c % 14, 44 + e % 8};
    else if (dy > 0) want = {56 + a % 14, 44 + b % 8, 44 + c % 8, 40 - e % 14};
    else want = {44 + a % 8, 56 + b % 14, 56 + c % 14, 44 + e % 8};
    EXPECT_EQ(f.follower_1->sx, want[0]);
    EXPECT_EQ(f.follower_1->sy, want[1]);
    EXPECT_EQ(f.follower_2->sx, want[2]);
    EXPECT_EQ(f.follower_2->sy, want[3]);
    // Indexed by the signs of dx and dy: flying with both positive gives heading 6, with both
    // negative 2.
    static const std::uint8_t heading[2][2] = {{2, 0}, {4, 6}};
    EXPECT_EQ(f.leader.heading, heading[dx > 0][dy > 0]);
    ++seen;
  }
}

TEST(TickBirds, RecordReadAndWrite) {
  sim::people::birds::Record r;
  r.base.pos = {3, 4, 10, 20};
  r.base.sprite = 12;
  // The record keeps signed values in unsigned fields, so -3 is stored as its 32-bit wrap and has
  // to come back as -3.
  r.altitude = static_cast<std::uint32_t>(-3);
  r.dx = static_cast<std::uint32_t>(-1);
  r.dy = 1;
  // Three different chain lengths, so that a mix-up between chains shows in the numbers below.
  r.a.v.resize(2);
  r.b.v.resize(1);
  r.c.v.resize(3);
  r.c.v[0].base.pos = {7, 8, 1, 2};
  auto f = sim::people::birds::read(r);
  EXPECT_EQ(f.leader.altitude, -3);
  EXPECT_EQ(f.leader.sprite, 12);
  EXPECT_EQ(f.dx, -1);
  // The second follower is the first member of chain c; it must exist before it is dereferenced.
  ASSERT_TRUE(f.follower_2);
  EXPECT_EQ(f.follower_2->x, 7);
  // The pair fits numbering from 0 through a, then b, then c: b begins at 2 and c at 2 + 1 = 3.
  // The marker count is 2 + 1 + 3.
  EXPECT_EQ(sim::people::birds::follower_numbers(r), (std::pair<std::uint8_t, std::uint8_t>{2, 3}));
  EXPECT_EQ(sim::people::birds::markers(r).size(), 6u);
  f.leader.x = 9;
  f.leader.sprite = 99;  // never written
  f.follower_2->altitude = 5;
  sim::people::birds::write(f, r);
  EXPECT_EQ(r.base.pos.x, 9);
  EXPECT_EQ(r.base.sprite, 12);
  EXPECT_EQ(r.c.v[0].altitude, 5u);
}

// Flying the record in place leaves the record, the draws and the answer
// that reading it, flying the flock and writing it back give: without
// followers, with either one, with both; across tile and map edges both
// ways, at speeds 1 and 3, with frame counts by sprite (0 among them).
TEST(TickBirds, TheRecordFliesAsReadFlyAndWrite) {
  auto frames = [](std::uint16_t t, std::uint8_t a, std::uint8_t d) -> std::uint8_t {
    // Yields 0, 3, 6, 9 or 12. Sprite 7 with action 1 and heading 2 sums to 10 and gives 0, while
    // sprites 8 and 9 give 3 and 6.
    return static_cast<std::uint8_t>((t + a + d) % 5 * 3);
  };
  auto on_map = [](std::int16_t x, std::int16_t y) { return x >= 0 && y >= 0 && x < 20 && y < 16; };
  struct Case {
    const char* name;
    std::size_t b, c;  // follower chain lengths
    std::int16_t x, y;
    std::int32_t dx, dy;
    std::uint8_t speed;
    bool leaves;
  };
  const Case cases[] = {
      {"alone, at the right edge", 0, 0, 18, 3, 1, 1, 3, true},
      {"first follower, at the top edge", 1, 0, 4, 1, -1, -1, 1, true},
      {"second follower only, at the bottom left", 0, 2, 1, 14, -1, 1, 3, true},
      {"both, at the left edge", 2, 1, 1, 8, -1, -1, 3, true},
      {"both, inside", 1, 1, 9, 9, 1, -1, 1, false},
  };
  for (const auto& c : cases) {
    sim::people::birds::Record r;
    r.base.pos = {c.x, c.y, 40, 60};
    r.base.sprite = 7;
    r.base.action = 1;
    r.base.heading = 2;
    r.altitude = static_cast<std::uint32_t>(-9);
    r.climb = static_cast<std::uint32_t>(-1);
    r.dx = static_cast<std::uint32_t>(c.dx);
    r.dy = static_cast<std::uint32_t>(c.dy);
    r.a.v.resize(1);
    r.b.v.resize(c.b);
    r.c.v.resize(c.c);
    for (auto* chain : {&r.b, &r.c})
      for (auto& m : chain->v) {
        m.base = r.base;
        // The chains start at 90 and 3 within the tile, against 40 for the leader, so the birds
        // cross tile edges on different steps.
        m.base.pos.sx = static_cast<std::uint8_t>(chain == &r.b ? 90 : 3);
        m.base.sprite = static_cast<std::uint16_t>(chain == &r.b ? 8 : 9);
        m.altitude = 9;
        m.climb = 1;
      }
    // Copied only once the record is complete; from here each copy advances by its own path with
    // its own generator of the same seed.
    sim::people::birds::Record plain = r;
    GameRng g{21}, h{21};
    int gone = 0;
    for (int step = 0; step < 120; ++step) {
      auto f = sim::people::birds::read(plain);
      const bool want = sim::people::birds::fly(f, c.speed, frames, on_map, h);
      sim::people::birds::write(f, plain);
      const bool got = sim::people::birds::fly_record(r, c.speed, frames, on_map, g);
      // Each step builds on the one before, so the test stops at the first difference instead of
      // reporting its consequences.
      ASSERT_EQ(got, want) << c.name << " step " << step;
      ASSERT_TRUE(r == plain) << c.name << " step " << step;
      ASSERT_EQ(g.state, h.state) << c.name << " step " << step;
      gone += got;
    }
    // Makes sure a case really reaches the outcome it is meant for, since the two paths could also
    // agree without a flock ever leaving.
    EXPECT_EQ(gone > 0, c.leaves) << c.name;
  }
}

TEST(TickVehicleAnims, LookupsNeverFail) {
  formats::vehicles::VehicleSprites s;
  sim::vehicles::VehicleAnims empty = sim::vehicles::VehicleAnims::from_sprites(s);
  // With no types loaded at all the answer is 8, unlike the 1 given below for a type outside a
  // filled table.
  EXPECT_EQ(empty.frames(0, 0, 0), 8);
  EXPECT_EQ(empty.engine_frames(0), 8);
  s.types.resize(40);
  s.types[6].anims.resize(1);
  s.types[6].anims[0].directions.resize(2);
  // 300 frames do not fit a byte; the count is held at 255 rather than wrapping to 44.
  s.types[6].anims[0].directions[0].resize(300);
  s.types[2].parts.resize(1);
  s.types[2].parts[0].dirs.resize(1);  // a part direction with no frames
  s.types[2].anims.resize(1);
  s.types[2].anims[0].directions.resize(1);
  auto v = sim::vehicles::VehicleAnims::from_sprites(s);
  EXPECT_EQ(v.frames(300, 0, 0), 1);
  EXPECT_EQ(v.frames(6, 0, 0), 255);
  EXPECT_EQ(v.frames(6, 0, 1), 1);  // no frames: 0 read as 1
  EXPECT_EQ(v.carriage_frames(0), 255);
  EXPECT_EQ(v.engine_frames(0), 1);  // type 15 has no animation 0
  // The part lookup reports a missing count as 0, whereas the animation lookup on the next line
  // raises it to 1.
  EXPECT_EQ(v.part_frames(2, 0, 0), 0);
  EXPECT_EQ(v.anim_frames(2, 0, 0), 1);
  // A type of -1 must answer like 0xFFFF, its value as an unsigned 16-bit number, which is far
  // beyond the 40 types.
  EXPECT_EQ(v.part_frames(-1, 0, 0), v.frames(0xFFFF, 0, 0));
}

}  // namespace
