/*
 * Builds small worlds around a dying lieutenant, a lawyer or a gang civilian, runs the death code
 * on them and reads the world back. The tests prepare the objects first and only then load the
 * person and pass him to the death, so the loaded person already reflects the setup. What is
 * checked is the state left behind: child lists, owners, links, weapon stocks, the report, the
 * gang log and the alarms heard by bystanders. The weapon loss is also tried on its own, through
 * the function that drops it.
 */
#include <gtest/gtest.h>

#include "../orders/squad_fx.hpp"
#include "sim/combat/lt_die.hpp"
#include "sim/news/message_log.hpp"
#include "sim/people/hood_goals/dying.hpp"
#include "sim/support/log_fx.hpp"

namespace {

using namespace squad_fx;
using namespace sim::combat::lt_die;

// Lieutenant 4 of gang 5 leads hoods 1 and 2 himself; the messages go to
// the gangs' logs.
struct LtFx : Fx {
  // Reworks the base fixture so that the hoods hang under the lieutenant. The relation is written
  // on both sides, in his "hoods" list and in each hood's owner, and the squad leader's children
  // are cleared so that no hood is listed under two parents.
  LtFx() {
    for (auto& slot : w.gang_slots) slot.gang = GANG;
    auto& l = w.obj_mut(LT);
    l.data.entity()->kind = 0x1F;
    l.data.part<person::HoodBase>()->flags = 1;
    l.links.push_back(world_fx::link("+0x74", To{GANG}));
    l.children.push_back({"hoods", {1, 2}});
    for (ObjId m : {1u, 2u}) w.obj_mut(m).owner = Owner{LT, "hoods"};
    w.obj_mut(LEADER).children.clear();
  }
  person::Type1F& lt() { return *w.obj_mut(LT).data.get<Class::Lieutenant>(); }
  person::Gang& gang() { return *w.obj_mut(GANG).data.get<Class::Gang>(); }
};

TEST(LtDie, LieutenantWithADeadSquadLeavesABodyAndLosesHisWeapon) {
  LtFx fx;
  // Life state 2 on both hoods rules them out as heirs. The death then moves them from "hoods" to
  // "hoods_a" instead of handing them to a successor.
  for (ObjId m : {1u, 2u}) fx.w.obj_mut(m).data.actor()->bits_24b = 2;
  fx.lt().base.base.weapon = 2;
  fx.gang().stock_weapon2 = 3;
  fx.w.person_counter = 500;
  // Squad leaders standing by: on the street at the far corner of the
  // body's 11 x 11 square, just past its edge, and in a house inside it.
  ring_city(fx.w);
  // The lieutenant stands at 4,4 and the square reaches five tiles each way, so 9,9 is its last
  // corner and x = 10 is one tile too far. The witness at 7,7 is near enough and fails only by
  // being indoors.
  const ObjId corner = witness(fx.w, 9, 9), past = witness(fx.w, 10, 4), house = witness(fx.w, 7, 7);
  // Counted after the witnesses are placed: the next object added gets this number as its id,
  // which is how the body is found below.
  const std::size_t slots = fx.w.objects.size();
  Person p = fx.load(LT);
  lt_die(p, fx.w, fx.run);
  EXPECT_EQ(fx.w.lt_flags.at(LT) & 1, 1);
  const auto hoods_a = fx.w.obj(LT).child_list("hoods_a");
  EXPECT_EQ(std::vector<ObjId>(hoods_a.begin(), hoods_a.end()), (std::vector<ObjId>{1, 2}));
  EXPECT_TRUE(fx.w.obj(LT).child_list("hoods").empty());
  // The body: a new civilian with a fresh game id, his life state 2.
  ASSERT_EQ(fx.w.objects.size(), slots + 1);
  const auto& body = fx.w.obj(static_cast<ObjId>(slots));
  EXPECT_EQ(body.cls, Class::Civilian);
  EXPECT_EQ(body.data.entity()->kind, 0x10);
  EXPECT_EQ(body.data.actor()->game_id, 500u);
  EXPECT_EQ(fx.w.person_counter, 501u);
  EXPECT_EQ(fx.w.obj(LT).data.life_state(), 2);
  EXPECT_TRUE(std::ranges::find(fx.w.lists.rows[0], static_cast<ObjId>(slots)) != fx.w.lists.rows[0].end());
  // His death is filed and told.
  ASSERT_EQ(fx.w.game.report.entries.size(), 1u);
  EXPECT_EQ(fx.w.game.report.entries[0].kind, 1);
  EXPECT_EQ(fx.w.game.report.entries[0].v_04, 104u);
  // The body plays the fall: its street alarm of 11 x 11 tiles, queued;
  // and the gang is told.
  EXPECT_EQ(heard(fx.run, corner), (Heard{{static_cast<ObjId>(slots), 21}}));
  EXPECT_TRUE(heard(fx.run, past).empty());
  EXPECT_TRUE(heard(fx.run, house).empty());
  EXPECT_EQ(log_fx::logged(fx.w), std::vector<std::string>{"slot 1 kind 1 from 4 at 4,4"});
  // The weapon he carried is charged to the gang's stock, 3 - 1 = 2, and his own weapon field goes
  // to 0.
  EXPECT_EQ(fx.gang().stock_weapon2, 2u);
  EXPECT_EQ(fx.lt().base.base.weapon, 0);
}

TEST(LtDie, WeaponLossByStocksAndGang) {
  struct Case {
    std::uint8_t weapon;
    std::uint32_t own, gang;
    bool gang_alive;
    std::uint8_t weapon_after;
    std::uint32_t own_after, gang_after;
  };
  // With weapon 2 the lieutenant's own stock pays first (1 to 0, the gang keeps 3), then the
  // gang's (3 to 2), and with both at 0 nothing goes below zero. Weapon 5 is lost without touching
  // either of these stocks. In the two cases with a dead gang the weapon stays in his hand and the
  // stocks are left alone.
  for (const auto& c : std::vector<Case>{{2, 1, 3, true, 0, 0, 3},
                                         {2, 0, 3, true, 0, 0, 2},
                                         {2, 0, 0, true, 0, 0, 0},
                                         {2, 0, 3, false, 2, 0, 3},
                                         {5, 0, 3, true, 0, 0, 3},
                                         {5, 0, 3, false, 5, 0, 3}}) {
    SCOPED_TRACE(int{c.weapon});
    LtFx fx;
    fx.lt().base.base.weapon = c.weapon;
    fx.lt().stock_weapon2 = c.own;
    fx.gang().stock_weapon2 = c.gang;
    if (!c.gang_alive) fx.w.dead.insert(GANG);
    sim::people::hood_goals::drop_weapon(fx.w, LT, LT);
    EXPECT_EQ(fx.lt().base.base.weapon, c.weapon_after);
    EXPECT_EQ(fx.lt().stock_weapon2, c.own_after);
    EXPECT_EQ(fx.gang().stock_weapon2, c.gang_after);
  }
}

TEST(LtDie, LieutenantsHeirIsEnteredUnderHim) {
  LtFx fx;
  fx.w.obj_mut(1).data.entity()->kind = 0x1C;  // already a gangster: no promotion
  Person p = fx.load(LT);
  lt_die(p, fx.w, fx.run);
  // The heir keeps his id 1, as no promoted copy replaces him. He is listed under the dead
  // lieutenant, and the remaining hood 2 moves into the heir's own "hoods".
  const auto type1c = fx.w.obj(LT).child_list("type1c");
  EXPECT_EQ(std::vector<ObjId>(type1c.begin(), type1c.end()), (std::vector<ObjId>{1}));
  const auto hoods = fx.w.obj(1).child_list("hoods");
  EXPECT_EQ(std::vector<ObjId>(hoods.begin(), hoods.end()), (std::vector<ObjId>{2}));
  EXPECT_EQ(fx.w.obj(LT).data.life_state(), 2);
}

TEST(LtDie, StaffAndGangCiviliansLeaveTheirPlaces) {
  {
    // A lawyer already lying dying keeps no bribe items and nothing else happens.
    auto w = world_fx::world_of({world_fx::obj(Class::Lawyer)});
    auto& o = w.obj_mut(0);
    o.data.get<Class::Lawyer>()->items.resize(2);
    o.data.actor()->bits_24b = 2;
    o.links.push_back(world_fx::link("items", To{0}));
    o.links.push_back(world_fx::link("+0xA4", To{0}));
    PeopleRun run;
    staff_die(w, run, 0);
    EXPECT_TRUE(w.obj(0).data.get<Class::Lawyer>()->items.empty());
    EXPECT_EQ(w.obj(0).links.size(), 1u);
  }
  // Both slots take the civilian out of his gang, but only slot 1 files a report entry and writes
  // to the log; slot 15 does neither.
  for (std::uint32_t slot : {1u, 15u}) {
    SCOPED_TRACE(slot);
    LtFx fx;
    fx.w.obj_mut(GANG).children.push_back({"t1a", {LEADER, 3}});
    fx.w.obj_mut(LEADER).owner = Owner{GANG, "t1a"};
    fx.w.obj_mut(LEADER).data.part<person::HoodBase>()->flags = slot;
    fx.w.obj_mut(LEADER).data.part<person::HoodBase>()->routes = {queued(3, 21, {})};
    // The link belongs to entry 0 of the queue, so it has to go together with the queue or it
    // would refer to an entry that is no longer there.
    fx.w.obj_mut(LEADER).links.push_back(world_fx::link("routes_88.+0x1C", To{3}, {0, 0, 0}));
    Person c = fx.load(LEADER);
    // A squad leader standing by on the street beside him hears no alarm.
    ring_city(fx.w);
    const Starts st(fx.w, {&c});
    // Two tiles from the civilian at 2,2, well within the reach of the lieutenant's alarm above,
    // so hearing nothing means that none was raised.
    const ObjId near = witness(fx.w, 4, 2);
    civilian_die_hood(c, fx.w, fx.run);
    const auto t1a = fx.w.obj(GANG).child_list("t1a");
    EXPECT_EQ(std::vector<ObjId>(t1a.begin(), t1a.end()), (std::vector<ObjId>{3}));
    EXPECT_FALSE(fx.w.obj(LEADER).owner);
    EXPECT_FALSE(fx.w.obj(LEADER).link("+0x74"));
    EXPECT_EQ(fx.w.game.report.entries.size(), slot == 15 ? 0u : 1u);
    // His queue and its links go.
    EXPECT_TRUE(fx.w.obj(LEADER).data.part<person::HoodBase>()->routes.empty());
    EXPECT_FALSE(fx.w.obj(LEADER).link("routes_88.+0x1C"));
    EXPECT_TRUE(st.ids({&c}).empty());
    EXPECT_TRUE(heard(fx.run, near).empty());
    if (slot == 15)
      EXPECT_TRUE(log_fx::logged(fx.w).empty());
    else
      EXPECT_EQ(log_fx::logged(fx.w), (std::vector<std::string>{"slot 1 kind 1 from 0 at 2,2"}));
  }
}

}  // namespace
