#include "sim/people/pace.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "sim/world/world_fx.hpp"
#include "base/text.hpp"
#include "sim/law/patrol/engine.hpp"
#include "sim/world/map.hpp"
#include "sim/people/people_run.hpp"
#include "sim/world/person.hpp"
#include "sim/people/services.hpp"
#include "sim/tick/run/run_tick.hpp"
#include "sim/people/tick_state.hpp"
#include "sim/orders/gangster_orders.hpp"
#include "sim/world/world.hpp"
#include "support/street_world.hpp"
#include "sim/support/start_fx.hpp"

namespace {

using start_fx::Starts;
using sim::world::Pos;
using sim::law::patrol::engine::keep_pace;
using sim::law::patrol::engine::PaceAnswer;
using sim::law::patrol::engine::PaceInput;
using sim::people::pace::fine_distance;
using sim::people::pace::gang_nearest_base;
using namespace sim::world::object;

// The truncated distances agree with python3's integer square root over
// the fine distances of a large city, including exact squares.
TEST(Pace, DistanceIsTheIntegerSquareRoot) {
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
  if (n == 0) GTEST_SKIP() << "needs python3";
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
    w.gang_slots[0].gang = 99;
    w.gang_slots[1].gang = gang;
  }
  void base(std::uint16_t x, std::uint16_t y, std::uint8_t type = 10) {
    if (auto* block = w.game.city.blocks.get_mut(y / 5 * 4 + x / 5); block && x < 20) {
      formats::save::city::body::Kind2 k;
      k.k2.business = type;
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
    EXPECT_EQ(gang_nearest_base(b.w, b.gang, Pos::centre(0, 0)), Pos::centre(4, 3));
    EXPECT_EQ(gang_nearest_base(b.w, b.gang, Pos::centre(12, 12)), Pos::centre(10, 10));
  }
}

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

// A halted squad: the hoods without an order get fresh route heads, one
// order number each, and every one stands with the same stand goal.
TEST(Pace, SquadStopHaltsTheSquad) {
  synth::StreetSpec spec;
  spec.save.width = 6;
  spec.save.height = 5;
  spec.population = {0, 0, 0, 0, false};
  auto w = test_support::street_world(spec);
  auto t = sim::people::TickState::make(w);
  auto run = sim::people::people_run(t);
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
    ObjData d = world_fx::blank(i == 0 ? Class::Gangster : Class::Hood);
    d.entity()->pos = pave;
    ids.push_back(w.add_object(i == 0 ? Class::Gangster : Class::Hood, std::move(d)));
  }
  w.obj_mut(ids[0]).children.push_back({"hoods", {ids[1], ids[2]}});
  {
    auto h = sim::world::Person::load(w, ids[2]);
    h->head = sim::people::fresh_route_head(500);
    run.store(w, *h);
  }
  const std::uint16_t before = *run.route_counter;
  auto leader = sim::world::Person::load(w, ids[0]);
  const Starts st(w, {&*leader});
  sim::people::pace::squad_stop(*leader, w, run, 3, 20);
  EXPECT_EQ(*run.route_counter, before + 2);
  // Each one starts his stand: its action, and one draw each.
  EXPECT_EQ(st.ids({&*leader}), ids);
  EXPECT_EQ(leader->action, 2);
  EXPECT_EQ(st.draws(), 3u);
  ASSERT_TRUE(leader->head);
  EXPECT_EQ(leader->head->order_id, before);
  for (ObjId id : {ids[1], ids[2]}) {
    auto m = sim::world::Person::load(w, id);
    ASSERT_FALSE(m->goals.empty());
    EXPECT_EQ(m->goals.front().kind(), 1);
    EXPECT_EQ(m->goals.front().u16(8), 20);
    EXPECT_EQ(m->goals.front().u8(10), 3);
  }
  EXPECT_EQ(sim::world::Person::load(w, ids[1])->head->order_id, before + 1);
  EXPECT_EQ(sim::world::Person::load(w, ids[2])->head->order_id, 500);
}

}  // namespace

namespace {

namespace people = sim::people;
namespace goals = sim::world::goals;
using FPos = formats::save::objects::Pos;

sim::world::goals::Goal walk(std::int8_t sx, std::int8_t sy, std::uint8_t path_kind = 0) {
  sim::world::goals::Goal g = sim::world::goals::Goal::make(sim::world::goals::kind::WALK);
  g.set_u8(8, static_cast<std::uint8_t>(sx));
  g.set_u8(9, static_cast<std::uint8_t>(sy));
  g.set_u8(0x10, path_kind);
  return g;
}

sim::world::goals::Goal compound(sim::world::goals::Goal inner) {
  sim::world::goals::Goal g = sim::world::goals::Goal::make(sim::world::goals::kind::COMPOUND);
  g.sub.push_back(std::move(inner));
  return g;
}

// A position `dx`, `dy` fine units from another.
FPos moved(const FPos& p, std::int32_t dx, std::int32_t dy) {
  const std::int32_t fx = p.x * 96 + p.sx + dx, fy = p.y * 96 + p.sy + dy;
  return {static_cast<std::int16_t>(fx / 96), static_cast<std::int16_t>(fy / 96), static_cast<std::uint8_t>(fx % 96),
          static_cast<std::uint8_t>(fy % 96)};
}

// Gang people on a street city. A goal start shows in the action it sets
// (a stand: 2) and its one draw.
struct Walkers {
  sim::world::World w = street();
  sim::people::TickState t = sim::people::TickState::make(w);
  people::PeopleRun run = sim::people::people_run(t);
  FPos pave{}, off{};

  static sim::world::World street() {
    synth::StreetSpec spec;
    spec.save.width = 6;
    spec.save.height = 5;
    spec.population = {0, 0, 0, 0, false};
    return test_support::street_world(spec);
  }

  Walkers() {
    bool found_pave = false, found_off = false;
    for (std::int16_t y = 3; y < t.map.height * 5 - 3; ++y)
      for (std::int16_t x = 3; x < t.map.width * 5 - 3; ++x) {
        const bool on = t.map.on_pavement(x, y, 24, 24);
        if (on && !found_pave) pave = {x, y, 24, 24}, found_pave = true;
        if (!on && !found_off) off = {x, y, 24, 24}, found_off = true;
      }
    EXPECT_TRUE(found_pave && found_off);
  }

  // A gang person of the class (T1C, Hood or T1F) at the position with an
  // order and the goals.
  ObjId add(Class c, const FPos& at, sim::world::goals::GoalList list) {
    ObjData d = world_fx::blank(c);
    d.entity()->pos = at;
    d.entity()->kind = c == Class::Gangster ? 0x1C : c == Class::Hood ? 0x1D : 0x1F;
    const ObjId id = w.add_object(c, std::move(d));
    auto p = sim::world::Person::load(w, id);
    p->head = people::fresh_route_head(7);
    p->goals = std::move(list);
    run.store(w, *p);
    return id;
  }
  void link(ObjId from, const char* field, ObjId to) { w.obj_mut(from).links.push_back({field, {0, 0, 0}, To{to}}); }
  sim::world::Person load(ObjId id) { return *run.load(w, id); }
};

// A leader walking along its walk's axis waits 16 ticks for a hood that
// lags more than 100 fine units behind; ahead, sideways or on a path kind
// above 1 does not count, and off the pavement it never waits.
TEST(Pace, LeaderWaitsForALaggingHood) {
  struct Case {
    const char* what;
    std::int8_t step_x, step_y;
    std::int32_t dx, dy;
    std::uint8_t path_kind;
    bool on_pave;
    bool waits;
  };
  const Case cases[] = {
      {"100 behind", 1, 0, -100, 0, 0, true, false},
      {"101 behind", 1, 0, -101, 0, 0, true, true},
      {"101 ahead", 1, 0, 101, 0, 0, true, false},
      {"101 behind, walking west", -1, 0, 101, 0, 0, true, true},
      {"101 behind, walking south", 0, 1, 0, -101, 1, true, true},
      {"100 behind, walking north", 0, -1, 0, 100, 0, true, false},
      {"sideways", 1, 0, 0, 101, 0, true, false},
      {"path kind 2", 1, 0, -200, 0, 2, true, false},
      {"off the pavement", 1, 0, -200, 0, 0, false, false},
  };
  for (const auto& c : cases) {
    Walkers f;
    const FPos at = c.on_pave ? f.pave : f.off;
    const ObjId leader = f.add(Class::Gangster, at, {compound(walk(c.step_x, c.step_y))});
    const ObjId near = f.add(Class::Hood, at, {walk(c.step_x, c.step_y)});
    const ObjId behind = f.add(Class::Hood, moved(at, c.dx, c.dy), {walk(c.step_x, c.step_y, c.path_kind)});
    f.w.obj_mut(leader).children.push_back({"hoods", {near, behind}});
    auto p = f.load(leader);
    const Starts st(f.w, {&p});
    sim::people::pace::pace_person(p, f.w, f.run);
    if (c.waits) {
      EXPECT_EQ(st.ids({&p}), std::vector<ObjId>{leader}) << c.what;
      EXPECT_EQ(p.action, 2) << c.what;
      EXPECT_EQ(st.draws(), 1u) << c.what;
      ASSERT_EQ(p.goals.size(), 2u) << c.what;
      EXPECT_EQ(p.goals.front().kind(), sim::world::goals::kind::STAND);
      EXPECT_EQ(p.goals.front().u16(8), 16);
      EXPECT_EQ(p.goals.front().u8(10), 0);
    } else {
      EXPECT_TRUE(st.ids({&p}).empty()) << c.what;
      EXPECT_EQ(st.draws(), 0u) << c.what;
      EXPECT_EQ(p.goals.size(), 1u) << c.what;
    }
  }
}

// A follower whose leader died goes back to its gang (no base tiles: the
// gang's own place) with the return order, which his squad takes too; a
// follower with a fixed pace is left alone.
TEST(Pace, FollowerOfADeadLeader) {
  for (const bool fixed : {false, true}) {
    Walkers f;
    ObjData g = world_fx::blank(Class::Gang);
    g.entity()->pos = {2, 3, 48, 48};
    const ObjId gang = f.w.add_object(Class::Gang, std::move(g));
    f.w.gang_slots.resize(1);
    f.w.gang_slots[0].gang = gang;
    const ObjId leader = f.add(Class::Gangster, f.pave, {walk(1, 0)});
    const ObjId follower = f.add(Class::Lieutenant, f.pave, {walk(1, 0)});
    f.link(follower, "+0xA4", leader);
    f.link(follower, "+0x74", gang);
    const ObjId hood = f.add(Class::Hood, f.pave, {});  // the follower's squad
    f.w.obj_mut(follower).children.push_back({"hoods", {hood}});
    f.w.dead.insert(leader);
    // A queued order with its link, which the release clears.
    f.w.obj_mut(follower).data.part<formats::save::objects::person::HoodBase>()->routes.resize(1);
    f.link(follower, "routes_88.+0x1C", gang);
    auto p = f.load(follower);
    p.flags64 |= 0x80;
    if (fixed) p.bits_24b = 1;
    const Starts st(f.w, {&p});
    sim::people::pace::pace_person(p, f.w, f.run);
    const auto queued = f.w.obj(follower).data.part<formats::save::objects::person::HoodBase>()->routes.size();
    if (fixed) {
      EXPECT_EQ(st.draws(), 0u);
      EXPECT_EQ(f.load(hood).head, people::fresh_route_head(7));
      EXPECT_EQ(p.flags64 & 0x80, 0x80u);
      EXPECT_TRUE(f.w.obj(follower).link("+0xA4"));
      EXPECT_EQ(queued, 1u);
      continue;
    }
    // The return order goes to his squad, then he starts on it; with no
    // goals yet neither start has anything to start: no action, no draw.
    EXPECT_TRUE(st.ids({&p}).empty());
    EXPECT_EQ(st.draws(), 0u);
    EXPECT_EQ(f.load(hood).head, p.head);
    EXPECT_EQ(queued, 0u);
    EXPECT_FALSE(f.w.obj(follower).link("routes_88.+0x1C"));
    EXPECT_EQ(p.flags64 & 0x80, 0u);
    EXPECT_FALSE(f.w.obj(follower).link("+0xA4"));
    ASSERT_TRUE(p.head);
    EXPECT_EQ(p.head->order_type, 16);
    EXPECT_EQ(p.head->pos_14, (FPos{2, 3, 48, 48}));
    EXPECT_TRUE(p.goals.empty());
  }
}

// A follower behind its walking leader speeds up, and its hoods with it.
TEST(Pace, FollowerKeepsUp) {
  Walkers f;
  const ObjId follower = f.add(Class::Gangster, f.pave, {walk(1, 0)});
  const ObjId leader = f.add(Class::Lieutenant, moved(f.pave, 65, 0), {walk(1, 0)});
  const ObjId hood = f.add(Class::Hood, f.pave, {walk(1, 0)});
  f.link(follower, "+0xA4", leader);
  f.w.obj_mut(follower).children.push_back({"hoods", {hood}});
  auto p = f.load(follower);
  p.flags64 |= 0x80;
  sim::people::pace::pace_person(p, f.w, f.run);
  EXPECT_EQ(p.action, 1);
  EXPECT_EQ(p.anim, people::anim_index(f.run.tables.anim_index, p.look, 1));
  EXPECT_EQ(f.load(hood).action, 1);
  EXPECT_EQ(f.load(leader).action, 0);
}

// A hood behind its gangster (whose walk lies in a compound goal) speeds
// up; ahead of it on the pavement it stands for 20 ticks; with a fixed
// pace nothing changes. The hood is not stored.
TEST(Pace, HoodKeepsPace) {
  for (const std::int32_t ahead : {65, -65}) {
    for (const bool fixed : {false, true}) {
      Walkers f;
      const ObjId gangster = f.add(Class::Gangster, moved(f.pave, ahead, 0), {compound(walk(1, 0))});
      const ObjId hood = f.add(Class::Hood, f.pave, {walk(1, 0)});
      f.link(hood, "+0xBC", gangster);
      auto p = f.load(hood);
      if (fixed) p.bits_24b = 1;
      const auto drawn = f.w.rng.drawn;
      sim::people::pace::pace_person(p, f.w, f.run);
      if (fixed) {
        EXPECT_EQ(p.action, 0);
        EXPECT_EQ(p.goals.size(), 1u);
        EXPECT_EQ(f.w.rng.drawn, drawn);  // no start
      } else if (ahead > 0) {
        EXPECT_EQ(p.action, 1);
        EXPECT_EQ(p.anim, people::anim_index(f.run.tables.anim_index, p.look, 1));
        EXPECT_EQ(f.load(hood).action, 0);
      } else {
        // His stand starts: its action, and the one draw.
        EXPECT_EQ(p.action, 2);
        EXPECT_EQ(f.w.rng.drawn - drawn, 1u);
        ASSERT_EQ(p.goals.size(), 2u);
        EXPECT_EQ(p.goals.front().kind(), sim::world::goals::kind::STAND);
        EXPECT_EQ(p.goals.front().u16(8), 20);
      }
    }
  }
}

}  // namespace
