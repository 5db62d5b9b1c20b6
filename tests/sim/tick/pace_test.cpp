/*
 * Checks how squads keep together: the distance measure, the search for a gang's nearest base, the
 * pace a follower takes from his leader's position, and the halt of a whole squad. The first three
 * are tested as plain questions with hand-made input. The halt runs on a synthetic street city,
 * with the goal start swapped for a recorder, so the test sees who was started and which goals and
 * order numbers were left behind.
 */
#include "sim/tick/pace.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "../world/world_fx.hpp"
#include "sim/patrol/engine.hpp"
#include "sim/map.hpp"
#include "sim/tick/people/person.hpp"
#include "sim/tick/people/services.hpp"
#include "sim/tick/run/run_tick.hpp"
#include "sim/tick/run/tick_state.hpp"
#include "sim/world/calls.hpp"
#include "sim/world/world.hpp"
#include "support/street_world.hpp"

namespace {

using sim::behaviour::Pos;
using sim::patrol::engine::keep_pace;
using sim::patrol::engine::PaceAnswer;
using sim::patrol::engine::PaceInput;
using sim::tick::pace::fine_distance;
using sim::tick::pace::gang_nearest_base;
using namespace sim::world::object;

// The truncated distances agree with python3's integer square root over
// the fine distances of a large city, including exact squares.
TEST(Pace, DistanceIsTheIntegerSquareRoot) {
  // Python's integers don't overflow, which matters because the larger sums of squares pass the
  // signed 32-bit limit: 38,400² + 38,122² = 2,927,846,884. The added values give exact squares
  // such as 3, 4 -> 5 and 300, 400 -> 500, where a root rounded down too far would show.
  std::unique_ptr<FILE, int (*)(FILE*)> p(
      popen("python3 -c 'import math\n"
            "for dx in list(range(-38400, 38401, 97)) + [0, 1, 3, 300, 38400]:\n"
            " for dy in list(range(0, 38401, 389)) + [4, 400, 46340 - 38400]:\n"
            "  print(dx, dy, math.isqrt(dx * dx + dy * dy))' 2>/dev/null",
            "r"),
      pclose);
  if (!p) GTEST_SKIP() << "needs python3";
  long dx, dy, want;
  std::size_t n = 0;
  while (std::fscanf(p.get(), "%ld %ld %ld", &dx, &dy, &want) == 3) {
    ASSERT_EQ(fine_distance(static_cast<std::int32_t>(dx), static_cast<std::int32_t>(dy)), want) << dx << "," << dy;
    ++n;
  }
  // popen succeeds whenever the shell starts, even without python3, so a missing interpreter shows
  // up only as no output.
  if (n == 0) GTEST_SKIP() << "needs python3";
  // The ranges give 797 x 102 = 81,294 pairs, so output cut well short fails here.
  EXPECT_GT(n, 70000u);
}

// A gang at tile (10, 10) of a 4 x 4-block city with base tiles listed in
// its slot.
struct Bases {
  sim::world::World w;
  ObjId gang = 0;
  Bases() {
    w.game.city.width = 4;
    w.game.city.height = 4;
    w.game.city.blocks = formats::save::city::Blocks::from(std::vector<formats::save::city::Block>(16));
    Object g = world_fx::obj(Class::Gang);
    g.data.entity()->pos = {10, 10, 48, 48};
    gang = w.objects.push(std::move(g));
    w.gang_slots.resize(2);
    // Slot 0 holds another object, so the search has to find the gang's own slot and can't just
    // take the first.
    w.gang_slots[0].gang = 99;
    w.gang_slots[1].gang = gang;
  }
  void base(std::uint16_t x, std::uint16_t y, std::uint8_t type = 10) {
    // The x check is needed because a column past 19 would otherwise index a block of the next
    // row: (22, 0) gives block 4. A tile off the map is still listed in the slot, with no block
    // behind it.
    if (auto* block = w.game.city.blocks.get_mut(y / 5 * 4 + x / 5); block && x < 20) {
      formats::save::city::body::Kind2 k;
      k.k2.b_54 = type;
      block->tiles[y % 5 * 5 + x % 5].body = k;
    }
    w.gang_slots[1].tiles.tiles_1fc.push_back({x, y});
  }
};

TEST(Pace, NearestBase) {
  {
    Bases b;
    EXPECT_EQ(gang_nearest_base(b.w, b.gang, Pos::centre(0, 0)), Pos::centre(10, 10));
    EXPECT_EQ(gang_nearest_base(b.w, 7, Pos::centre(0, 0)), std::nullopt);
  }
  {
    Bases b;
    b.base(2, 0, 9);  // not a base
    b.base(4, 3);
    b.base(3, 4);  // the same truncated distance: the earlier stays
    b.base(30, 30);  // off the map
    // Tile (2, 0) would win on distance but has type 9. Tiles (4, 3) and (3, 4) are both 5 tiles
    // away, so list order decides. From (12, 12) the gang's own position, under 3 tiles off, beats
    // (4, 3) at about 12.
    EXPECT_EQ(gang_nearest_base(b.w, b.gang, Pos::centre(0, 0)), Pos::centre(4, 3));
    EXPECT_EQ(gang_nearest_base(b.w, b.gang, Pos::centre(12, 12)), Pos::centre(10, 10));
  }
}

// Both walk along x from the start of tile 10. The leader_x argument is the leader's offset within
// that tile, not a tile number, so it is also his lead in fine units.
PaceInput walking(std::uint8_t pace, std::int16_t leader_x, std::uint8_t path_kind = 0, std::uint8_t pave = 1) {
  PaceInput in;
  in.active = in.head_walk = 1;
  in.step_x = in.leader_step_x = 1;
  in.path_kind = path_kind;
  in.x = 10;
  in.sx = 0;
  in.leader_x = 10;
  in.leader_sx = static_cast<std::uint8_t>(leader_x);
  in.leader_has_order = in.leader_has_head = 1;
  in.leader_head_kind = 2;
  in.on_pavement = pave;
  in.pace = pace;
  return in;
}

TEST(Pace, KeepPaceTable) {
  struct Case {
    const char* name;
    PaceInput in;
    PaceAnswer want;
  };
  // A lead of 90 is past the limit of 64 that the table shows for pace 0, so this case and the
  // diagonal one would answer {1, 1} if their changed field were ignored.
  PaceInput idle = walking(0, 90);
  idle.active = 0;
  PaceInput no_leader = walking(0, 90, 1);
  no_leader.leader_head_kind = 1;
  PaceInput diagonal = walking(0, 90);
  diagonal.step_y = 1;
  PaceInput behind = walking(0, 0);
  behind.x = 11;
  behind.sx = 70;  // 166 fine units ahead of the leader
  const Case cases[] = {
      {"inactive", idle, {}},
      {"leader not walking, path kind 1", no_leader, {1, 1}},
      {"diagonal", diagonal, {1, 0}},
      {"behind by 65", walking(0, 65), {1, 1}},
      {"behind by 64", walking(0, 64), {}},
      {"ahead on pavement", behind, {2, 0}},
      {"faster, caught up", walking(1, 10), {1, 0}},
      {"standing, left behind", walking(2, 43), {1, 1}},
      {"path kind 1, faster, ahead", [] {
         PaceInput in = walking(1, 0, 1);
         in.x = 11;
         return in;
       }(),
       {1, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(keep_pace(c.in), c.want) << c.name;
}

}  // namespace

namespace {

thread_local std::vector<ObjId> started;
// Only notes who was started, in call order, so the goals checked later are as squad_stop left
// them.
void record_start(sim::tick::people::Person& p, sim::world::World&, sim::tick::people::PeopleRun&) {
  started.push_back(p.id);
}

// A halted squad: the hoods without an order get fresh route heads, one
// order number each, and every one stands with the same stand goal.
TEST(Pace, SquadStopHaltsTheSquad) {
  synth::StreetSpec spec;
  spec.save.width = 6;
  spec.save.height = 5;
  spec.population = {0, 0, 0, 0, false};
  auto w = test_support::street_world(spec);
  auto t = sim::tick::run::TickState::make(w);
  auto run = sim::tick::run::people_run(t);
  formats::save::objects::Pos pave{};
  bool found = false;
  for (std::int16_t y = 0; y < t.map.height * 5 && !found; ++y)
    for (std::int16_t x = 0; x < t.map.width * 5 && !found; ++x)
      if (t.map.on_pavement(x, y, 24, 24)) {
        pave = {x, y, 24, 24};
        found = true;
      }
  ASSERT_TRUE(found);
  std::vector<ObjId> ids;
  for (int i = 0; i < 3; ++i) {
    ObjData d = world_fx::blank(i == 0 ? Class::T1C : Class::Hood);
    d.entity()->pos = pave;
    ids.push_back(w.add_object(i == 0 ? Class::T1C : Class::Hood, std::move(d)));
  }
  w.obj_mut(ids[0]).children.push_back({"hoods", {ids[1], ids[2]}});
  {
    // This hood must be stored with his order before the halt, since squad_stop is handed only the
    // leader and finds the hoods through the world.
    auto h = sim::tick::people::Person::load(w, ids[2]);
    h->head = sim::tick::people::fresh_route_head(500);
    run.store(w, *h);
  }
  sim::world::CallSwap<decltype(sim::world::Calls::hood_start_goal)> swap{&sim::world::Calls::hood_start_goal,
                                                                           &record_start};
  started.clear();
  const std::uint16_t before = *run.route_counter;
  auto leader = sim::tick::people::Person::load(w, ids[0]);
  sim::tick::pace::squad_stop(*leader, w, run, 3, 20);
  // Two numbers are used, not three: the leader takes the counter's old value, the first hood the
  // next one, and the second hood keeps his 500. All three are still started, leader first. The
  // leader is read from the held copy passed in, the hoods from the world.
  EXPECT_EQ(*run.route_counter, before + 2);
  EXPECT_EQ(started, ids);
  ASSERT_TRUE(leader->head);
  EXPECT_EQ(leader->head->f_04, before);
  for (ObjId id : {ids[1], ids[2]}) {
    auto m = sim::tick::people::Person::load(w, id);
    ASSERT_FALSE(m->goals.empty());
    EXPECT_EQ(m->goals.front().kind(), 1);
    EXPECT_EQ(m->goals.front().u16(8), 20);
    EXPECT_EQ(m->goals.front().u8(10), 3);
  }
  EXPECT_EQ(sim::tick::people::Person::load(w, ids[1])->head->f_04, before + 1);
  EXPECT_EQ(sim::tick::people::Person::load(w, ids[2])->head->f_04, 500);
}

}  // namespace
