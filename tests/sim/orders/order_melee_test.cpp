#include "sim/orders/fight/melee.hpp"

#include <gtest/gtest.h>

#include "squad_fx.hpp"

namespace {

using namespace sim::orders::fight;
using namespace squad_fx;

// The leader (2, 2) and his hoods 1 (1, 3) and 2 (2, 3) against a rival
// leader R at (5, 5) with his hood H at (6, 6).
struct MeleeFx : Fx {
  ObjId r = 0, h = 0;
  MeleeFx() {
    w.obj_mut(LEADER).children.front().ids = {1, 2};
    auto rival = world_fx::person(Class::Gangster, 5, 5);
    rival.data.entity()->kind = 0x1C;
    r = w.add_object(Class::Gangster, rival.data);
    auto hood = world_fx::person(Class::Hood, 6, 6);
    hood.data.entity()->kind = 0x1D;
    h = w.add_object(Class::Hood, hood.data);
    w.obj_mut(r).children.push_back({"hoods", {h}});
  }
  std::uint32_t opponent(ObjId id) {
    const Person q = load(id);
    EXPECT_EQ(q.goals.size(), 1u) << id;
    if (q.goals.empty()) return 99;
    EXPECT_EQ(q.goals[0].kind(), goals::kind::MELEE);
    EXPECT_EQ(q.goals[0].u8(12), 7);
    return q.goals[0].u32(8);
  }
};

TEST(MeleeGoals, ThreeAgainstTwoTakeTheNearestOpponentsInTurn) {
  MeleeFx fx;
  Person p = fx.load(LEADER);
  p.heading = 0x2B;  // the fight tag is its low five bits
  const Starts st(fx.w, {&p});
  melee_goals_p(p, fx.w, fx.run, fx.r);
  ASSERT_EQ(p.goals.size(), 1u);
  EXPECT_EQ(p.goals[0].u32(8), fx.r + 1);
  EXPECT_EQ((p.goals[0].u32(16) >> 3) & 0x1F, 0x0Bu);
  fx.store(p);
  EXPECT_EQ(fx.opponent(1), fx.h + 1);
  EXPECT_EQ(fx.opponent(2), 0u);  // nobody left
  const Person q = fx.load(2);
  EXPECT_EQ((q.goals[0].u32(16) >> 3) & 0x1F, 0x0Bu);
  EXPECT_EQ(st.ids({&p}), (std::vector<ObjId>{0, 1, 2}));
}

TEST(MeleeAssign, EqualDistancesGoToTheFirstAndBusyPeopleAreLeftAlone) {
  MeleeFx fx;
  // R and H both 3 tiles from hood 2 at (2, 3).
  fx.w.obj_mut(fx.r).data.entity()->pos = {5, 3, 48, 48};
  fx.w.obj_mut(fx.h).data.entity()->pos = {2, 6, 48, 48};
  std::vector<ObjId> list{fx.r, fx.h};
  Person q = fx.load(2);
  melee_assign(q, fx.w, fx.run, list, 0);
  EXPECT_EQ(q.goals[0].u32(8), fx.r + 1);
  EXPECT_EQ(list, std::vector<ObjId>{fx.h});
  // Already fighting: nothing changes and nobody is taken.
  const Person before = q;
  melee_assign(q, fx.w, fx.run, list, 0);
  EXPECT_EQ(q, before);
  EXPECT_EQ(list, std::vector<ObjId>{fx.h});
}

TEST(MeleeAssign, AnOpponentFightingSomebodyElseIsTakenButNotNamed) {
  MeleeFx fx;
  Person o = fx.load(fx.h);
  auto g = goals::Goal::make(goals::kind::MELEE);
  g.set_u32(8, 3 + 1);
  o.goals = {g};
  fx.store(o);
  std::vector<ObjId> list{fx.h};
  Person q = fx.load(1);
  melee_assign(q, fx.w, fx.run, list, 0);
  EXPECT_EQ(q.goals[0].u32(8), 0u);
  EXPECT_TRUE(list.empty());
}

// An unarmed kidnapper fights a squad leader's squad whether he is told
// the leader or one of his hoods: the leader is the first opponent.
TEST(KidnapMelee, TheHoodsLeaderLeadsTheOpponents) {
  for (const bool by_hood : {false, true}) {
    MeleeFx fx;
    fx.w.obj_mut(fx.h).links.push_back(world_fx::link("+0xBC", To{fx.r}));
    Person p = fx.load(LEADER);
    kidnap_melee(p, fx.w, fx.run, by_hood ? fx.h : fx.r);
    ASSERT_EQ(p.goals.size(), 1u) << by_hood;
    EXPECT_EQ(p.goals[0].kind(), goals::kind::MELEE) << by_hood;
    EXPECT_EQ(p.goals[0].u32(8), fx.r + 1) << by_hood;
    EXPECT_EQ(fx.opponent(1), fx.h + 1) << by_hood;
  }
}

TEST(SquadFists, TheLeaderAndHisHoods) {
  MeleeFx fx;
  const std::uint8_t f[] = {10, 20, 30, 40};
  for (ObjId id = 0; id < 4; ++id) fx.w.obj_mut(id).data.part<person::Hood>()->skills[1] = f[id];
  EXPECT_EQ(squad_fists(fx.w, LEADER), 10u + 20u + 30u);
  // A squad leader of a class without skills counts only his members.
  auto lawyer = world_fx::person(Class::Accountant, 7, 7);
  const ObjId l = fx.w.add_object(Class::Accountant, lawyer.data);
  fx.w.obj_mut(l).children.push_back({"hoods", {2, 3}});
  EXPECT_EQ(squad_fists(fx.w, l), 70u);
}

}  // namespace
