// Arrests in the street: the gang's answer (fight, lie low, give up), the
// officer's escort order or chase, and the answers of the lone people.
#include "sim/law/patrol/arrest/steps.hpp"

#include <gtest/gtest.h>

#include "sim/law/patrol/answer.hpp"
#include "sim/law/patrol/boss.hpp"
#include "sim/law/patrol/movement.hpp"
#include "sim/law/patrol/orders.hpp"
#include "sim/law/patrol/arrest/arrest_fx.hpp"
#include "sim/support/log_fx.hpp"
#include "sim/world/order_flags.hpp"

namespace {

using namespace arrest_fx;
namespace ar = sim::law::patrol::arrest;
namespace answer = sim::law::patrol::answer;
namespace squad = sim::law::patrol::squad;

// With no bias kept, the answer of an armed squad leader follows the force:
// a squad of two against his three fights (he opens fire on the detective),
// one of six against his one lies low; an unarmed leader gives up whatever
// the draw, and his planned order is reported as ended by the arrest (code
// 7), its serial counted on the tick's counter.
TEST(ArrestAnswer, SquadLeaderFightsLiesLowOrGivesUp) {
  struct Case {
    const char* name;
    std::size_t squad, hoods;
    std::uint8_t weapon;
    bool gave_up;                       // and raised the gang's alarm
    std::vector<std::string> messages;  // in the gangs' logs
    std::vector<std::uint32_t> filed;    // the report codes
    std::uint16_t orders;                // the tick's order counter after
  };
  // The lie-low order and the report's serial each count one on the tick.
  const Case cases[] = {
      {"fights", 2, 2, 1, false, {}, {}, 100},
      {"lies low", 6, 0, 1, false, {}, {}, 101},
      {"gives up", 2, 2, 0, true, {"kind 6 from L", "kind 6 from L"}, {7}, 101},
  };
  for (const auto& c : cases) {
    Street fx;
    fx.squad_of(c.squad);
    const ObjId l = fx.leader(9, 9, c.weapon, c.hoods);
    const ObjId gang = fx.w.add_object(Class::Gang, world_fx::blank(Class::Gang));
    fx.w.obj_mut(l).links.push_back(world_fx::link("+0x74", world_fx::To{gang}));
    {
      auto planned = fx.person(l);
      planned.head.emplace();
      planned.head->order_type = 1;
      planned.head->order_id = 40;
      sim::world::order_flags::set(*planned.head, sim::world::order_flags::PLANNED);
      Person::store(planned, fx.w);
    }
    const ObjId witness = fx.hood(14, 9, 2, 0x20, 0x1C);  // five tiles off, of gang slot 2
    fx.w.obj_mut(witness).data.entity()->action = 0x1C;
    const auto draws = fx.w.rng.drawn;
    EXPECT_EQ(answer::answer(fx.detective, fx.w, fx.run, l), c.gave_up) << c.name;
    const bool fights = std::string(c.name) == "fights";
    if (!fights) { EXPECT_EQ(fx.w.rng.drawn, draws + 1) << c.name; }  // one draw, also unarmed
    const auto named = [&](std::vector<std::string> list) {
      for (auto& s : list)
        for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{{"L", base::cat(l)}, {"D", base::cat(fx.detective)}})
          for (auto at = s.find(from); at != std::string::npos; at = s.find(from)) s.replace(at, 1, to);
      return list;
    };
    using Alarms = std::vector<std::pair<ObjId, std::uint8_t>>;
    const Alarms alarmed = c.gave_up ? Alarms{{l, 24}} : Alarms{};
    EXPECT_EQ(fx.markers.gangster_msgs[witness], alarmed) << c.name;
    std::vector<std::string> messages;
    for (const auto& m : log_fx::logged(fx.w)) messages.push_back(m.substr(m.find("kind "), m.find(" at ") - m.find("kind ")));
    EXPECT_EQ(messages, named(c.messages)) << c.name;
    std::vector<std::uint32_t> filed;
    for (const auto& e : fx.w.game.report.entries)
      if (const auto* r = std::get_if<formats::save::report::WithObject>(&e.data)) filed.push_back(r->value);
    EXPECT_EQ(filed, c.filed) << c.name;
    EXPECT_EQ(fx.orders, c.orders) << c.name;
    EXPECT_EQ(fx.w.order_serial, 0u) << c.name;
    const auto p = fx.person(l);
    EXPECT_EQ(fx.arrested(l), c.gave_up) << c.name;
    if (fights) {
      ASSERT_FALSE(p.goals.empty());
      EXPECT_EQ(p.goals.front().kind(), 3);
      EXPECT_EQ(p.goals.front().u32(0x08), fx.detective + 1);
    }
    if (std::string(c.name) == "lies low") {
      ASSERT_TRUE(p.head);
      EXPECT_EQ(p.head->order_type, 13);
      EXPECT_EQ(squad::flags(*p.head) & 0x80, 0x80);
    }
    if (c.gave_up) {
      EXPECT_EQ(fx.link(l, "+0xA4"), fx.detective);
      EXPECT_EQ(p.head->order_type, 0);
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
    o.head->order_type = squad::order::PATROL;
    EXPECT_TRUE(ar::arrest_impl(o, fx.w, fx.run, fx.scratch, h, true, false));
    ASSERT_TRUE(o.head);
    if (gives_up) {
      EXPECT_EQ(o.head->order_type, squad::order::ESCORT);
      EXPECT_EQ(fx.link(fx.detective, "+0xBC"), l);
      const auto* list = sim::law::patrol::officer::order_list(fx.w, fx.detective);
      ASSERT_TRUE(list && !list->empty());
      EXPECT_EQ(list->front().head.order_type, squad::order::PATROL);
      ASSERT_EQ(fx.markers.markers.size(), 1u);
      EXPECT_EQ(fx.markers.person_marker.at(l), 0u);  // the leader follows to the detective's marker
      EXPECT_EQ(fx.notes.count(answer::NOTE_NO_MARKER), 0u);
    } else {
      EXPECT_EQ(o.head->order_type, squad::order::CHASE);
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
  EXPECT_EQ(fx.held(fx.police), std::vector<ObjId>{boss});
}

}  // namespace

namespace {

// An arrest through the escort into custody: phase 0 calls the car and
// gathers the squad at the marker, phase 1 watches the prisoner until the
// car arrives, phase 2 sets off for the station with the prisoner copying
// the order, phase 3 hands the leader and his hood over with a custody
// report once everybody stands on the station; the detective then takes up
// his patrol again.
TEST(Arrest, EscortHandsTheSquadOverAtTheStation) {
  Street fx;
  fx.w.obj_mut(fx.police).data.get<Class::PoliceHead>()->pos = {5, 5, 48, 48};
  const ObjId l = fx.leader(7, 7, 0, 1);
  const ObjId h = fx.w.obj(l).child_list("hoods").front();
  auto ev = world_fx::blank(Class::CrimeEvent);
  const ObjId event = fx.w.add_object(Class::CrimeEvent, ev);
  fx.w.obj_mut(event).links.push_back(world_fx::link("+0x10", world_fx::To{l}));
  fx.w.obj_mut(fx.police).children.push_back({"events", {event}});
  auto o = fx.person(fx.detective);
  o.head->order_type = squad::order::PATROL;
  ASSERT_TRUE(ar::arrest_impl(o, fx.w, fx.run, fx.scratch, l, true, false));
  calls.clear();
  ar::escort_step(o, fx.w, fx.run);  // phase 0
  EXPECT_EQ(squad::phase(o), 1);
  EXPECT_EQ(fx.notes.count(squad::NOTE_ESCORT_NO_MARKER), 0u);  // the arrest made the marker
  const auto cars = fx.w.obj(fx.detective).child_list("vehicle");
  ASSERT_EQ(cars.size(), 1u);
  const ObjId car = cars.front();
  ar::escort_step(o, fx.w, fx.run);  // phase 1: the car is on its way
  EXPECT_EQ(squad::phase(o), 1);
  EXPECT_EQ(o.goals.front().kind(), sim::world::goals::kind::WATCH);
  squad::set_phase(o, 2);  // as the car's arrival does
  ar::escort_step(o, fx.w, fx.run);
  EXPECT_EQ(squad::phase(o), 3);
  EXPECT_EQ(squad::target(o), sim::world::Pos::at(5, 5, 48, 48));
  EXPECT_EQ(fx.person(l).head->order_type, o.head->order_type);  // the prisoner copies the order
  EXPECT_EQ(fx.link(l, "+0x154"), car);
  o.pos = {5, 5, 48, 48};
  fx.run.store(fx.w, o);
  auto moved = fx.person(l);
  moved.pos = {5, 6, 48, 48};
  fx.run.store(fx.w, moved);
  ar::escort_step(o, fx.w, fx.run);  // not yet there: a stand for the squad
  EXPECT_EQ(o.goals.front().kind(), sim::world::goals::kind::STAND);
  EXPECT_TRUE(fx.held(fx.police).empty());
  moved = fx.person(l);
  moved.pos = {5, 5, 48, 48};
  fx.run.store(fx.w, moved);
  calls.clear();
  ar::escort_step(o, fx.w, fx.run);
  EXPECT_EQ(fx.held(fx.police), (std::vector<ObjId>{h, l}));
  EXPECT_EQ(fx.link(fx.detective, "+0xBC"), std::nullopt);
  EXPECT_EQ(fx.link(l, "+0xA4"), std::nullopt);
  ASSERT_EQ(fx.w.game.report.entries.size(), 1u);
  EXPECT_EQ(fx.w.game.report.entries[0].kind, 9u);
  EXPECT_TRUE(squad::done(o));
  ar::escort_step(o, fx.w, fx.run);
  ASSERT_TRUE(o.head);
  EXPECT_EQ(o.head->order_type, squad::order::PATROL);
}

// The escort ends when the prisoner is gone, and without a police object
// nobody enters custody.
TEST(Arrest, EscortWithoutPrisonerOrKeeper) {
  Street fx;
  const ObjId l = fx.leader(5, 5, 0, 0);
  auto o = fx.person(fx.detective);
  ASSERT_TRUE(ar::arrest_impl(o, fx.w, fx.run, fx.scratch, l, true, false));
  fx.w.dead.insert(l);
  ar::escort_step(o, fx.w, fx.run);
  EXPECT_EQ(fx.link(fx.detective, "+0xBC"), std::nullopt);
  EXPECT_NE(o.head ? o.head->order_type : 0, squad::order::ESCORT);
}

}  // namespace

namespace {

// A lone hood under a lieutenant is made a squad leader of his and answers
// as one; the hood's object is retired.
TEST(ArrestAnswer, LoneHoodIsPromotedThenAnswers) {
  Street fx;
  auto lt_obj = world_fx::person(Class::Lieutenant, 12, 12);
  lt_obj.data.entity()->kind = 0x1F;
  const ObjId lt = fx.w.add_object(Class::Lieutenant, lt_obj.data);
  const ObjId h = fx.hood(9, 9);
  fx.w.obj_mut(h).data.part<rec::Hood>()->weapon = 0;
  fx.w.obj_mut(h).links.push_back(world_fx::link("+0xC0", world_fx::To{lt}));
  const auto objects = fx.w.objects.size();
  EXPECT_TRUE(answer::answer(fx.detective, fx.w, fx.run, h));
  ASSERT_EQ(fx.w.objects.size(), objects + 1);
  const ObjId made = static_cast<ObjId>(objects);
  EXPECT_EQ(fx.w.obj(made).cls, Class::Gangster);
  EXPECT_EQ(fx.w.obj(made).data.entity()->kind, 0x1C);
  const auto list = fx.w.obj(lt).child_list("type1c");
  EXPECT_NE(std::find(list.begin(), list.end(), made), list.end());
  EXPECT_EQ(fx.link(made, "+0xC0"), lt);
  EXPECT_TRUE(fx.arrested(made));
  EXPECT_EQ(fx.w.obj(h).data.life_low_bits(), 3);
  EXPECT_EQ(fx.notes.count(answer::NOTE_PROMOTION), 1u);
}

// An escort boss without an arrest marker counts the note and nobody gets
// a new walk; with one, the members lose their order kind and the boss
// keeps his.
TEST(Arrest, EscortGathersAtTheMarker) {
  for (const bool marker : {false, true}) {
    Street fx;
    auto o = fx.person(fx.detective);
    o.head->order_type = squad::order::ESCORT;
    if (marker) fx.markers.arrest(fx.w, fx.map, fx.detective, sim::world::Pos::centre(9, 9));
    const auto before = fx.person(fx.cop1);
    squad::board_and_wait(o, fx.w, fx.run, std::nullopt);
    EXPECT_EQ(fx.notes.count(squad::NOTE_ESCORT_NO_MARKER), marker ? 0u : 1u);
    const auto cop = fx.person(fx.cop1);
    if (!marker) {
      EXPECT_EQ(cop, before);
      continue;
    }
    EXPECT_EQ(o.head->order_type, squad::order::ESCORT);
    ASSERT_TRUE(cop.head);
    EXPECT_EQ(cop.head->order_type, 0);
    EXPECT_NE(squad::target(cop), squad::target(o));  // each takes his own spot
  }
}

}  // namespace

namespace {

// Hoods whose squad-leader links name each other (a damaged save) answer
// nothing instead of passing the answer round for ever.
TEST(ArrestAnswer, HoodsNamingEachOtherAnswerNothing) {
  Street fx;
  const ObjId a = fx.hood(9, 9), b = fx.hood(9, 10);
  fx.w.obj_mut(a).links.push_back(world_fx::link("+0xBC", world_fx::To{b}));
  fx.w.obj_mut(b).links.push_back(world_fx::link("+0xBC", world_fx::To{a}));
  EXPECT_FALSE(answer::answer(fx.detective, fx.w, fx.run, a));
  EXPECT_EQ(fx.notes.count(answer::NOTE_HOOD_CHAIN), 1u);
  EXPECT_FALSE(fx.arrested(a) || fx.arrested(b));
}

}  // namespace
