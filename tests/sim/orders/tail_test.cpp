#include "sim/orders/tail/tail.hpp"

#include <gtest/gtest.h>

#include "sim/combat/arrest_marker.hpp"
#include "sim/orders/order_state.hpp"
#include "squad_fx.hpp"

namespace {

using namespace squad_fx;
namespace tail = sim::orders::tail;
namespace os = sim::orders::order_state;

TEST(TailStep, PhasesOfTheTailOrder) {
  // Phase 0 with the squad together: the follow goal toward the order's place.
  {
    Fx fx;
    fx.w.obj_mut(LEADER).links.push_back(world_fx::link("route.+0x1C", To{LT}));
    Person p = fx.with_order(LEADER, 29);
    for (ObjId m : {1, 2, 3}) {
      Person h = fx.load(m);
      h.goals.push_back(marked_stand());
      fx.store(h);
    }
    const Starts st(fx.w, {&p});
    tail::step(p, fx.w, fx.run);
    EXPECT_EQ(os::phase(*p.head), 1);
    ASSERT_FALSE(p.goals.empty());
    const auto& g = p.goals.front();
    EXPECT_EQ(g.kind(), goals::kind::COMPOUND);
    EXPECT_EQ(g.u32(8), LT + 1);
    EXPECT_EQ(g.u16(24) & ~0x40, 33);
    EXPECT_EQ(g.pos(16).x, 9);
    // The squad takes the order, then he starts.
    // A follow goal's start sets no action: the four starts show in their
    // one draw each.
    EXPECT_TRUE(st.ids({&p}).empty());
    EXPECT_EQ(st.draws(), 4u);
    EXPECT_TRUE(squad_follows(fx.w, p));

    // Run again in phase 1: the order is done, and then the next one is taken.
    tail::step(p, fx.w, fx.run);
    EXPECT_TRUE(os::has(*p.head, fl::DONE));
  }
  // A squad not together first waits on a marked stand.
  {
    Fx fx;
    Person p = fx.with_order(LEADER, 29);
    Person h = fx.load(1);
    h.goals.push_back(goal(goals::kind::WALK));
    fx.store(h);
    tail::step(p, fx.w, fx.run);
    EXPECT_EQ(os::phase(*p.head), 0);
    ASSERT_FALSE(p.goals.empty());
    EXPECT_EQ(p.goals.front().kind(), goals::kind::STAND);
    EXPECT_EQ(p.goals.front().u8(10), 1);
  }
}

TEST(TailTickOther, ANewGoalBeforeTheFollowGoal) {
  struct Case {
    std::uint8_t type;
    bool counted;
  };
  for (const auto& c : std::vector<Case>{{29, true}, {15, true}, {20, true}, {24, true}, {26, true}, {14, false}}) {
    Fx fx;
    Person p = fx.with_order(LEADER, c.type);
    p.goals.push_back(goal(goals::kind::FLEE));
    p.goals.push_back(goal(goals::kind::COMPOUND));
    sim::people::Stubs stubs;
    fx.run.stubs = &stubs;
    tail::gangster_tail_tick_other(p, fx.w, fx.run);
    EXPECT_EQ(p.goals.size(), c.counted ? 2u : 1u) << int(c.type);
    EXPECT_EQ(p.goals.front().kind(), c.counted ? goals::kind::FLEE : goals::kind::COMPOUND) << int(c.type);
  }
}

TEST(RefreshTarget, ALiveReplacementByGameId) {
  Fx fx;
  const ObjId gone = 1, dying = 2, again = 3;
  fx.w.dead.insert(gone);
  fx.w.obj_mut(dying).data.actor()->bits_24b = 1;
  EXPECT_EQ(tail::refresh_target(fx.w, gone), std::nullopt);
  EXPECT_EQ(tail::refresh_target(fx.w, LEADER), LEADER);
  EXPECT_EQ(tail::refresh_target(fx.w, dying), std::nullopt);
  EXPECT_EQ(tail::refresh_target(fx.w, 999), std::nullopt);

  // The dying target's game id now names a live person.
  fx.w.obj_mut(dying).game_id = 700;
  fx.w.obj_mut(again).game_id = 700;
  fx.w.list_add_unique(0, again);  // where the id search finds him
  fx.w.reindex();
  EXPECT_EQ(tail::refresh_target(fx.w, dying), again);
}

}  // namespace
