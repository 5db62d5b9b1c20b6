/*
 * Exercises a squad's waiting and cancelled orders, and the kidnap order from seizure to hand-over
 * at home. The kidnap runs on a phase number inside the order's flag word: kidnap_step works on
 * the current phase and may move it, so a test enters at a phase by writing it shifted left by 10.
 * A victim is held through marks in his flags, a link to the kidnapper and, where there is one, a
 * place in the kidnapper's marker. Orders are worked on in a loaded Person, while links, queues,
 * logs and lists are read from the world.
 */
#include "sim/orders/fight/kidnap.hpp"
#include "sim/orders/order_wait.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "sim/combat/arrest_marker.hpp"
#include "sim/map/spot.hpp"
#include "squad_fx.hpp"
#include "sim/people/services.hpp"

namespace {

using namespace sim::orders::fight;
using namespace sim::orders::order_wait;
using namespace squad_fx;

// The squad on a 2 x 2-block map whose tiles are all buildings of kind 2.
struct MapFx : Fx {
  MapFx() {
    t.map.width = 2;
    t.map.height = 2;
    t.map.tiles.resize(100);
    for (auto& tile : t.map.tiles) tile.kind = 2;
  }
  // Names of the person's links in stored order with repeats kept, so that links which share a
  // field can be counted.
  std::vector<std::string_view> fields(ObjId id) {
    std::vector<std::string_view> out;
    for (const auto& l : w.obj(id).links) out.push_back(l.field);
    return out;
  }
};

// Phase 0 just records where he stands in pos_14 and moves on to phase 1. The stand goal comes
// with a later step, so no random number may be drawn here and the person beside him hears
// nothing.
TEST(WaitStep, ASquadStandingWellWaitsWithoutADraw) {
  MapFx fx;
  const auto before = fx.w.rng;
  Person p = fx.with_order(LEADER, 30);
  const Starts st(fx.w, {&p});
  const ObjId beside = witness(fx.w, 2, 2);  // in the building he stands in
  wait_step(p, fx.w, fx.run);
  EXPECT_EQ(fl::phase_of(fl::get(*p.head)), 1);
  EXPECT_EQ(p.head->pos_14, p.pos);
  EXPECT_EQ(fx.w.rng, before);
  EXPECT_TRUE(p.goals.empty());
  EXPECT_TRUE(heard(fx.run, beside).empty());
  EXPECT_TRUE(st.ids({&p}).empty());
}

// In phase 1 the wait gets its stand goal. An order that ends the plan gets 32 instead of 12000,
// asks the lieutenant to reschedule and empties the queue.
TEST(WaitStep, WaitingGoalsByPlanEnd) {
  for (bool plan_end : {false, true}) {
    MapFx fx;
    auto& o = fx.w.obj_mut(LEADER);
    o.data.part<person::HoodBase>()->routes = {queued(6, 3, {})};
    o.links.push_back(world_fx::link("route.+0x1C", To{2}));
    o.links.push_back(world_fx::link("routes_88.+0x1C", To{1}));
    o.links.push_back(world_fx::link("routes_88.step", To{3}, {0, 1, 0}));
    Person p = fx.with_order(LEADER, 30, static_cast<std::uint16_t>(1 << 10 | (plan_end ? fl::PLAN_END : 0)));
    const Starts st(fx.w, {&p});
    wait_step(p, fx.w, fx.run);
    ASSERT_EQ(p.goals.size(), 1u);
    EXPECT_EQ(p.goals[0].kind(), goals::kind::STAND);
    EXPECT_EQ(p.goals[0].u16(8), plan_end ? 32 : 12000);
    EXPECT_EQ(p.goals[0].u8(10), 0);
    EXPECT_EQ(fl::phase_of(fl::get(*p.head)), 1);
    EXPECT_EQ(fx.w.obj(LT).data.get<Class::Lieutenant>()->reschedule_asked, plan_end ? 1 : 0);
    EXPECT_EQ(fx.w.obj(LEADER).data.part<person::HoodBase>()->routes.empty(), plan_end);
    const auto f = fx.fields(LEADER);
    EXPECT_EQ(std::count(f.begin(), f.end(), "route.+0x1C"), 1);
    // Emptying the queue must take both of its links, the target and the step target, while the
    // current order's own link stays.
    EXPECT_EQ(std::count_if(f.begin(), f.end(), [](auto n) { return n.starts_with("routes_88."); }), plan_end ? 0 : 2);
    // The wait starts: the stand's action and its one draw.
    EXPECT_EQ(st.ids({&p}), std::vector<ObjId>{0});
    EXPECT_EQ(p.action, 2);
    EXPECT_EQ(st.draws(), 1u);
  }
}

TEST(WaitOrder, RefusedForMarkedBusyOrWaitingPeople) {
  struct Case {
    const char* what;
    std::uint32_t mark;
    std::uint8_t life;
    std::uint8_t type;
  };
  // Each row has one ground for refusal and leaves the others out, so a check that went missing
  // would show in its own row.
  for (const auto& c : std::vector<Case>{{"no-return mark", 0x80, 0, 7}, {"busy", 0, 2, 7}, {"waiting", 0, 0, 30}}) {
    MapFx fx;
    Person p = fx.with_order(LEADER, c.type);
    p.hood_flags |= c.mark;
    p.bits_24b = c.life;
    const Starts st(fx.w, {&p});
    const ObjId beside = witness(fx.w, 2, 2);
    const Person before = p;
    wait_order(p, fx.w, fx.run);
    EXPECT_EQ(p, before) << c.what;
    EXPECT_TRUE(heard(fx.run, beside).empty()) << c.what;
    EXPECT_TRUE(st.ids({&p}).empty()) << c.what;
  }
}

TEST(WaitOrder, ReplacesTheOrderAndReportsTheOldType) {
  MapFx fx;
  Person p = fx.with_order(LEADER, 18);
  p.goals = {goal(goals::kind::WALK)};
  wait_order(p, fx.w, fx.run);
  ASSERT_TRUE(p.head);
  EXPECT_EQ(p.head->order_type, 30);
  // No place is set yet; the first wait_step puts his position here.
  EXPECT_EQ(p.head->pos_14.x, -1);
  EXPECT_TRUE(p.goals.empty());
  const auto& list = fx.w.logs.logs[1].lists;
  // The message may be in one of several lists, so they are joined before counting.
  std::vector<sim::world::message_log::LogMessage> all;
  for (const auto& l : list) all.insert(all.end(), l.begin(), l.end());
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].kind, 9);
  // The report names the order that was given up, 18, and not the new 30.
  EXPECT_EQ(all[0].detail, 18);
}

TEST(CancelOrder, SilentPlannedOrdersNotifyWithoutAReport) {
  for (bool silent : {false, true}) {
    MapFx fx;
    Person p = fx.with_order(LEADER, 7, static_cast<std::uint16_t>(fl::PLANNED | fl::PRIORITY | (silent ? fl::SILENT : 0)));
    // The takings show that the collection is wound up in both cases: 50 passes to the lieutenant
    // even when the silent order files no report.
    fx.w.obj_mut(LEADER).data.part<person::Type1C>()->takings = 50;
    const Starts st(fx.w, {&p});
    cancel_order(p, fx.w, fx.run);
    EXPECT_FALSE(p.head);
    std::size_t reports = 0;
    for (const auto& l : fx.w.logs.logs[1].lists) reports += l.size();
    EXPECT_EQ(reports, silent ? 0u : 1u);
    // With no order left, his start has nothing to start.
    EXPECT_TRUE(st.ids({&p}).empty());
    EXPECT_EQ(st.draws(), 0u);
    // The collection ends under the lieutenant: he takes the takings and reschedules.
    EXPECT_TRUE(reschedule_asked(fx.w, LT));
    EXPECT_EQ(fx.w.obj(LEADER).data.part<person::Type1C>()->takings, 0u);
    EXPECT_EQ(fx.w.obj(LT).data.get<Class::Lieutenant>()->illegal_takings, 50u);
  }
}

TEST(CancelOrder, ReturningPeopleAreNotCancelled) {
  MapFx fx;
  // Type 16 is left alone even when planned, and nothing is said or started.
  Person p = fx.with_order(LEADER, 16, fl::PLANNED);
  const Starts st(fx.w, {&p});
  const ObjId beside = witness(fx.w, 2, 2);
  cancel_order(p, fx.w, fx.run);
  ASSERT_TRUE(p.head);
  EXPECT_EQ(p.head->order_type, 16);
  EXPECT_TRUE(heard(fx.run, beside).empty());
  EXPECT_TRUE(st.ids({&p}).empty());
}

// The kidnap helpers: a lawyer of another gang at (6, 6) as the victim
// (object 6, game id 106).
struct KidnapFx : MapFx {
  ObjId victim;
  // The victim gets one queued order with a link, so that a test can see both go when he gives up.
  // The leader's flags put him in gang slot 1.
  KidnapFx() {
    auto o = world_fx::person(Class::Lawyer, 6, 6);
    o.data.entity()->kind = 0x1A;
    victim = w.add_object(Class::Lawyer, o.data);
    w.sync_game_id(victim);
    w.list_add_unique(0, victim);  // where the id search finds him
    w.reindex();
    w.obj_mut(victim).data.part<person::HoodBase>()->routes = {queued(6, 3, {})};
    w.obj_mut(victim).links.push_back(world_fx::link("routes_88.+0x1C", To{1}));
    w.obj_mut(LEADER).data.part<person::HoodBase>()->flags = 1;
  }
  // A marker at tile (3, 3) holding the kidnapper.
  void kidnapper_marker() {
    sim::combat::arrest_marker::Marker m;
    m.spot.pos = sim::world::Pos::centre(3, 3);
    t.markers.markers.push_back(m);
    // person_marker maps a person to an index into markers, and this marker is the first.
    t.markers.person_marker[LEADER] = 0;
  }
};

TEST(GiveUp, TheVictimIsMarkedAndWatchesFromTheKidnappersMarker) {
  for (bool marker : {false, true}) {
    KidnapFx fx;
    if (marker) fx.kidnapper_marker();
    auto spot = marker ? fx.t.markers.markers[0].spot : sim::combat::arrest_marker::Spot{};
    // A copy, so that planning the expected path here leaves the world's generator alone; give_up
    // must then make the same draws and end in the same state.
    auto rng = fx.w.rng;
    // With a marker he walks from where he stands to its next spot (path kind 0).
    Person walk = fx.load(fx.victim);
    walk.goals.clear();
    if (marker)
      sim::people::plan_path(fx.t.map, rng, walk, sim::world::Pos::from_saved(walk.pos),
                             sim::map::spot::next_spot(spot, fx.t.map, rng), 0, 0, fx.w.faults.gm2);
    if (marker) rng.next();  // his start's draw
    const Starts st(fx.w);
    give_up(fx.w, fx.run, fx.victim, LEADER);
    SCOPED_TRACE(marker);
    const auto& o = fx.w.obj(fx.victim);
    EXPECT_EQ(o.link("+0xA4")->to(), LEADER);
    EXPECT_EQ(o.data.part<person::HoodBase>()->flags & CAPTIVE_MARKS, CAPTIVE_MARKS);
    // The queued order and its link must go together, since a link left behind would point into an
    // empty queue.
    EXPECT_TRUE(o.data.part<person::HoodBase>()->routes.empty());
    EXPECT_FALSE(o.link("routes_88.+0x1C"));
    const Person v = fx.load(fx.victim);
    ASSERT_TRUE(v.head);
    EXPECT_EQ(v.head->order_type, 0);
    EXPECT_EQ(fx.w.rng, rng);
    if (!marker) {
      EXPECT_TRUE(v.goals.empty());
      EXPECT_TRUE(st.ids().empty());  // nothing to start
      continue;
    }
    // The watch comes after the steps of the walk, so he first goes to his spot and then stands
    // watch.
    ASSERT_EQ(v.goals.size(), walk.goals.size() + 1);
    EXPECT_TRUE(std::equal(walk.goals.begin(), walk.goals.end(), v.goals.begin()));
    const auto& watch = v.goals.back();
    EXPECT_EQ(watch.kind(), goals::kind::WATCH);
    EXPECT_EQ(watch.u16(8), 12000);
    // The watched person is stored as the object id plus one: LEADER is 0 and is written as 1.
    EXPECT_EQ(watch.u32(12), LEADER + 1);
    EXPECT_EQ(fx.t.markers.person_marker.at(fx.victim), 0u);
    EXPECT_EQ(fx.t.markers.markers[0].people, std::vector<ObjId>{fx.victim});
    EXPECT_EQ(fx.t.markers.markers[0].spot, spot);
    EXPECT_EQ(st.ids(), std::vector<ObjId>{fx.victim});
  }
}

TEST(GiveUp, AVictimInAMarkerLeavesItsMemberList) {
  KidnapFx fx;
  // The victim is a squad leader standing with his squad in marker 0.
  sim::combat::arrest_marker::Marker m;
  // The leader is the victim this time, and his kidnapper has no marker. His members 1, 2 and 3
  // are taken out of the list, while he himself stays in it and in person_marker.
  m.people = {1, 2, 3, 0};
  fx.t.markers.markers.push_back(m);
  fx.t.markers.person_marker[LEADER] = 0;
  give_up(fx.w, fx.run, LEADER, fx.victim);
  EXPECT_EQ(fx.t.markers.markers[0].people, std::vector<ObjId>{0});
  EXPECT_EQ(fx.t.markers.person_marker.at(LEADER), 0u);
}

// The marker is found through person_marker. The leader's entry there goes, his members 1, 2 and 3
// leave the list and his street state returns to 0, while the list keeps 0 and the unrelated 6.
TEST(DropMarker, TakesOutThePersonHisSquadAndHisStreetState) {
  KidnapFx fx;
  sim::combat::arrest_marker::Marker m;
  m.people = {0, 1, 2, 3, 6};
  fx.t.markers.markers.push_back(m);
  fx.t.markers.person_marker[LEADER] = 0;
  sim::combat::arrest_marker::set_street_state(fx.w, LEADER, 2);
  drop_marker(LEADER, fx.w, fx.t.markers);
  EXPECT_FALSE(fx.t.markers.person_marker.contains(LEADER));
  EXPECT_EQ(fx.t.markers.markers[0].people, (std::vector<ObjId>{0, 6}));
  EXPECT_EQ(sim::combat::arrest_marker::street_state(fx.w, LEADER), 0);
  const auto before = fx.t.markers;
  // The victim is in the list but has no entry in person_marker, so the call changes nothing.
  drop_marker(fx.victim, fx.w, fx.t.markers);
  EXPECT_EQ(fx.t.markers, before);
}

TEST(KidnapReport, OnlyTheLocalPlayersKidnapperFilesAnEntry) {
  struct Case {
    const char* what;
    std::size_t player;
    std::int16_t x;
    bool filed;
  };
  for (const auto& c : std::vector<Case>{{"local", 1, 2, true}, {"negative x", 1, -3, true}, {"other gang", 2, 2, false}}) {
    KidnapFx fx;
    // The leader is in gang 1, so an entry is due only when the player is too.
    fx.w.player_gang = static_cast<std::uint32_t>(c.player);
    fx.w.obj_mut(LEADER).data.actor()->base.pos.x = c.x;
    fx.w.obj_mut(LEADER).data.actor()->base.pos.y = -1;
    add_kidnap_report(fx.w, LEADER, fx.victim);
    const auto& list = fx.w.game.report.entries;
    ASSERT_EQ(list.size(), c.filed ? 1u : 0u) << c.what;
    if (!c.filed) continue;
    EXPECT_EQ(list[0].kind, 3u);
    EXPECT_EQ(list[0].v_04, 102u);
    const auto& d = std::get<formats::save::report::ValuePlace>(list[0].data);
    EXPECT_EQ(d.value, 106u);
    // The coordinates are kept as unsigned bytes, so -3 becomes 256 - 3 = 253 and -1 becomes 255.
    EXPECT_EQ(d.pos_a, c.x < 0 ? 253 : c.x) << c.what;
    EXPECT_EQ(d.pos_b, 255);
  }
}

TEST(CarToGameList, LeavesTheListOnceAndJoinsRow11Once) {
  KidnapFx fx;
  const ObjId car = fx.w.add_object(Class::Car, world_fx::obj(Class::Car).data, Owner{LT, "vehicles"});
  const ObjId other = fx.w.add_object(Class::Car, world_fx::obj(Class::Car).data, Owner{LT, "vehicles"});
  fx.w.obj_mut(LT).children.front().ids.push_back(car);
  // The second call must neither add the car to row 11 again nor take out the other car.
  car_to_game_list(fx.w, LT, "vehicles", car);
  car_to_game_list(fx.w, LT, "vehicles", car);
  EXPECT_EQ(std::vector<ObjId>(fx.w.obj(LT).child_list("vehicles").begin(), fx.w.obj(LT).child_list("vehicles").end()),
            std::vector<ObjId>{other});
  EXPECT_FALSE(fx.w.obj(car).owner);
  EXPECT_EQ(std::count(fx.w.lists.rows[11].begin(), fx.w.lists.rows[11].end(), car), 1);
  EXPECT_TRUE(fx.w.index.dirty);
  // An owner without such a list only hands the car over; a car of another
  // owner keeps that owner.
  car_to_game_list(fx.w, GANG, "vehicle", other);
  EXPECT_EQ(fx.w.obj(other).owner, (Owner{LT, "vehicles"}));
  EXPECT_EQ(std::count(fx.w.lists.rows[11].begin(), fx.w.lists.rows[11].end(), other), 1);
}

TEST(Gone, RemovedNoPersonOrBusyPeople) {
  KidnapFx fx;
  const ObjId plain = fx.w.add_object(Class::Actor, world_fx::obj(Class::Actor).data);
  // An object emptied of its class data still has its id, yet has to count as gone.
  fx.w.obj_mut(plain).data = sim::world::object::ObjData{};
  const ObjId car = fx.w.add_object(Class::Car, world_fx::obj(Class::Car).data);
  EXPECT_FALSE(gone(fx.w, fx.victim));
  EXPECT_TRUE(gone(fx.w, plain));
  EXPECT_TRUE(gone(fx.w, car));
  // A bits_24b of 1 is enough on its own, as is an entry in the dead set below; both people still
  // have their data.
  fx.w.obj_mut(2).data.actor()->bits_24b = 1;
  EXPECT_TRUE(gone(fx.w, 2));
  fx.w.dead.insert(3);
  EXPECT_TRUE(gone(fx.w, 3));
}

TEST(Mask, ThePhasesOfTheKidnap) {
  struct Case {
    std::uint16_t and_mask, or_mask, phase;
  };
  // The flags are ANDed with the first value and ORed with the second. From phase 5, 0x1400, the
  // first row leaves 0x0400 after the AND and 0x0C00 after the OR, which is phase 3.
  for (const auto& c : std::vector<Case>{{0x8FFF, 0x0C00, 3}, {0x83FF, 0, 0}, {0x8BFF, 0x0800, 2}, {0x9FFF, 0x1C00, 7}}) {
    KidnapFx fx;
    Person p = fx.with_order(LEADER, 20, static_cast<std::uint16_t>(fl::PLANNED | fl::PLAN_END | 5 << 10));
    mask(p, c.and_mask, c.or_mask);
    EXPECT_EQ(fl::phase_of(flags_of(*p.head)), c.phase);
    // Bits outside the phase have to survive, or the order would stop being planned.
    EXPECT_EQ(flags_of(*p.head) & ~fl::PHASE, fl::PLANNED | fl::PLAN_END);
  }
}

// The order is kept and marked done, not dropped, and one message of kind 8 is logged for it.
TEST(KidnapFail, SetsDoneAndReportsAPlannedOrder) {
  KidnapFx fx;
  Person p = fx.with_order(LEADER, 20, fl::PLANNED);
  kidnap_fail(p, fx.w, fx.run, 2 * 256);
  EXPECT_TRUE(fl::get(*p.head) & fl::DONE);
  std::size_t reports = 0;
  for (const auto& l : fx.w.logs.logs[1].lists)
    for (const auto& m : l) reports += m.kind == 8;
  EXPECT_EQ(reports, 1u);
}

TEST(SquadWaitOrder, DropsTheWaitFlagAndWaits) {
  KidnapFx fx;
  Person p = fx.with_order(LEADER, 20);
  squad_wait_order(p, fx.w, fx.run, fl::WAIT | fl::PLANNED);
  ASSERT_TRUE(p.head);
  EXPECT_EQ(p.head->order_type, 30);
}

// The kidnap step against the lawyer: the victim linked as the target, the
// gang's home at (7, 7).
struct KidnapStepFx : KidnapFx {
  KidnapStepFx() {
    w.obj_mut(LEADER).links.push_back(world_fx::link("route.+0x1C", To{victim}));
    w.obj_mut(GANG).data.get<Class::Gang>()->pos_2d0 = {7, 7, 48, 48};
    w.obj_mut(LEADER).children.front().ids.clear();  // a squad of one is always together
  }
};

// Both ways of losing the victim are tried: he is in the dead set, or the target link is gone. The
// order is dropped at once instead of being marked done.
TEST(KidnapStep, AMissingOrRemovedVictimEndsTheOrder) {
  for (bool removed : {false, true}) {
    KidnapStepFx fx;
    if (removed) fx.w.dead.insert(fx.victim);
    else std::erase_if(fx.w.obj_mut(LEADER).links, [](const Link& l) { return l.field == "route.+0x1C"; });
    Person p = fx.with_order(LEADER, 20, 1 << 10);
    kidnap_step(p, fx.w, fx.run);
    EXPECT_FALSE(p.head) << removed;
  }
}

// The same order runs through two steps. An unarmed kidnapper goes from phase 2 straight to 5,
// while an armed one, as in a later test, gets 4; phase 5 then aims the order at the gang's home
// and sets 6.
TEST(KidnapStep, ALawyerIsSeizedWithoutAFightAndFollowsHome) {
  KidnapStepFx fx;
  Person p = fx.with_order(LEADER, 20, 2 << 10);
  kidnap_step(p, fx.w, fx.run);  // phase 2: seized, unarmed kidnapper
  EXPECT_EQ(fl::phase_of(fl::get(*p.head)), 5);
  EXPECT_EQ(fx.w.obj(fx.victim).data.part<person::HoodBase>()->flags & CAPTIVE_MARKS, CAPTIVE_MARKS);
  EXPECT_EQ(fx.w.obj(LEADER).link("route.+0x1C")->to(), fx.victim);
  kidnap_step(p, fx.w, fx.run);  // phase 5: home
  EXPECT_EQ(fl::phase_of(fl::get(*p.head)), 6);
  EXPECT_EQ(p.head->pos_14.x, 7);
  EXPECT_EQ(p.head->pos_14.y, 7);
  const Person v = fx.load(fx.victim);
  ASSERT_TRUE(v.head);
  EXPECT_EQ(v.head->order_type, 32);
  // The victim's new order has himself as its target.
  EXPECT_EQ(fx.w.obj(fx.victim).link("route.+0x1C")->to(), fx.victim);
}

// The seizure of a victim of a kind the step has no rule for counts its
// note, seizes nobody and sends the squad back to its gathering phase.
TEST(KidnapStep, TheSeizureNoteForAVictimWithoutARule) {
  for (const std::uint8_t kind : {std::uint8_t{0x10}, std::uint8_t{0x18}}) {
    KidnapStepFx fx;
    fx.w.obj_mut(fx.victim).data.entity()->kind = kind;
    sim::people::Stubs notes;
    // Points the run at a fresh note counter, so that just the notes of this call are counted. The
    // counter must live until kidnap_step returns.
    fx.run.stubs = &notes;
    Person p = fx.with_order(LEADER, 20, 2 << 10);
    kidnap_step(p, fx.w, fx.run);
    EXPECT_EQ(notes.count("kidnap phase 2: victim slot +0x134 (0x4E1790 / 0x6F9BA0)"), 1u) << int(kind);
    ASSERT_TRUE(p.head) << int(kind);
    // The order is kept and goes back to phase 0, so a failed seizure does not end the kidnap.
    EXPECT_EQ(fl::phase_of(fl::get(*p.head)), 0) << int(kind);
    EXPECT_EQ(fx.w.obj(fx.victim).data.part<person::HoodBase>()->flags & CAPTIVE_MARKS, 0u) << int(kind);
  }
}

// The hold-up (phase 1, the victim out of reach) refuses a victim of a kind
// it has no rule for, and a hood whose leader link names himself or no
// squad leader: each counts its note and sends the squad back to gather.
TEST(KidnapStep, TheHoldUpNotesForVictimsWithoutASide) {
  struct Case {
    const char* what;
    std::uint8_t kind;
    int leader;  // -1: no leader link, 0: himself, 1: an object of another kind
    std::string_view note;
  };
  const std::vector<Case> cases = {
      {"victim of another kind", 0x10, -1, "kidnap: victim slot +0x130 of another class"},
      {"hood led by himself", 0x1D, 0, "kidnap 0x6F9B70: leader of another class"},
      {"hood led by a person of another kind", 0x1D, 1, "kidnap 0x6F9B70: leader of another class"},
  };
  for (const auto& c : cases) {
    KidnapStepFx fx;
    fx.w.obj_mut(fx.victim).data.entity()->kind = c.kind;
    if (c.leader == 0) fx.w.obj_mut(fx.victim).links.push_back(world_fx::link("+0xBC", To{fx.victim}));
    if (c.leader == 1) fx.w.obj_mut(fx.victim).links.push_back(world_fx::link("+0xBC", To{LT}));
    sim::people::Stubs notes;
    fx.run.stubs = &notes;
    Person p = fx.with_order(LEADER, 20, 1 << 10);
    p.head->value = 1;
    kidnap_step(p, fx.w, fx.run);
    EXPECT_EQ(notes.count(c.note), 1u) << c.what;
    ASSERT_TRUE(p.head) << c.what;
    EXPECT_EQ(fl::phase_of(fl::get(*p.head)), 0) << c.what;
    // After a refusal the leader holds no place in a marker and the victim bears no captive marks.
    EXPECT_EQ(fx.t.markers.person_marker.count(LEADER), 0u) << c.what;
    EXPECT_EQ(fx.w.obj(fx.victim).data.part<person::HoodBase>()->flags & CAPTIVE_MARKS, 0u) << c.what;
  }
}

// A seized squad leader's car goes to the world's list of free cars even
// when he has no lieutenant to hand it to: the note is counted, the link goes.
TEST(KidnapStep, ASeizedLeadersCarWithoutALieutenantIsFreed) {
  KidnapStepFx fx;
  const ObjId car = fx.w.add_object(Class::Car, world_fx::obj(Class::Car).data);
  fx.w.obj_mut(fx.victim).data.entity()->kind = 0x1C;
  fx.w.obj_mut(fx.victim).links.push_back(world_fx::link("+0x154", To{car}));
  fx.w.obj_mut(LEADER).data.part<person::Hood>()->weapon = 1;  // armed: no fist draws
  sim::people::Stubs notes;
  fx.run.stubs = &notes;
  Person p = fx.with_order(LEADER, 20, 2 << 10);
  kidnap_step(p, fx.w, fx.run);
  EXPECT_EQ(notes.count("kidnap 0x4E1790: car +0x154 without a lieutenant +0xC0 (the original crashes)"), 1u);
  EXPECT_FALSE(fx.w.obj(fx.victim).link("+0x154"));
  // list_remove reports whether it found the car, so this call checks the list and also takes the
  // car out.
  EXPECT_TRUE(fx.w.list_remove(11, car));  // it joined list 11
  ASSERT_TRUE(p.head);
  EXPECT_EQ(fl::phase_of(fl::get(*p.head)), 4);  // seized by an armed squad
  EXPECT_EQ(fx.w.obj(fx.victim).data.part<person::HoodBase>()->flags & CAPTIVE_MARKS, CAPTIVE_MARKS);
}

// On the way home a hood victim without a leader has no one to hand the
// car to: the note is counted and he is taken along all the same.
TEST(KidnapStep, AHoodVictimWithoutALeaderIsTakenHomeWithItsNote) {
  KidnapStepFx fx;
  fx.w.obj_mut(fx.victim).data.entity()->kind = 0x1D;
  sim::people::Stubs notes;
  fx.run.stubs = &notes;
  // Starts at phase 5, the way home, without a seizure before it; order 32 for the victim shows
  // that he follows although the note was counted.
  Person p = fx.with_order(LEADER, 20, 5 << 10);
  kidnap_step(p, fx.w, fx.run);
  EXPECT_EQ(notes.count("kidnap phase 5: 0x1D victim without a leader +0xBC (the original crashes)"), 1u);
  ASSERT_TRUE(p.head);
  EXPECT_EQ(fl::phase_of(fl::get(*p.head)), 6);
  const Person v = fx.load(fx.victim);
  ASSERT_TRUE(v.head);
  EXPECT_EQ(v.head->order_type, 32);
}

TEST(KidnapStep, TheHandOverAtHomeFilesTheReport) {
  for (bool at_home : {false, true}) {
    KidnapStepFx fx;
    fx.w.player_gang = 1;
    auto& v = fx.w.obj_mut(fx.victim);
    v.data.part<person::HoodBase>()->flags |= CAPTIVE_MARKS;
    v.links.push_back(world_fx::link("+0xA4", To{LEADER}));
    // The victim is at home in both runs, so the kidnapper's own position alone decides.
    v.data.entity()->pos = {7, 7, 48, 48};
    Person p = fx.with_order(LEADER, 20, 6 << 10);
    if (at_home) p.pos = {7, 7, 48, 48};
    // Written back so that the world and the working copy agree on where he stands.
    fx.store(p);
    kidnap_step(p, fx.w, fx.run);
    EXPECT_TRUE(fl::get(*p.head) & fl::DONE) << at_home;
    // Both runs mark the order done, but phase 7 and the report come only with the hand-over at
    // home.
    EXPECT_EQ(fl::phase_of(fl::get(*p.head)), at_home ? 7 : 6) << at_home;
    ASSERT_EQ(fx.w.game.report.entries.size(), at_home ? 1u : 0u) << at_home;
    if (at_home) { EXPECT_EQ(fx.w.game.report.entries[0].kind, 3u); }
  }
}

}  // namespace
