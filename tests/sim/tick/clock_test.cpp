/*
 * Checks the tick clock on its own, then the tick state that carries one. The clock tests call
 * begin and finish in pairs: begin answers with the tick's half and counter, or STOPPED once the
 * week is over, and the clock's time is read after finish. The tick state tests start from a bare
 * world and then replace tables through builder calls, each of which takes the state and hands it
 * on.
 */
#include "sim/tick/clock.hpp"

#include <gtest/gtest.h>

#include "sim/world/world_fx.hpp"
#include "sim/tick/run/tick_state.hpp"
#include "support/synth_install.hpp"

namespace {

using sim::core::rng::GameRng;
using sim::tick::Clock;

// Ticks 0, 256 and 512 draw, hence three draws in 600 ticks. The second generator has the same
// seed and advances only on those ticks, so equal generators at the end show that no other tick
// drew.
TEST(TickClock, DrawsOnceEvery256Ticks) {
  Clock c;
  GameRng g{17};
  GameRng ref{17};
  for (int t = 0; t < 600; ++t) {
    auto [status, counter] = c.begin(g);
    EXPECT_EQ(status, t % 2);
    EXPECT_EQ(counter, t % 256);
    if (t % 256 == 0) {
      EXPECT_EQ(c.last_draw, ref.next());
    }
    c.finish();
  }
  EXPECT_EQ(c.draws, 3u);
  EXPECT_EQ(g, ref);
  EXPECT_EQ(c.clock, 600u * 30u);
}

TEST(TickClock, SpeedAndWeekEnd) {
  // Speed 3: 90 units a tick. The week ends on the tick that starts at the
  // start plus 719940 (tick 8,001), which still runs and advances the clock.
  Clock c;
  c.speed = 3;
  GameRng g{1};
  int ticks = 0;
  while (!c.week_over) {
    ASSERT_NE(c.begin(g).first, Clock::STOPPED);
    c.finish();
    ++ticks;
  }
  // Tick 8,000 starts at 7,999 x 90 = 719,910, short of 719,940; tick 8,001 starts at 720,000 and
  // is the last. At speed 1, tick 23,999 starts at exactly 23,998 x 30 = 719,940.
  EXPECT_EQ(ticks, 8001);
  EXPECT_EQ(c.clock, 8001u * 90u);
  EXPECT_EQ(c.begin(g).first, Clock::STOPPED);
  // At speed 1 the week is over after 23,999 ticks.
  Clock one;
  int n = 0;
  while (!one.week_over) {
    one.begin(g);
    one.finish();
    ++n;
  }
  EXPECT_EQ(n, 23999);
  one.start_week(0);
  EXPECT_FALSE(one.week_over);
  EXPECT_EQ(one.start, one.clock);
  EXPECT_EQ(one.speed, 1);
}

// With elapsed time as the unsigned difference clock - start, a clock that wrapped past its top
// still counts 719,940, and one behind its start (10 against 5000) reads as a huge span and is
// over. The week ends 60 units before its length: at length 91 the limit is 31, so 30 elapsed is
// not enough. At length 0 a clock still at its start is not over, but one 30 units on is.
TEST(TickClock, AClockNearTheTopStillEndsItsWeek) {
  struct Case {
    std::uint32_t start, clock;
    bool over;
    std::uint32_t length = sim::tick::WEEK_LENGTH;
  };
  // A length under the margin must not wrap into a week that never ends.
  for (auto c : {Case{0xFFFFFFF0u, 0xFFFFFFF0u + 719940u, true}, Case{100, 100, false}, Case{100, 100 + 719939, false},
                 Case{100, 100 + 719940, true}, Case{5000, 10, true}, Case{100, 130, true, 59}, Case{100, 130, true, 0},
                 Case{100, 100, false, 0}, Case{100, 130, true, 60}, Case{100, 130, false, 91}}) {
    Clock k;
    k.start = c.start;
    k.clock = c.clock;
    k.length = c.length;
    EXPECT_EQ(k.week_done(), c.over) << c.start << " " << c.clock;
  }
}

TEST(TickState, FreshStateOfAWorldWithoutAssets) {
  sim::world::World w;
  w.clock = 1234;
  w.week_start = 1000;
  w.speed = 0;
  w.order_serial = 77;
  auto t = sim::tick::run::TickState::make(w);
  EXPECT_EQ(t.clock.clock, 1234u);
  EXPECT_EQ(t.clock.start, 1000u);
  EXPECT_EQ(t.clock.length, 720000u);
  EXPECT_EQ(t.clock.speed, 1);
  EXPECT_EQ(t.clock.half, 0);
  EXPECT_EQ(t.clock.tick_counter, 0);
  EXPECT_EQ(t.last_order_id, 77);
  EXPECT_EQ(t.people_anims, sim::world::PeopleAnims::fallback());
  EXPECT_EQ(t.vehicle_anims.frames(1, 0, 0), 8);
  ASSERT_TRUE(t.scripts);
  EXPECT_TRUE(t.scripts->scripts.empty());
  EXPECT_EQ(t.sin[64], 65536);
  EXPECT_EQ(t.sin[320], 1609);
  EXPECT_EQ(t.tangents[1], 1608);
  EXPECT_EQ(t.lod.stride, 1);
  EXPECT_EQ(t.options, (std::array<std::uint8_t, 16>{}));
  // The script builder replaces the shared handle.
  std::vector<formats::vehscript::Script> file(2);
  file[1].steps.resize(3);
  // The copy must be taken before t is moved from; it also keeps the old scripts alive for the
  // comparison.
  auto old = t.scripts;
  t = std::move(t).with_vehicle_scripts(file);
  EXPECT_NE(t.scripts, old);
  EXPECT_EQ(t.scripts->steps(1).size(), 3u);
  EXPECT_TRUE(t.scripts->steps(7).empty());
}

}  // namespace

namespace {

// The installed sprite and script files complete a tick state; the vehicle
// sprites hold the train's object types 6 and 15 with an animation 0.
TEST(TickState, BuildersTakeTheInstalledFiles) {
  test_support::SynthInstall install;
  auto read = [&](std::string_view rel) {
    auto b = install.game.read(rel, formats::FileKind::picture);
    EXPECT_TRUE(b) << rel;
    // A failed read is recorded above and yields an empty buffer, so the missing result is not
    // dereferenced.
    return b ? *b : base::ByteBuf{};
  };
  auto people = formats::people::parse(read("Graphics/PeopleSprites.dat"));
  auto vehicles = formats::vehicles::parse(read("Graphics/VehicleAndStreetFurnitureSprites.dat"));
  auto scripts = formats::vehscript::parse(read("Graphics/VehicleScript.vs"));
  ASSERT_TRUE(people && vehicles && scripts);
  sim::world::World w;
  auto t = sim::tick::run::TickState::make(w)
               .with_people_sprites(*people)
               .with_vehicle_sprites(*vehicles)
               .with_vehicle_scripts(*scripts);
  EXPECT_EQ(t.people_anims, sim::world::PeopleAnims::from_sprites(*people));
  // Stops the test before types 6 and 15 are indexed below.
  ASSERT_GT(vehicles->types.size(), 15u);
  EXPECT_FALSE(vehicles->types[6].anims.empty());
  EXPECT_FALSE(vehicles->types[15].anims.empty());
  EXPECT_EQ(t.vehicle_anims.carriage_frames(0), vehicles->types[6].anims[0].directions[0].size());
  EXPECT_EQ(t.vehicle_anims.engine_frames(0), vehicles->types[15].anims[0].directions[0].size());
  EXPECT_EQ(t.scripts->scripts.size(), scripts->size());
}

}  // namespace
