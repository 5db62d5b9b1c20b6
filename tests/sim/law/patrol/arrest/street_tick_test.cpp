// A squad on patrol answers a crime in the street through the police pass:
// the policeman who sees the hood of the crime event reports him, his
// detective stops and arrests him, and the squad takes him to custody.
#include <gtest/gtest.h>

#include "sim/law/patrol/answer.hpp"
#include "sim/law/patrol/arrest/arrest_fx.hpp"
#include "sim/law/patrol/arrest/custody.hpp"
#include "sim/law/patrol/boss.hpp"
#include "sim/law/patrol/messages.hpp"
#include "sim/law/patrol/officer/seen.hpp"
#include "sim/law/patrol/squad.hpp"

namespace {

using namespace arrest_fx;
namespace squad = sim::law::patrol::squad;
namespace gk = sim::world::goals::kind;
using sim::world::goals::Goal;

struct Crime : Street {
  ObjId leader_id = 0, culprit = 0, event = 0;

  Crime() {
    // An unarmed squad leader with one hood, both in plain clothes and both
    // named by a crime event on the police's list; the hood is the one seen.
    w.obj_mut(police).data.get<Class::PoliceHead>()->pos = {5, 5, 48, 48};
    leader_id = leader(6, 6, 0, 1);
    culprit = w.obj(leader_id).child_list("hoods").front();
    for (const ObjId id : {leader_id, culprit}) w.obj_mut(id).data.part<rec::HoodBase>()->flags = 1 | 0x40;
    event = w.add_object(Class::CrimeEvent, world_fx::blank(Class::CrimeEvent));
    for (const ObjId id : {culprit, leader_id}) w.obj_mut(event).links.push_back(world_fx::link("+0x10", world_fx::To{id}));
    w.obj_mut(police).children.push_back({"events", {event}});

    // The detective patrols standing; his policeman walks and has seen
    // the hood.
    auto d = person(detective);
    d.head->order_type = squad::order::PATROL;
    Goal stand = Goal::make(gk::STAND);
    stand.set_u16(8, 30000);
    d.goals.assign(1, stand);
    d.flags64 |= squad::SQUAD_STEPS;
    d.tick_counter = 1;  // the stand and the generic step each advance it: messages at the even turn
    run.store(w, d);
    for (const ObjId m : {cop1, cop2}) {
      auto c = person(m);
      c.head->order_type = squad::order::PATROL;
      c.goals.assign(1, m == cop1 ? Goal::make(gk::WALK) : stand);
      c.tick_counter = 0;
      run.store(w, c);
    }
    sim::law::patrol::officer::set_seen(w, cop1, std::vector<ObjId>{culprit});
  }
};

TEST(StreetArrest, SquadAnswersACrimeAndArrestsItsHood) {
  Crime fx;
  int arrested_at = -1;
  for (int tick = 0; tick < 40 && arrested_at < 0; ++tick) {
    sim::law::patrol::squad::police_fbi_tick(fx.w, fx.run, 0);
    if (fx.arrested(fx.culprit)) arrested_at = tick;
  }
  ASSERT_GE(arrested_at, 0) << "no arrest within 40 ticks";
  // The policeman reports on his first walk tick; the standing detective
  // reads his messages every eighth tick.
  EXPECT_LE(arrested_at, 8);
  const auto d = fx.person(fx.detective);
  ASSERT_TRUE(d.head);
  EXPECT_EQ(d.head->order_type, squad::order::ESCORT);
  EXPECT_EQ(fx.link(fx.detective, "+0xBC"), fx.leader_id);  // the leader answers for his hood, and gives up
  EXPECT_TRUE(fx.arrested(fx.leader_id));
  ASSERT_EQ(fx.markers.markers.size(), 1u);
  EXPECT_EQ(fx.markers.person_marker.at(fx.leader_id), 0u);
  // The arrest is the police's answer to the event: custody will find it.
  EXPECT_EQ(sim::law::patrol::arrest::event_of_person(fx.w, fx.police, 5000 + fx.culprit), fx.event);
  EXPECT_EQ(fx.notes.count(sim::law::patrol::answer::NOTE_NO_MARKER), 0u);

  // The escort calls a car; its arrival (the vehicle phase's message) sends
  // the detective to the station, and the prisoner, walked there by the
  // people pass, enters custody.
  auto cars = fx.w.obj(fx.detective).child_list("vehicle");
  for (int t = 0; t < 20 && cars.empty(); ++t) {
    sim::law::patrol::squad::police_fbi_tick(fx.w, fx.run, 0);
    cars = fx.w.obj(fx.detective).child_list("vehicle");
  }
  ASSERT_EQ(cars.size(), 1u);
  sim::law::patrol::officer::queue_message(fx.w, fx.detective, cars.front(), 6, fx.run.stubs);
  const auto phase_after = [&](int ticks) {
    for (int t = 0; t < ticks; ++t) sim::law::patrol::squad::police_fbi_tick(fx.w, fx.run, 0);
    return squad::phase(fx.person(fx.detective));
  };
  EXPECT_EQ(phase_after(40), 3);
  EXPECT_EQ(fx.person(fx.detective).pos, (formats::save::objects::Pos{5, 5, 48, 48}));
  auto prisoner = fx.person(fx.leader_id);
  prisoner.pos = {5, 5, 48, 48};
  fx.run.store(fx.w, prisoner);
  // His hood, walked after him, waits there: his squad is ready.
  auto hood = fx.person(fx.culprit);
  Goal wait = Goal::make(gk::STAND);
  wait.set_u8(10, 1);
  hood.goals.assign(1, wait);
  fx.run.store(fx.w, hood);
  calls.clear();
  for (int t = 0; t < 40 && !squad::done(fx.person(fx.detective)); ++t)
    sim::law::patrol::squad::police_fbi_tick(fx.w, fx.run, 0);
  EXPECT_EQ(fx.held(fx.police), (std::vector<ObjId>{fx.culprit, fx.leader_id}));
  ASSERT_EQ(fx.w.game.report.entries.size(), 1u);  // the one taken away reports the event
  EXPECT_EQ(fx.w.game.report.entries[0].kind, 9u);
  EXPECT_EQ(fx.link(fx.detective, "+0xBC"), std::nullopt);
}

}  // namespace
