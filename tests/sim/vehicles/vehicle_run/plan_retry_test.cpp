/*
 * Checks that a deferred park leaves a car's waypoints alone in five cases, that a plan retry does
 * nothing without its pending bit, and that draws_between recovers how many random numbers
 * separate two generator states. The fixture owns the city and the loose fields a plan works on;
 * park() lends them to deferred_park through state(), and the tests then read the outcome from the
 * fixture itself.
 */
#include "sim/vehicles/vehicle_run/plan_retry.hpp"

#include <gtest/gtest.h>

#include "sim/vehicles/vehicle_run/draw_count.hpp"

#include "sim/support/city_fx.hpp"
#include "sim/world/map.hpp"
#include "sim/core/rng.hpp"
#include "sim/people/stubs.hpp"

namespace {

namespace vrun = sim::vehicles::vehicle_run;
using sim::world::Pos;
using sim::world::Waypoint;

struct Fx {
  sim::world::World w = city_fx::city_of(2, 1);
  sim::world::map::Map map = sim::world::map::Map::from_world(w);
  sim::people::Stubs notes;
  sim::vehicles::vehicle_route::NoSlots slots;
  sim::vehicles::vehicle_move::Mover mv;
  std::uint32_t b1 = 0;
  std::uint8_t mode = 1;
  Pos dest = Pos::at(8, 2, 48, 20);
  vrun::Plan plan{true, 0};
  bool replaced = false;
  std::uint32_t skip = 3;
  // PlanState refers to these fields rather than copying them: b1 set to 0x40 reads 0 after park()
  // in the plan flag cases. The fixture must therefore outlive the state.
  vrun::PlanState state() { return vrun::PlanState{mv, b1, mode, dest, plan, replaced, skip}; }
  std::optional<Waypoint> park(std::uint8_t kind = 0) {
    vrun::ParkCtx c{map, w.game, w.rng, notes, slots, kind};
    auto s = state();
    return vrun::deferred_park(c, Pos::at(2, 2, 10, 20), s);
  }
};

TEST(DeferredPark, LeftAloneCases) {
  const Waypoint straight{Pos::at(8, 2, 48, 20), 0, 0, 0, 1, 0};
  const Waypoint stop{Pos::at(8, 2, 48, 20), 2, 1, 9, 0, 0};
  struct Case {
    const char* what;
    std::uint32_t flags;
    std::uint8_t kind;
    Waypoint first;
    std::uint32_t want_flags2;
  };
  // flags2 starts with the deferred bit; the lane under the car is plain.
  for (const Case& c : {Case{"kind 8", 0, 8, straight, 1}, Case{"a stop first", 0, 0, stop, 1},
                        Case{"a stop first, plan flag", 4, 0, stop, 1},
                        Case{"a script running, plan flag", 4 | 2, 0, straight, 1},
                        Case{"a script running", 2, 0, straight, 0}}) {
    Fx f;
    f.mv.flags = c.flags;
    f.mv.flags2 = 1;
    f.mv.waypoints = {c.first};
    f.b1 = 0x40;
    // Copied before the call, so the later comparison proves that declining to park draws no
    // random number.
    const auto rng = f.w.rng;
    EXPECT_EQ(f.park(c.kind), std::nullopt) << c.what;
    // Flag 2 alone drops the deferred bit, 1 to 0; with 4 | 2 it stays 1.
    EXPECT_EQ(f.mv.flags2, c.want_flags2) << c.what;
    EXPECT_EQ(f.mv.waypoints, std::vector<Waypoint>{c.first}) << c.what;
    EXPECT_EQ(f.b1, (c.flags & 4) ? 0u : 0x40u) << c.what << ": the plan flag clears the pending bit";
    EXPECT_EQ(f.w.rng, rng) << c.what;
    EXPECT_FALSE(f.replaced);
    EXPECT_EQ(f.skip, 3u);
  }
}

TEST(GoToPlanRetry, NothingWithoutThePendingBit) {
  Fx f;
  f.mv.waypoints = {{Pos::at(8, 2, 48, 20), 0, 0, 0, 1, 0}};
  std::map<sim::world::object::ObjId, Pos> positions{{1, Pos::at(3, 3, 48, 48)}};
  auto s = f.state();
  vrun::go_to_plan_retry(f.map, {}, f.w.rng, positions, 1, Pos::at(2, 2, 10, 20), s);
  EXPECT_EQ(positions.size(), 1u);
  EXPECT_EQ(f.mv.waypoints.size(), 1u);
}

}  // namespace

namespace {

TEST(DrawCount, CountsTheDrawsBetweenTwoStates) {
  for (std::uint32_t seed : {0u, 1u, 0xDEADBEEFu}) {
    sim::core::rng::GameRng r{seed};
    EXPECT_EQ(vrun::draws_between(seed, r.state), 0u);
    for (std::uint32_t n = 1; n <= 3000; ++n) {
      r.next();
      // Compares at n = 1, 2, 3, 997, 1994 and 2991, while next() runs on every pass so n stays
      // the true count.
      if (n % 997 == 0 || n <= 3) {
        EXPECT_EQ(vrun::draws_between(seed, r.state), n) << seed;
      }
    }
  }
  static_assert(vrun::draws_between(1, 1 * sim::core::rng::MUL + sim::core::rng::ADD) == 1);
}

}  // namespace
