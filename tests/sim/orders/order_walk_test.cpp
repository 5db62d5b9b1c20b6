#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "sim/law/patrol/points.hpp"
#include "sim/orders/order_steps.hpp"
#include "sim/people/services.hpp"
#include "walk_fx.hpp"

namespace {

using namespace sim::orders::order_steps;
using namespace squad_fx;
using namespace walk_fx;
using sim::world::Pos;

std::uint16_t flags_of(const Person& p) { return fl::get(*p.head); }

// The leader plans and starts; every member turned starts the leader again
// (one more draw); a member who walks plans and starts his own walk. The
// draws are replayed on a copy: the planner's, then one for each start.
TEST(SquadWalk, TurnsUpToNMembersAndWalksTheRest) {
  for (std::int32_t n : {10, 2, -1}) {
    Walk f;
    for (ObjId id : {1u, 2u, 3u}) f.give_member_order(id);
    const Pos target = Pos::at(9, 9, 48, 48);
    Person p = f.leader(0, 0, target);
    const Starts st(f.w, {&p});
    auto rng = f.w.rng;
    const auto plan = [&](Person q) {
      sim::people::plan_path(f.map, rng, q, Pos::from_saved(q.pos), target, 0, 0, f.w.faults.gm2);
    };
    plan(p);
    rng.next();
    std::vector<ObjId> started = {0};
    for (ObjId id : {1u, 2u, 3u}) {
      Person m = f.load(id);
      m.goals.clear();
      if (static_cast<std::int32_t>(id) > n) {
        plan(m);
        started.push_back(id);
      }
      rng.next();
    }
    walk_squad_n(p, f.w, f.run, n);
    EXPECT_EQ(path_fx::planned(p), "9,9 0 0") << n;
    for (ObjId id : {1u, 2u, 3u}) {
      const Person m = f.load(id);
      if (static_cast<std::int32_t>(id) <= n) {
        EXPECT_TRUE(m.goals.empty()) << n;
        // (1..3, 3) lies west and north of (9, 9).
        EXPECT_EQ(m.heading, 2) << n;
        EXPECT_EQ(m.back_heading, 6) << n;
      } else {
        EXPECT_EQ(path_fx::planned(m), "9,9 0 0") << n;
      }
    }
    EXPECT_EQ(st.ids({&p}), started) << n;
    EXPECT_EQ(f.w.rng, rng) << n;
    EXPECT_EQ(f.w.rng.drawn, rng.drawn) << n;
  }
}

TEST(GotoStep, DoneTurnsIntoAPassingOrderByPlannedAndSilent) {
  struct Case {
    std::uint16_t flags;
    int type;  // -1: no order left
    std::uint16_t after;
    bool done;    // the order ended under the lieutenant
    bool starts;  // an order that ends leaves nothing to start
  };
  const std::uint16_t D = fl::DONE;
  const std::vector<Case> cases = {
      {D | fl::WAIT, -1, 0, false, false},
      {D | fl::PLANNED | fl::WAIT | (3 << 10), -1, 0, true, false},
      {D | fl::PLANNED | fl::PUBLIC | (3 << 10), 30, D | fl::PLANNED | fl::PUBLIC, false, false},
      {D | fl::SILENT | fl::PLAN_END, 30, D | fl::SILENT | fl::PLAN_END, false, false},
      {D | fl::PLANNED | fl::SILENT, 4, D | fl::PLANNED | fl::SILENT, false, true},
      {D | fl::PUBLIC | (2 << 10), 30, D | fl::PUBLIC | fl::PLAN_END, true, false},
      {D | fl::PLANNED | fl::SILENT | fl::PLAN_END | fl::PRIORITY, 30, D | fl::PLANNED | fl::SILENT | fl::PLAN_END | fl::PRIORITY,
       true, false},
  };
  for (const auto& c : cases) {
    Walk f;
    Person p = f.leader(0, c.flags, Pos::at(9, 9, 48, 48));
    const Starts st(f.w, {&p});
    goto_step(p, f.w, f.run);
    EXPECT_EQ(st.ids({&p}), c.starts ? std::vector<ObjId>{0} : std::vector<ObjId>{}) << std::hex << c.flags;
    EXPECT_EQ(reschedule_asked(f.w, LT), c.done) << std::hex << c.flags;
    if (c.type < 0) {
      EXPECT_FALSE(p.head) << std::hex << c.flags;
      continue;
    }
    ASSERT_TRUE(p.head);
    EXPECT_EQ(p.head->order_type, c.type) << std::hex << c.flags;
    EXPECT_EQ(flags_of(p), c.after) << std::hex << c.flags;
    if (c.type == 4) {
      ASSERT_EQ(p.goals.size(), 1u);
      EXPECT_EQ(p.goals.front().kind(), goals::kind::STAND);
      EXPECT_EQ(p.goals.front().u16(8), 32);
      EXPECT_EQ(p.goals.front().u8(10), 0);
      EXPECT_EQ(p.action, 2);  // the stand started
    }
  }
  // Without a lieutenant the notice is counted and the order still ends.
  Walk f;
  std::erase_if(f.w.obj_mut(LEADER).links, [](const Link& l) { return l.field == "+0xC0"; });
  Person p = f.leader(0, fl::DONE, Pos::at(9, 9, 48, 48));
  goto_step(p, f.w, f.run);
  EXPECT_EQ(p.head->order_type, 30);
  EXPECT_EQ(f.run.stubs->counts.at("goto done: Lieutenant_order_done 0x495770 without a lieutenant +0xC0 (the original uses NULL)"),
            1u);
}

TEST(GotoStep, WalksByTheStreetSpotAndKeepsTheTarget) {
  Walk f;
  f.w.obj_mut(LEADER).data.part<person::Type1C>()->squad_flags = 0x04;  // the path hint
  Person p = f.leader(0, 0, Pos::at(6, 6, 48, 48));
  const Starts st(f.w, {&p});
  goto_step(p, f.w, f.run);
  // (6, 6) is a house of the gang on a corner: the generator picks the street north of it.
  EXPECT_EQ(st.ids({&p}), (std::vector<ObjId>{0, 1, 2, 3}));
  EXPECT_TRUE(squad_follows(f.w, p));
  EXPECT_EQ(path_fx::planned(p), "6,5 1 0");
  EXPECT_EQ(p.head->pos_14.x, 6);
  EXPECT_EQ(p.head->pos_14.y, 6);
  EXPECT_EQ(fl::phase_of(flags_of(p)), 1);
  EXPECT_EQ(flags_of(p) & fl::PATH_MODE, fl::PATH_MODE);
  EXPECT_TRUE(f.run.markers->planned.contains({LEADER, static_cast<std::int16_t>(p.head->order_id)}));
  // A squad member still walking holds the squad back with a marked wait.
  f.give_member_order(2);
  Person q = f.leader(0, 0, Pos::at(6, 6, 48, 48));
  const Starts waits(f.w, {&q});
  goto_step(q, f.w, f.run);
  EXPECT_EQ(waits.ids({&q}), (std::vector<ObjId>{0}));
  EXPECT_EQ(q.goals.front().u8(10), 1);
}

TEST(GotoStep, ArrivalWalksTheSquadAndRaisesTheAlarmOrFails) {
  Walk f;
  Person p = f.leader(0, 1 << 10, Pos::at(6, 6, 48, 48));
  const Starts st(f.w, {&p});
  const ObjId there = witness(f.w, 6, 6);
  goto_step(p, f.w, f.run);
  EXPECT_EQ(st.ids({&p}), (std::vector<ObjId>{0}));
  EXPECT_EQ(heard(f.run, there), (Heard{{LEADER, 11}}));  // the arrival alarm at the target
  f.w.tile_people.leave(there);
  EXPECT_EQ(path_fx::planned(p), "6,6 0 0");
  EXPECT_EQ(fl::phase_of(flags_of(p)), 2);
  // A street target cannot be entered: done, and no failure report off a building.
  Person s = f.leader(0, fl::PLANNED | (1 << 10), Pos::at(5, 5, 48, 48));
  const auto logs = f.w.logs;
  goto_step(s, f.w, f.run);
  EXPECT_EQ(flags_of(s) & fl::DONE, fl::DONE);
  EXPECT_EQ(f.w.logs, logs);
  // Phase 2 with the squad together: done.
  Person t = f.leader(0, 2 << 10, Pos::at(6, 6, 48, 48));
  goto_step(t, f.w, f.run);
  EXPECT_EQ(flags_of(t), fl::DONE | (2 << 10));
}

TEST(GotoStep, FlightAwayFromTheGangFromFifteenTilesOn) {
  // With his squad the leader hands it the order; without it only the
  // place's own draws are left.
  for (auto [extra, far] : {std::pair{1440, true}, {1439, false}})
    for (const bool squad : {true, false}) {
      Walk f;
      if (!squad) f.w.obj_mut(LEADER).children.clear();
      Person p = f.leader(0, fl::WAIT | fl::PRIORITY | fl::PATH_MODE, Pos::at(9, 9, 48, 48));
      p.pos = {0, 2, 48, 48};
      f.w.obj_mut(GANG).data.get<Class::Gang>()->pos_2d6 = {static_cast<std::int16_t>((48 + extra) / 96), 2,
                                                            static_cast<std::uint8_t>((48 + extra) % 96), 48};
      const auto before = f.w.rng;
      Person walk = p;
      const Starts st(f.w, {&p});
      goto_step(p, f.w, f.run);
      if (squad) {
        EXPECT_EQ(st.ids({&p}), (std::vector<ObjId>{0, 1, 2, 3}));
        EXPECT_TRUE(squad_follows(f.w, p));
      } else {
        EXPECT_EQ(st.ids({&p}), (std::vector<ObjId>{0}));
      }
      EXPECT_EQ(fl::phase_of(flags_of(p)), 1);
      EXPECT_EQ(flags_of(p) & fl::WAIT, fl::WAIT);
      if (far) {
        // (15, 2) is a street: the place needs no spiral and no street spot,
        // so the walk is planned from the state before the step.
        auto rng = before;
        walk.goals.clear();
        sim::people::plan_path(f.map, rng, walk, Pos::from_saved(p.pos), Pos::at(15, 2, 48, 48), 1, 0, f.w.faults.gm2);
        EXPECT_EQ(path_fx::planned(p), "15,2 1 0");
        EXPECT_TRUE(std::equal(walk.goals.begin(), walk.goals.end(), p.goals.begin()));
        EXPECT_EQ(p.head->pos_14.x, 15);
        rng.next();                                 // the start's
        if (!squad) { EXPECT_EQ(f.w.rng, rng); }  // the walk's draws and the start's only
      } else {
        if (!squad) { EXPECT_NE(f.w.rng, before); }  // the jitter draws
        EXPECT_LE(std::abs(p.head->pos_14.x), 20);
      }
    }
}

TEST(BlockWalk, EmptyAreaEndsPatrolAtOnceAndAmbushWithTheSquad) {
  for (bool ambush : {false, true}) {
    Walk f;
    f.give_member_order(1);  // walking, so not ready
    Person p = f.leader(ambush ? 23 : 14, 0, Pos::at(9, 9, 48, 48));
    block_walk_step(p, f.w, f.run, ambush);
    EXPECT_EQ(!p.head, !ambush) << ambush;
    if (ambush) {
      EXPECT_EQ(flags_of(p) & fl::DONE, fl::DONE);
    }
  }
}

TEST(BlockWalk, PicksAPointWalksAndWaitsThere) {
  Walk f;
  Person p = f.leader(14, fl::WAIT, Pos::at(9, 9, 48, 48));
  // Bits only past the grid's four cells: every try misses.
  p.head->grid_28 = {2, 2, formats::save::objects::GridBytes(std::vector<std::uint8_t>{0x0F, 0xFF})};
  auto missed = f.w.rng;
  sim::law::patrol::point::advance(missed, 2 * 100000);  // two draws a try
  const Starts none(f.w, {&p});
  const ObjId there = witness(f.w, 9, 9);
  block_walk_step(p, f.w, f.run, false);
  EXPECT_TRUE(heard(f.run, there).empty());
  f.w.tile_people.leave(there);
  EXPECT_TRUE(none.ids({&p}).empty());
  EXPECT_EQ(f.w.rng, missed);
  EXPECT_EQ(fl::phase_of(flags_of(p)), 0);
  // Block (0, 0) set (the low bits keep the area from counting as empty):
  // the squad walks to the point picked there.
  p.head->grid_28 = {2, 2, formats::save::objects::GridBytes(std::vector<std::uint8_t>{0x8F})};
  auto rng = f.w.rng;
  const auto point = sim::law::patrol::point::pick_point(f.map, rng, p.head->grid_28, 100000);
  ASSERT_TRUE(point);
  const Starts st(f.w, {&p});
  block_walk_step(p, f.w, f.run, false);
  EXPECT_EQ(st.ids({&p}), (std::vector<ObjId>{0, 1, 2, 3}));
  EXPECT_TRUE(squad_follows(f.w, p));
  EXPECT_EQ(path_fx::planned(p), base::cat(point->x, ",", point->y, " 0 0"));
  EXPECT_EQ(p.head->pos_14, point->to_saved());
  EXPECT_EQ(fl::phase_of(flags_of(p)), 1);
  // Phase 1 with Wait: the squad waits on the spot; without it, back to phase 0.
  block_walk_step(p, f.w, f.run, false);
  EXPECT_EQ(p.head->order_type, 30);
  Person q = f.leader(23, 1 << 10, Pos::at(9, 9, 48, 48));
  q.head->grid_28 = p.head->grid_28;
  q.head->grid_28 = {2, 2, formats::save::objects::GridBytes(std::vector<std::uint8_t>{0x01})};
  block_walk_step(q, f.w, f.run, true);
  EXPECT_EQ(fl::phase_of(flags_of(q)), 0);
}

TEST(ReturnStep, HomeOnTheSpotWalkThenAlarm) {
  Walk f;
  // Already on the target tile: finished in phase 0 without walking.
  Person p = f.leader(16, 0, Pos::at(2, 2, 10, 10));
  const Starts home(f.w, {&p});
  const ObjId at_home = witness(f.w, 2, 2);
  return_step(p, f.w, f.run, true);
  EXPECT_TRUE(heard(f.run, at_home).empty());
  f.w.tile_people.leave(at_home);
  EXPECT_TRUE(home.ids({&p}).empty());
  EXPECT_EQ(flags_of(p), fl::DONE | (2 << 10));
  // Elsewhere: walk, then the whole squad and the alarm at the target.
  Person q = f.leader(16, 0, Pos::at(9, 9, 48, 48));
  return_step(q, f.w, f.run, true);
  EXPECT_EQ(fl::phase_of(flags_of(q)), 1);
  EXPECT_TRUE(squad_follows(f.w, q));
  f.squad_together();
  const Starts st(f.w, {&q});
  const ObjId there = witness(f.w, 9, 9);
  return_step(q, f.w, f.run, true);
  EXPECT_EQ(st.ids({&q}), (std::vector<ObjId>{0}));
  EXPECT_EQ(heard(f.run, there), (Heard{{LEADER, 11}}));
  f.w.tile_people.leave(there);
  EXPECT_EQ(path_fx::planned(q), "9,9 0 0");
  EXPECT_EQ(fl::phase_of(flags_of(q)), 2);
  // Lying low at a street tile: the target cannot be entered, the order ends.
  Person r = f.leader(13, 1 << 10, Pos::at(9, 9, 48, 48));
  const Starts low(f.w, {&r});
  const ObjId hiding = witness(f.w, 9, 9);
  return_step(r, f.w, f.run, false);
  EXPECT_TRUE(heard(f.run, hiding).empty());
  f.w.tile_people.leave(hiding);
  EXPECT_TRUE(low.ids({&r}).empty());
  EXPECT_EQ(flags_of(r), fl::DONE | (1 << 10));
}

}  // namespace
