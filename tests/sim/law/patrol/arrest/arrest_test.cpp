// Arrests in the street: the gang's answer (fight, lie low, give up), the
// officer's escort order or chase, and the answers of the lone people.
#include "sim/law/patrol/arrest/steps.hpp"

#include <gtest/gtest.h>

#include "sim/law/patrol/answer.hpp"
#include "sim/law/patrol/boss.hpp"
#include "sim/law/patrol/orders.hpp"
#include "sim/law/patrol/arrest/arrest_fx.hpp"

namespace {

using namespace arrest_fx;
namespace ar = sim::law::patrol::arrest;
namespace answer = sim::law::patrol::answer;
namespace squad = sim::law::patrol::squad;

// With no bias kept, the answer of an armed squad leader follows the force:
// a squad of two against his three fights, one of six against his one lies
// low; an unarmed leader gives up whatever the draw.
TEST(ArrestAnswer, SquadLeaderFightsLiesLowOrGivesUp) {
  struct Case {
    const char* name;
    std::size_t squad, hoods;
    std::uint8_t weapon;
    bool gave_up;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"fights", 2, 2, 1, false, {"attack L D"}},
      {"lies low", 6, 0, 1, false, {}},
      {"gives up", 2, 2, 0, true, {"report L", "message 6 L", "alarm L 24", "message 6 L"}},
  };
  for (const auto& c : cases) {
    Street fx;
    fx.squad_of(c.squad);
    const ObjId l = fx.leader(9, 9, c.weapon, c.hoods);
    const auto draws = fx.w.rng.drawn;
    EXPECT_EQ(answer::answer(fx.detective, fx.w, fx.run, l), c.gave_up) << c.name;
    EXPECT_EQ(fx.w.rng.drawn, draws + 1) << c.name;  // one draw, also unarmed
    std::vector<std::string> want;
    for (auto s : c.calls) {
      for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{{"L", base::cat(l)}, {"D", base::cat(fx.detective)}})
        for (auto at = s.find(from); at != std::string::npos; at = s.find(from)) s.replace(at, 1, to);
      want.push_back(s);
    }
    std::erase_if(calls, [](const std::string& s) { return s.starts_with("unseen"); });
    EXPECT_EQ(calls, want) << c.name;
    const auto p = fx.person(l);
    EXPECT_EQ(fx.arrested(l), c.gave_up) << c.name;
    if (std::string(c.name) == "lies low") {
      ASSERT_TRUE(p.head);
      EXPECT_EQ(p.head->f_10, 13);
      EXPECT_EQ(squad::flags(*p.head) & 0x80, 0x80);
    }
    if (c.gave_up) {
      EXPECT_EQ(fx.link(l, "+0xA4"), fx.detective);
      EXPECT_EQ(p.head->f_10, 0);
      EXPECT_EQ((fx.w.obj(l).data.part<rec::Hood>()->weapon), 0);
      for (const ObjId h : fx.w.obj(l).child_list("hoods")) EXPECT_TRUE(fx.arrested(h));
      EXPECT_EQ(fx.notes.count(answer::NOTE_NO_MARKER), 1u);  // the detective made no marker here
    }
  }
}

// Lone people: an accountant is arrested at once (not twice), a gang boss
// is arrested without following, a hood answers through his squad leader,
// and a hood with nobody above him answers nothing.
TEST(ArrestAnswer, LonePeopleAndHoods) {
  Street fx;
  const ObjId acc = fx.hood(3, 3, 1, 0x20, 0x1A), boss = fx.hood(3, 4, 1, 0x20, 0x1E);
  EXPECT_TRUE(answer::answer(fx.detective, fx.w, fx.run, acc));
  EXPECT_TRUE(fx.arrested(acc));
  EXPECT_FALSE(answer::answer(fx.detective, fx.w, fx.run, acc));
  const auto before = fx.person(boss);
  EXPECT_TRUE(answer::answer(fx.detective, fx.w, fx.run, boss));
  EXPECT_TRUE(fx.arrested(boss));
  EXPECT_EQ(fx.person(boss).goals, before.goals);
  const ObjId l = fx.leader(9, 9, 0, 1);
  const ObjId h = fx.w.obj(l).child_list("hoods").front();
  EXPECT_TRUE(answer::answer(fx.detective, fx.w, fx.run, h));
  EXPECT_TRUE(fx.arrested(l));
  EXPECT_EQ(fx.link(h, "+0xA4"), std::nullopt);  // the leader answered, not the hood
  const ObjId alone = fx.hood(4, 4);
  EXPECT_FALSE(answer::answer(fx.detective, fx.w, fx.run, alone));
  EXPECT_FALSE(fx.arrested(alone));
}

// An arrest in the street: the leader who gives up is escorted (the hood's
// arrest names his leader), the detective's order goes back to his queue;
// one who fights is chased.
TEST(Arrest, GivingUpStartsAnEscortFightingAChase) {
  for (const bool gives_up : {true, false}) {
    Street fx;
    const ObjId l = fx.leader(6, 6, gives_up ? 0 : 1, 2);
    const ObjId h = fx.w.obj(l).child_list("hoods").front();
    auto o = fx.person(fx.detective);
    o.head->f_10 = squad::order::PATROL;
    EXPECT_TRUE(ar::arrest_impl(o, fx.w, fx.run, fx.scratch, h, true, false));
    ASSERT_TRUE(o.head);
    if (gives_up) {
      EXPECT_EQ(o.head->f_10, squad::order::ESCORT);
      EXPECT_EQ(fx.link(fx.detective, "+0xBC"), l);
      const auto* list = sim::law::patrol::officer::order_list(fx.w, fx.detective);
      ASSERT_TRUE(list && !list->empty());
      EXPECT_EQ(list->front().head.f_10, squad::order::PATROL);
      ASSERT_EQ(fx.markers.markers.size(), 1u);
      EXPECT_EQ(fx.markers.person_marker.at(l), 0u);  // the leader follows to the detective's marker
      EXPECT_EQ(fx.notes.count(answer::NOTE_NO_MARKER), 0u);
    } else {
      EXPECT_EQ(o.head->f_10, squad::order::CHASE);
      EXPECT_EQ(fx.link(fx.detective, "route.+0x1C"), h);  // the hood he stopped
    }
  }
}

// A gang boss met off the street is only marked and put into custody.
TEST(Arrest, GangBossOffTheStreetGoesIntoCustody) {
  Street fx;
  const ObjId boss = fx.hood(3, 4, 1, 0x20, 0x1E);
  auto o = fx.person(fx.detective);
  EXPECT_FALSE(ar::arrest_impl(o, fx.w, fx.run, fx.scratch, boss, false, false));
  EXPECT_TRUE(fx.arrested(boss));
  EXPECT_NE(std::find(calls.begin(), calls.end(), base::cat("custody ", fx.police, " 0 ", boss)), calls.end());
}

}  // namespace
