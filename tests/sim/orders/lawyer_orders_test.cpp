/*
 * Plays the lawyer's orders against small fixture worlds and pins the outcome down to single
 * bytes. Most tests take a Person as a working copy of the lawyer, give it an order, run law::tick
 * or one step of it, then compare the copy, the world object and the logs. The order word packs
 * its phase from bit 10 upward next to PLANNED, PRIORITY and DONE, and that phase decides which
 * step the next tick runs. The fixtures build on each other: gangs for the election, officials
 * with a court case for the prices, then a bribe offer or a police squad on the street. Where
 * chance decides, a test replays the generator's draws in the same order.
 */
#include "sim/orders/lawyer/lawyer_orders.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "sim/law/election_week.hpp"
#include "sim/core/rng.hpp"
#include "sim/orders/order_state.hpp"
#include "sim/vehicles/car_riders.hpp"
#include "staff_fx.hpp"

namespace {

using namespace staff_fx;
namespace law = sim::orders::lawyer;

// Base of the fixtures below: f.a is the lawyer's object and f.w the world. A change made to a
// loaded Person reaches the world object only through a store, so copy and object may differ in
// the middle of a test.
struct Lawyer : Acc {
  Lawyer() : Acc(Class::Lawyer) {}
};

// With no order at the head, a tick gives him the return order 16 with his home tile as its place.
// Finished orders then go through next_order directly, which moves them into routes and adds a log
// entry for slot 1 when the job got far enough.
TEST(LawyerLoop, GoesHomeAndFilesFinishedOrdersInHisOwnList) {
  Lawyer f;
  Person p = f.load(f.a);
  p.head.reset();
  law::tick(p, f.w, f.run);
  ASSERT_TRUE(p.head);
  EXPECT_EQ(p.head->order_type, 16);
  EXPECT_EQ(p.head->pos_14, (formats::save::objects::Pos{7, 7, 48, 48}));
  // A finished bribe job (phase 2) with its target: reported as far enough and filed.
  for (int n = 0; n < 2; ++n) {
    // The target hangs on the current route's link, apart from the order head. Filing has to carry
    // it over to routes_110.+0x1C, where the first index is the order's position in routes: 0 for
    // the first round, 1 for the second.
    f.w.obj_mut(f.a).links.push_back(world_fx::link("route.+0x1C", To{LEADER}));
    Person q = f.order(41, fl::PLANNED | fl::PRIORITY | (2 << 10));
    law::next_order(q, f.w, f.run);
  }
  EXPECT_EQ(f.w.obj(f.a).data.get<Class::Lawyer>()->routes.size(), 2u);
  const std::vector<Link> want = {world_fx::link("routes_110.+0x1C", To{LEADER}, {0, 0, 0}),
                                  world_fx::link("routes_110.+0x1C", To{LEADER}, {1, 0, 0})};
  EXPECT_EQ(links_of(f.w, f.a), want);
  EXPECT_EQ(log_of(f.w, 1).size(), 2u);
  // A finished return order is never far enough.
  Person r = f.order(16, fl::PLANNED | fl::PRIORITY | (5 << 10));
  // Phase 5 is later than the bribe's phase 2, yet the log stays at two entries: for order 16 the
  // type decides, not the phase.
  law::next_order(r, f.w, f.run);
  EXPECT_EQ(log_of(f.w, 1).size(), 2u);
}

// Each tick takes the world speed off the countdown, but only while it is below value1 of crime
// row 38, here 10. It stops at 1 instead of passing zero: 2 at speed 3 ends as 1. Reaching 1
// finishes the job only in phase 0 and with no ride at the head of the goals.
TEST(LawyerLoop, PoliceJobRunsOutInPhaseZeroOnly) {
  struct Case {
    const char* what;
    std::size_t rows;
    std::int16_t f_08;
    std::uint8_t speed;
    std::uint16_t phase;
    bool riding;
    std::int16_t left;
    bool done;
  };
  const std::vector<Case> cases = {
      {"counts down", 39, 5, 2, 0, false, 3, false},
      {"speed 0 stands still", 39, 5, 0, 0, false, 5, false},
      {"runs out", 39, 2, 3, 0, false, 1, true},
      {"at the limit it never starts", 39, 10, 1, 0, false, 10, false},
      {"no row 38", 38, 5, 1, 0, false, 5, false},
      {"a ride at the head keeps it on", 39, 1, 1, 0, true, 1, false},
      {"phase 1 keeps it on", 39, 1, 1, 1, false, 1, false},
  };
  for (const auto& c : cases) {
    Lawyer f;
    f.w.tables.crime_types.resize(c.rows);
    // With 39 rows index 38 is the last one. The 38-row case has no such row, so there is no limit
    // to compare with and the countdown stays at 5.
    if (c.rows > 38) f.w.tables.crime_types[38].value1 = 10;
    f.w.speed = c.speed;
    Person p = f.order(38, static_cast<std::uint16_t>(c.phase << 10));
    p.head->countdown = c.f_08;
    auto g = goal(c.riding ? goals::kind::CAR : goals::kind::STAND);
    g.set_u8(12, 9);  // a ride stage that only ends the ride
    p.goals.push_back(g);
    law::tick(p, f.w, f.run);
    if (c.done) {  // the goals are gone, so the same tick ends the job
      EXPECT_FALSE(p.head) << c.what;
      ASSERT_EQ(f.w.obj(f.a).data.get<Class::Lawyer>()->routes.size(), 1u) << c.what;
      // The tick has already filed the order, so the countdown and the DONE flag are read from the
      // filed copy; p.head is empty by now.
      const auto& h = f.w.obj(f.a).data.get<Class::Lawyer>()->routes[0].head;
      EXPECT_EQ(h.countdown, c.left) << c.what;
      EXPECT_EQ(fl::get(h) & fl::DONE, fl::DONE) << c.what;
      continue;
    }
    ASSERT_TRUE(p.head) << c.what;
    EXPECT_EQ(p.head->countdown, c.left) << c.what;
    EXPECT_EQ(flags_of(p) & fl::DONE, 0) << c.what;
  }
}

// The same order is played with two car positions; both end in phase 1, and only the planned goals
// tell the choice apart.
TEST(LawyerLoop, GoDrivesWhenTheCarIsBetterElseWalks) {
  // Far from the target (9, 9), with the car far from it too, he drives,
  // walking first to the door the car's next-door byte picks (its place is
  // the car's); with the car next to it he walks.
  for (bool drives : {true, false}) {
    Lawyer f;
    const ObjId car = f.give_car();
    f.w.obj_mut(car).data.entity()->pos = drives ? formats::save::objects::Pos{35, 25, 48, 48}
                                                 : formats::save::objects::Pos{9, 8, 48, 48};
    auto* v = f.w.obj_mut(car).data.vehicle();
    v->list_a = {0, 0, 0};
    v->list_b = {0, 0, 0};
    v->f_24 = 1;
    Person p = f.order(0);
    if (drives) p.pos = {30, 28, 48, 48};
    law::tick(p, f.w, f.run);
    EXPECT_EQ(fl::phase_of(flags_of(p)), 1);
    if (!drives) {
      EXPECT_EQ(path_fx::planned(p), "9,9 0 0");
      // The marker for the target is planned only when he walks straight there. On the way to the
      // car the walk ends elsewhere, so the marker must be missing.
      EXPECT_TRUE(f.run.markers->planned.contains({f.a, 40}));
      continue;
    }
    // A walk to the car, then the ride.
    EXPECT_EQ(path_fx::planned(p, 1), "35,25 0 0");
    // Planning the ride moves the next-door byte on from 1 to 2, and the ride goal carries the
    // same 2 in byte 22.
    EXPECT_EQ(f.w.obj(car).data.vehicle()->f_24, 2);
    EXPECT_FALSE(f.run.markers->planned.contains({f.a, 40}));
    const auto& ride = p.goals.back();
    EXPECT_EQ(ride.kind(), goals::kind::CAR);
    // The goal stores the car's id plus one, so a reader has to subtract one to get the object
    // back.
    EXPECT_EQ(ride.u32(8), car + 1);
    EXPECT_EQ(ride.u8(12), 1);
    EXPECT_EQ(ride.pos(16), (formats::save::objects::Pos{9, 9, 48, 48}));
    EXPECT_EQ(ride.u8(22), 2);
    EXPECT_EQ(ride.sub_step() & 1, 1);
  }
}

// Byte 12 of the ride goal is its stage: 1 boards, 2 rides, 3 gets out. The test walks through all
// three and checks after each change that the world object got the position that belongs to it.
TEST(LawyerLoop, RideBoardsRidesAndLeavesStoringBeforeEachMapChange) {
  Lawyer f;
  const ObjId car = f.give_car();
  // The entity position differs on purpose from the vehicle position (20, 20) set below. The rider
  // must take over this one, fraction included, while he sits in the car.
  f.w.obj_mut(car).data.entity()->pos = {12, 3, 20, 30};
  // One door, shut (frame byte 0); it stands at the car's place.
  f.w.obj_mut(car).data.vehicle()->list_a = {0};
  f.w.obj_mut(car).data.vehicle()->list_b = {0};
  // The car's drive plan is arriving at (20, 20): sent on, it keeps that stop
  // and takes the target.
  f.w.obj_mut(car).data.vehicle()->drive_plan = formats::save::objects::vehicle::DrivePlan{4, std::nullopt};
  f.w.obj_mut(car).data.vehicle()->pos = {20, 20, 48, 48};
  Person p = f.order(0, 1 << 10);
  // A message from himself waits for him; taking it changes nothing else.
  const auto message_waits = [&] { return f.w.obj(f.a).link("+0x48").has_value(); };
  f.w.obj_mut(f.a).links.push_back(world_fx::link("+0x48", world_fx::To{f.a}));
  auto ride = goal(goals::kind::CAR);
  ride.set_u8(12, 1);
  ride.set_pos(16, {20, 20, 48, 48});
  p.goals.push_back(ride);
  // Only the working copy moves here. Boarding takes him off the street, so the tick has to store
  // (8, 6) first; otherwise the object would keep its older place.
  p.pos = {8, 6, 48, 48};  // moved since the last store
  const Starts riding(f.w, {&p});
  law::tick(p, f.w, f.run);  // the door is still shut: asked open
  EXPECT_EQ(p.goals.front().u8(12), 1);
  // list_b is where the opening is requested and list_a is how far the door has come. One tick
  // only makes the request, so the stage stays 1 until list_a reads 255.
  EXPECT_EQ(f.w.obj(car).data.vehicle()->list_b[0], 1);
  f.w.obj_mut(car).data.vehicle()->list_a[0] = 255;  // open
  law::tick(p, f.w, f.run);
  EXPECT_EQ(p.goals.front().u8(12), 2);
  EXPECT_EQ(f.w.obj(f.a).data.entity()->pos, (formats::save::objects::Pos{8, 6, 48, 48}));
  EXPECT_EQ(sim::vehicles::car_riders::passengers(f.w, car), std::vector<ObjId>{f.a});
  EXPECT_TRUE(riding.ids({&p}).empty());
  EXPECT_TRUE(message_waits());
  EXPECT_EQ(f.w.car_targets.at(car), Pos::at(20, 20, 48, 48));
  // The tick raises the counter to 8, the one value of 16 at which messages are taken. The
  // boarding ticks before it left the message waiting.
  p.tick_counter = 7;
  law::tick(p, f.w, f.run);
  EXPECT_EQ(p.tick_counter, 8);
  EXPECT_EQ(p.pos, (formats::save::objects::Pos{12, 3, 20, 30}));
  EXPECT_FALSE(message_waits()) << "messages are taken at 8 of 16";
  // Getting out is forced by hand, without waiting for the car to arrive. He is stored at the
  // car's place, leaves the passenger list and gets a walk for the rest of the way to (20, 20).
  p.goals.front().set_u8(12, 3);
  law::tick(p, f.w, f.run);
  EXPECT_EQ(f.w.obj(f.a).data.entity()->pos, (formats::save::objects::Pos{12, 3, 20, 30}));
  EXPECT_TRUE(sim::vehicles::car_riders::passengers(f.w, car).empty());
  EXPECT_EQ(path_fx::planned(p), "20,20 0 0");
}

// Gangs at slots 0 to 3: GANG at 1 and three more.
struct Race : Lawyer {
  // Indexed by gang slot, so the case tables can name gangs by slot while the election record
  // holds object ids.
  std::array<ObjId, 4> gangs{};
  Race() {
    for (std::size_t i = 0; i < 4; ++i) {
      gangs[i] = i == 1 ? GANG : w.add_object(Class::Gang, world_fx::blank(Class::Gang));
      w.gang_slots[i].gang = gangs[i];
    }
  }
  // Fills the election record with the gangs of the given slots, in order. The first two entries
  // are not candidates, so candidate i sits at slots[i + 2] and the count is two more than the
  // list: an empty race has count 2, a full one 6.
  void race(std::vector<std::size_t> slots) {
    auto r = sim::law::election_week::load(w);
    for (std::size_t i = 0; i < 4; ++i)
      r.slots[i + 2] = i < slots.size() ? std::optional<ObjId>{gangs[slots[i]]} : std::nullopt;
    r.count = static_cast<std::uint8_t>(slots.size() + 2);
    sim::law::election_week::store(w, r);
  }
  // Turns the record back into gang slots in race order. Only entries below the count are read, an
  // empty one is skipped, and a gang that stands twice is listed twice, as the full race {0, 2, 3,
  // 0} needs.
  std::vector<std::size_t> candidates() {
    const auto r = sim::law::election_week::load(w);
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i + 2 < r.count && i < 4; ++i)
      for (std::size_t s = 0; s < 4; ++s)
        if (r.slots[i + 2] == gangs[s]) out.push_back(s);
    return out;
  }
  // These jobs need no walk: a single tick does the work and takes the order off the head.
  void job(std::uint8_t type) {
    Person p = order(type);
    law::tick(p, w, run);
    EXPECT_FALSE(p.head);
  }
  auto& gang() { return *w.obj_mut(GANG).data.get<Class::Gang>(); }
};

// Job 40 enters gang slot 1 as a candidate and job 43 takes it out. A full race keeps its four
// entries, yet the running flag still becomes 1.
TEST(LawyerJobs, RunningForOfficeAndDroppingOut) {
  struct Case {
    const char* what;
    std::uint8_t job;
    std::vector<std::size_t> before, after;
    std::uint8_t running;
  };
  const std::vector<Case> cases = {
      {"first candidate", 40, {}, {1}, 1},
      {"third candidate", 40, {0, 2}, {0, 2, 1}, 1},
      {"already a candidate: nothing", 40, {1}, {1}, 7},
      {"the race is full", 40, {0, 2, 3, 0}, {0, 2, 3, 0}, 1},
      {"the only candidate drops out", 43, {1}, {}, 0},
      {"the middle one drops out", 43, {0, 1, 2}, {0, 2}, 0},
      {"not a candidate: nothing", 43, {0, 2}, {0, 2}, 7},
  };
  for (const auto& c : cases) {
    Race f;
    f.race(c.before);
    // 7 is a value neither job writes, so finding it afterwards proves the flag was left alone,
    // which a 0 or 1 could not show.
    f.gang().running_for_mayor = 7;
    f.job(c.job);
    EXPECT_EQ(f.candidates(), c.after) << c.what;
    EXPECT_EQ(f.gang().running_for_mayor, c.running) << c.what;
    // The report entry is written in every case, also when nothing changed, and carries the gang
    // slot as its single byte.
    ASSERT_EQ(f.w.game.report.entries.size(), 1u) << c.what;
    EXPECT_EQ(f.w.game.report.entries[0].kind, c.job == 40 ? 15u : 17u) << c.what;
    EXPECT_EQ(f.w.game.report.entries[0].data, (formats::save::report::EntryData{formats::save::report::Byte{1}}))
        << c.what;
  }
}

// Job 39 starts the week count at 1 and sets the stance toward slot 1 to 3 for the gangs the
// computer runs, here slots 1 and 3. A count that is already running blocks both effects. Job 42
// sets the count back to 0 but does not undo the stances.
TEST(LawyerJobs, GoingStraightAndBackToCrime) {
  Race f;
  f.w.computer_gangs = {0, 1, 0, 1, 0, 0, 0, 0};
  f.job(39);
  EXPECT_EQ(f.gang().lawyer_weeks, 1u);
  for (std::size_t s : {0u, 2u}) EXPECT_EQ(f.w.obj(f.gangs[s]).data.get<Class::Gang>()->stance[1], 0) << s;
  EXPECT_EQ(f.w.obj(f.gangs[3]).data.get<Class::Gang>()->stance[1], 3);
  EXPECT_EQ(f.gang().stance[1], 3);  // his own slot is run by the computer
  // A second time leaves count and stances alone.
  f.gang().lawyer_weeks = 5;
  // Stance 4 and five weeks differ from what a first run would write, so a repeated effect would
  // show up as 3 or 1.
  f.w.obj_mut(f.gangs[3]).data.get<Class::Gang>()->stance[1] = 4;
  f.job(39);
  EXPECT_EQ(f.gang().lawyer_weeks, 5u);
  EXPECT_EQ(f.w.obj(f.gangs[3]).data.get<Class::Gang>()->stance[1], 4);
  f.job(42);
  EXPECT_EQ(f.gang().lawyer_weeks, 0u);
  EXPECT_EQ(f.w.obj(f.gangs[3]).data.get<Class::Gang>()->stance[1], 4);
  std::vector<std::uint32_t> kinds;
  for (const auto& e : f.w.game.report.entries) kinds.push_back(e.kind);
  // Two entries of kind 16: the second try is reported although it changed nothing.
  EXPECT_EQ(kinds, (std::vector<std::uint32_t>{16, 16, 18}));
  // Without a gang slot: the entry carries 15, no stance moves, the weeks start.
  Race g;
  g.w.computer_gangs = {1, 1, 1, 1, 0, 0, 0, 0};
  Person p = g.order(39);
  // The low five bits of hood_flags hold the gang slot, and 15 names none of the gangs. The higher
  // bits are kept. The week count still starts at the lawyer's gang, so that gang is not looked up
  // through these bits.
  p.hood_flags = (p.hood_flags & ~0x1Fu) | 15;
  law::tick(p, g.w, g.run);
  EXPECT_EQ(g.gang().lawyer_weeks, 1u);
  for (std::size_t s = 0; s < 4; ++s)
    for (std::size_t k = 0; k < 8; ++k) EXPECT_EQ(g.w.obj(g.gangs[s]).data.get<Class::Gang>()->stance[k], 0);
  EXPECT_EQ(g.w.game.report.entries[0].data, (formats::save::report::EntryData{formats::save::report::Byte{15}}));
}

// Attitude is 128 + (hostility - fear) / 2, rounded down, which fits 0 to 255 exactly. Hostility 0
// and fear 255 give -127.5, rounded to -128, so 0; rounding toward zero would give 1. With 0 and 3
// it is 128 - 2 = 126.
TEST(LawyerJobs, AttitudeRoundsTowardMinusInfinity) {
  Lawyer f;
  auto* a = f.w.obj_mut(LEADER).data.actor();
  const std::vector<std::tuple<std::uint8_t, std::uint8_t, std::uint8_t>> cases = {
      {100, 20, 168}, {0, 255, 0}, {0, 3, 126}, {255, 0, 255}};
  for (auto [h, fe, want] : cases) {
    a->hostility[1] = h;
    a->fear[1] = fe;
    EXPECT_EQ(law::attitude(f.w, LEADER, 1), want);
  }
  // Slot 9 has no hostility or fear bytes of its own, so the answer is the neutral 128.
  EXPECT_EQ(law::attitude(f.w, LEADER, 9), 128);
}

}  // namespace

namespace {

// A judge (T15), a policeman (T11), the mayor (T20) and a civilian, with the
// police's case 0 against the gangster 0 of gang slot 1, judged by the judge.
struct Prices : Lawyer {
  ObjId judge = 0, cop = 0, mayor = 0, civ = 0, police = 0, event = 0;
  Prices() {
    // Even entries become 1000 times their index, so a price shows at once which base it used:
    // 104000 can only come from entry 104. Odd entries are 510, twice 255, which turns a scale of
    // 0 to 255 into a factor of 2.
    for (std::size_t n = 90; n < 120; ++n) f_k(n, n % 2 == 0 ? static_cast<std::int32_t>(1000 * n) : 510);
    judge = w.add_object(Class::Judge, world_fx::person(Class::Judge, 3, 3).data);
    cop = w.add_object(Class::Policeman, world_fx::person(Class::Policeman, 3, 3).data);
    mayor = w.add_object(Class::Mayor, world_fx::person(Class::Mayor, 3, 3).data);
    civ = w.add_object(Class::Civilian, world_fx::person(Class::Civilian, 3, 3).data);
    event = w.add_object(Class::CrimeEvent, world_fx::blank(Class::CrimeEvent));
    police = w.add_object(Class::PoliceHead, world_fx::blank(Class::PoliceHead));
    w.lists.police = police;
    w.obj_mut(police).children.push_back({"events", {event}});
    // The event needs both links to count as the judge's case: +0x30 names the judge and +0x10 the
    // accused. The accused's gang slot comes from the flags set below.
    w.obj_mut(event).links.push_back(world_fx::link("+0x30", To{judge}));
    w.obj_mut(event).links.push_back(world_fx::link("+0x10", To{LEADER}));
    w.obj_mut(LEADER).data.part<person::HoodBase>()->flags = 1;
    auto* e = w.obj_mut(event).data.get<Class::CrimeEvent>();
    e->crime_type = 5;
    e->evidence = 30;
    // Row 5 is the last one, so a crime type of 9 has no row and adds nothing to the court price.
    w.tables.crime_types.resize(6);
    w.tables.crime_types[5].bribe_factor = 3;
    for (ObjId id : {judge, cop, mayor, civ}) {  // attitude 128 + (40 - 10) / 2 = 143 toward slot 1
      w.obj_mut(id).data.actor()->hostility[1] = 40;
      w.obj_mut(id).data.actor()->fear[1] = 10;
    }
  }
  void f_k(std::size_t n, std::int32_t v) { w.tables.constants.items[n] = v; }
};

// The judge's case costs 100000 + (17 * 3 + 143 + 30) * 2 / 3 = 100149, with 3 the bribe factor
// and 30 the evidence. The division comes last and drops the rest of 448 / 3. Asked for a slot
// without a case before him, he falls back to a plain price with another base.
TEST(LawyerJobs, BribePriceByKindCaseAndGang) {
  struct Case {
    const char* what;
    // A pointer to member, because each case builds its own fixture and the object ids exist only
    // then.
    ObjId Prices::*who;
    std::uint8_t slot;
    std::uint8_t crime_type;
    std::int32_t price;
  };
  // plain: K[b] + 2A; court: K[b] + (17c + A + X) * 2 / 3.
  const std::vector<Case> cases = {
      {"judge with a case", &Prices::judge, 1, 5, 100000 + (51 + 143 + 30) * 2 / 3},
      {"judge, missing crime row", &Prices::judge, 1, 9, 100000 + (143 + 30) * 2 / 3},
      {"judge, case of another gang", &Prices::judge, 2, 5, 102000 + 2 * 128},
      {"judge for slot 9", &Prices::judge, 9, 5, 102000 + 2 * 128},
      {"policeman", &Prices::cop, 1, 5, 112000 + 2 * 143},
      {"mayor", &Prices::mayor, 1, 5, 104000 + 2 * 143},
      {"civilian, no witness", &Prices::civ, 1, 5, 108000 + 2 * 143},
  };
  for (const auto& c : cases) {
    Prices f;
    f.w.obj_mut(f.event).data.get<Class::CrimeEvent>()->crime_type = c.crime_type;
    EXPECT_EQ(law::bribe_price(f.w, f.*c.who, c.slot), c.price) << c.what;
  }
}

// The status is the low five bits: 0xA5 is 101 00101, and writing 3 into the low part gives 101
// 00011, or 0xA3. The weeks left drop to 1 whatever they were.
TEST(LawyerJobs, DropEventKeepsTheTopStatusBits) {
  Prices f;
  auto* e = f.w.obj_mut(f.event).data.get<Class::CrimeEvent>();
  e->bits_14a = 0xA5;
  e->weeks_left = 9;
  law::drop_event(f.w, f.event);
  EXPECT_EQ(e->bits_14a, 0xA3);
  EXPECT_EQ(e->weeks_left, 1);
  law::drop_event(f.w, f.cop);  // not an event: nothing
}

// A mark is a gang slot plus one, so the accused of slot 1 leaves a 2. The skip compares the old
// mark with g + 1: for g = 0 a 1 stays. For g = 5 a 6 would match too, but only slots 0 to 3 are
// compared, so it is overwritten.
TEST(LawyerJobs, RevealCasePeopleMarksWithTheAccusedsSlot) {
  // The accused is of gang slot 1; the mark is 2 unless the person
  // already holds the mark of the bribing gang.
  struct Case {
    const char* what;
    std::uint8_t g, before, after;
  };
  const std::vector<Case> cases = {
      {"unmarked", 0, 0, 2},
      {"marked for the bribing gang", 0, 1, 1},
      {"marked for another gang", 0, 4, 2},
      {"slot above 3 never skips", 5, 6, 2},
  };
  for (const auto& c : cases) {
    Prices f;
    f.w.obj_mut(f.event).links.push_back(world_fx::link("+0x1C", To{f.civ}));
    f.w.obj_mut(f.event).links.push_back(world_fx::link("+0x3C", To{f.mayor}));
    sim::world::person_part(f.w.obj_mut(f.civ).data)->bits_64[6] = c.before;
    // A juror's skip test reads his person part; the mark goes to bits_24.
    sim::world::person_part(f.w.obj_mut(f.mayor).data)->bits_64[6] = c.before;
    // The bytes must exist and start at zero, so that a skipped juror still reads 0 while a marked
    // one reads 2.
    f.w.obj_mut(f.mayor).data.actor()->bits_24.v.assign(8, 0);
    law::reveal_case_people(f.w, f.event, c.g);
    EXPECT_EQ(sim::world::person_part(f.w.obj(f.civ).data)->bits_64[6], c.after) << c.what;
    EXPECT_EQ(f.w.obj(f.mayor).data.actor()->bits_24.v[6], c.after == c.before ? 0 : c.after) << c.what;
  }
  Prices f;  // an accused of no gang slot 0 to 3: nothing
  f.w.obj_mut(f.event).links.push_back(world_fx::link("+0x1C", To{f.civ}));
  // Flags 7 give the accused a slot outside 0 to 3. The civilian is unmarked and would otherwise
  // get a mark, so the 0 below comes from the accused alone.
  f.w.obj_mut(LEADER).data.part<person::HoodBase>()->flags = 7;
  law::reveal_case_people(f.w, f.event, 0);
  EXPECT_EQ(sim::world::person_part(f.w.obj(f.civ).data)->bits_64[6], 0);
}

}  // namespace

namespace {

// Replays the search by hand: blocks are drawn until a marked one comes up, then tiles inside that
// block until one is a fit street tile. Each try draws x before y; another order or an extra draw
// would land on a different tile for the same seed.
TEST(LawyerJobs, PickPlaceReplaysItsDraws) {
  auto map = street_fx::street_city({4, 3, -1, {}});
  formats::save::objects::BitGrid grid;
  grid.w = 4;
  grid.h = 3;
  // Bits run row by row with the highest bit first. Block (2, 1) on a grid 4 wide is bit 1 * 4 + 2
  // = 6, so 0x80 >> 6 = 0x02 in the first byte.
  grid.data = formats::save::objects::GridBytes(std::vector<std::uint8_t>{0x80 >> 6, 0});  // block (2, 1): bit 6
  for (std::uint32_t seed : {1u, 77u, 123456u}) {
    std::uint32_t s = seed;
    const auto draw = [&] {
      s = s * 214013 + 2531011;
      return (s >> 16) & 0x7FFF;
    };
    std::int32_t bx = -1, by = -1, tx = 0, ty = 0;
    while (!(bx == 2 && by == 1)) {
      bx = static_cast<std::int32_t>(draw() % 4);
      by = static_cast<std::int32_t>(draw() % 3);
    }
    for (;;) {
      // A block is 5 by 5 tiles, so block (2, 1) covers x 10 to 14 and y 5 to 9.
      tx = 10 + static_cast<std::int32_t>(draw() % 5);
      ty = 5 + static_cast<std::int32_t>(draw() % 5);
      const auto* t = map.tile(tx, ty);
      if (t->kind == 0 && t->street_kind <= 54 && (t->flags28 & 1) != 0) break;
    }
    sim::core::rng::GameRng rng{seed};
    const auto at = law::pick_place(map, rng, grid, 100000);
    ASSERT_TRUE(at) << seed;
    EXPECT_EQ(at->x, tx) << seed;
    EXPECT_EQ(at->y, ty) << seed;
  }
  // Nothing marked: every try spent, two draws each; a map without blocks draws nothing.
  grid.data = formats::save::objects::GridBytes(std::vector<std::uint8_t>{0, 0});
  sim::core::rng::GameRng rng{5};
  EXPECT_FALSE(law::pick_place(map, rng, grid, 1000));
  EXPECT_EQ(rng.drawn, 2000u);
  // A limit of 0 still makes one try: the count rises by two, from 2000 to 2002.
  EXPECT_FALSE(law::pick_place(map, rng, grid, 0));
  EXPECT_EQ(rng.drawn, 2002u);
  sim::world::map::Map empty;
  EXPECT_FALSE(law::pick_place(empty, rng, grid, 1000));
  EXPECT_EQ(rng.drawn, 2002u);
}

}  // namespace

namespace {

// The payment is 50 + attitude / 2, rounded down: 255 gives 50 + 127 = 177 and 128 gives 114. It
// is taken before hostility is halved; afterwards 128 would give attitude 192 and a payment of
// 146.
TEST(LawyerJobs, PayrollPairsHalveHostilityAndMarkTheOfficer) {
  struct Case {
    std::uint8_t h, f;
    std::uint32_t price;
    std::uint8_t after;
  };
  // attitude 255 -> 177, attitude 0 -> 50; hostility 255 loses 127, 1 stays 1.
  for (const auto& c : std::vector<Case>{{255, 0, 177, 128}, {0, 255, 50, 0}, {1, 0, 114, 1}}) {
    Lawyer f;
    const ObjId cop = f.w.add_object(Class::Policeman, world_fx::person(Class::Policeman, 3, 3).data);
    f.w.obj_mut(cop).data.actor()->hostility[1] = c.h;
    f.w.obj_mut(cop).data.actor()->fear[1] = c.f;
    law::add_bribe(f.w, f.a, 1, cop);
    const auto& pairs = f.w.obj(f.a).data.get<Class::Lawyer>()->pairs;
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0].payment, c.price);
    EXPECT_EQ(f.w.obj(cop).data.actor()->hostility[1], c.after);
    const auto* pair = &f.w.obj(f.a).links.back();
    EXPECT_EQ(*pair, world_fx::link("pairs.+4", To{cop}));
    EXPECT_TRUE(law::bought(f.w, cop, 1));
    EXPECT_FALSE(law::bought(f.w, cop, 0));
    // The officer's mark for slot 1 is what stops a second pair, so calling twice neither adds an
    // entry nor a payment.
    law::add_bribe(f.w, f.a, 1, cop);  // bought already: nothing
    EXPECT_EQ(f.w.obj(f.a).data.get<Class::Lawyer>()->pairs.size(), 1u);
  }
}

// The area is 8 by 6 blocks, one bit each, hence six bytes. Without a marked block he gets a note
// and stays put. With only 0x80 in the first byte, block (0, 0) is the sole choice and the place
// must lie on tiles 0 to 4.
TEST(LawyerJobs, PoliceJobRoamsThePlacesOfItsArea) {
  Lawyer f;
  Person p = f.order(38);
  p.head->grid_28.w = 8;
  p.head->grid_28.h = 6;
  p.head->grid_28.data = formats::save::objects::GridBytes(std::vector<std::uint8_t>(6, 0));
  const Starts unplaced(f.w, {&p});
  law::employ_police(p, f.w, f.run);  // no marked block
  EXPECT_EQ(f.note(law::NOTE_NO_PLACE), 1u);
  EXPECT_TRUE(unplaced.ids({&p}).empty());
  p.head->grid_28.data = formats::save::objects::GridBytes(std::vector<std::uint8_t>{0x80, 0, 0, 0, 0, 0});
  const Starts placed(f.w, {&p});
  law::employ_police(p, f.w, f.run);
  EXPECT_EQ(placed.ids({&p}), std::vector<ObjId>{p.id});  // his own walk only
  ASSERT_FALSE(p.goals.empty());
  EXPECT_TRUE(path_fx::runs(p).front().starts_with("walk ")) << path_fx::runs(p).front();
  EXPECT_LT(p.head->pos_14.x, 5);
  EXPECT_LT(p.head->pos_14.y, 5);
  // Roaming leaves the order in phase 0, the phase in which the job's countdown runs.
  EXPECT_EQ(fl::phase_of(flags_of(p)), 0);
}

}  // namespace

namespace {

// The lawyer (intelligence set per case, the local player's) offers a bribe
// to an official at a building tile.
struct Offer : Prices {
  Offer() {
    w.player_gang = 1;
    w.sound_switch = 1;
    tile(6, 6).kind = 3;
    w.obj_mut(GANG).data.get<Class::Gang>()->cash = 1000;
  }
  // Starts the bribe order in a chosen phase, with its target and place already set, so a test can
  // enter at the meeting without playing the walk there.
  Person at(ObjId official, std::uint8_t intelligence, std::uint16_t phase) {
    w.obj_mut(a).links.push_back(world_fx::link("route.+0x1C", To{official}));
    w.obj_mut(a).data.part<person::HoodBase>()->intelligence = intelligence;
    return order(41, fl::PLANNED | (phase << 10), Pos::at(6, 6, 48, 48));
  }
};

// Fault GL5 only changes which answer is spoken. Without the fix a refusal gets the accepting
// phrase and the other way round, while money, flags and attitude follow the real decision in both
// settings.
TEST(BribeOfficials, AttitudeAgainstIntelligenceAndTheSwappedAnswers) {
  // Hostility 100, fear 20: attitude 168; accepted up to 168 = 120 + 48.
  for (bool fix : {false, true})
    for (std::uint8_t intelligence : {std::uint8_t{119}, std::uint8_t{120}}) {
      Offer f;
      f.w.faults.set("GL5", fix);
      auto* act = f.w.obj_mut(f.mayor).data.actor();
      act->hostility[1] = 100, act->fear[1] = 20;
      act->bits_24.v.assign(8, 0);
      const bool accepts = intelligence == 120;
      // The price is taken after the softening: attitude 128 + (80 - 22) / 2.
      const std::int32_t price = 104000 + 157 * 510 / 255;
      Person p = f.at(f.mayor, intelligence, 1);
      // Copied before the tick, because the phrase uses up a draw; the replay below starts from
      // the same word.
      const auto word = f.w.crt_word;
      const auto logs = f.w.logs;
      law::tick(p, f.w, f.run);
      sim::core::rng::CrtRng r{word};
      const std::uint32_t v = r.next();
      const bool accepting_answer = fix ? accepts : !accepts;
      EXPECT_EQ((f.w.sound_queues.speech.back().phrases >> 16) & 0xFF,
                accepting_answer ? 49 + v % 3 : (v & 2) != 0 ? 70u : 65u)
          << fix << " " << int(intelligence);
      EXPECT_EQ(f.w.sound_queues.speech.back().phrases & 0xFF, 13u);
      // Acceptance moves the order on to phase 2, a refusal ends it in phase 1. The shift binds
      // tighter than the bitwise or, so DONE | 1 << 10 is the flag plus phase 1.
      EXPECT_EQ(flags_of(p), fl::PLANNED | (accepts ? 2 << 10 : fl::DONE | 1 << 10));
      const auto* after = f.w.obj(f.mayor).data.actor();
      // An accepted bribe softens him from 100 to 80 and lifts fear from 20 to 22; a refusal adds
      // 16 to hostility and leaves fear as it was.
      EXPECT_EQ(after->hostility[1], accepts ? 80 : 116);
      EXPECT_EQ(after->fear[1], accepts ? 22 : 20);
      EXPECT_EQ(after->bits_24.v[7], accepts ? 0x02 : 0);
      const auto& gang = *f.w.obj(GANG).data.get<Class::Gang>();
      EXPECT_EQ(gang.cash, accepts ? static_cast<std::uint32_t>(1000 - price) : 1000u);
      EXPECT_EQ(gang.f_500, accepts ? static_cast<std::uint32_t>(price) : 0u);
      EXPECT_EQ(f.w.logs != logs, !accepts);  // the refusal's kind-8 report, planned or not
    }
}

TEST(BribeOfficials, AJudgeWithACaseDropsItAndKeepsHisBytes) {
  Offer f;
  auto* act = f.w.obj_mut(f.judge).data.actor();
  // Asked for while the case still stands, which gives the court price. His hostility and fear are
  // not softened on this path, so the amount still holds after the tick.
  const std::int32_t price = law::bribe_price(f.w, f.judge, 1);
  Person p = f.at(f.judge, 200, 1);
  law::tick(p, f.w, f.run);
  const auto* e = f.w.obj(f.event).data.get<Class::CrimeEvent>();
  EXPECT_EQ(e->bits_14a & 0x1F, 3);
  EXPECT_EQ(e->weeks_left, 1);
  EXPECT_EQ(act->hostility[1], 40);
  EXPECT_EQ(f.w.obj(GANG).data.get<Class::Gang>()->cash, static_cast<std::uint32_t>(1000 - price));
}

// Phase 0 checks the target and plans the walk, phase 1 makes the offer at the place, phase 2 runs
// the countdown. Each block enters at one phase and follows one way out.
TEST(BribeOfficials, PhasesAndWaysOut) {
  {  // Not an official: done at once.
    Offer f;
    Person p = f.at(f.civ, 200, 0);
    law::tick(p, f.w, f.run);
    EXPECT_EQ(flags_of(p), fl::PLANNED | fl::DONE);
  }
  {  // An official: to his tile.
    Offer f;
    f.home(f.mayor, 6, 6);
    Person p = f.at(f.mayor, 200, 0);
    law::tick(p, f.w, f.run);
    EXPECT_EQ(p.head->pos_14, (formats::save::objects::Pos{6, 6, 48, 48}));
    EXPECT_EQ(flags_of(p), fl::PLANNED | 1 << 10);
    ASSERT_FALSE(p.goals.empty());
    EXPECT_TRUE(path_fx::runs(p).front().starts_with("walk ")) << path_fx::runs(p).front();
  }
  {  // The meeting place is no building tile, or he is busy: done without cost.
    for (bool busy : {false, true}) {
      Offer f;
      Person p = f.at(f.mayor, 200, 1);
      if (busy) f.w.obj_mut(f.mayor).data.actor()->bits_24b = 1;
      else p.head->pos_14 = {5, 5, 48, 48};
      law::tick(p, f.w, f.run);
      EXPECT_EQ(flags_of(p), fl::PLANNED | fl::DONE | 1 << 10);
      EXPECT_EQ(f.w.obj(GANG).data.get<Class::Gang>()->cash, 1000u);
    }
  }
  {  // The accepted bribe takes its time, then the job waits on.
    Offer f;
    Person p = f.at(f.mayor, 200, 2);
    // At 1 the first tick only brings the countdown to 0; DONE comes with the next one, and the
    // tick after that puts him on a stand with the order still at the head.
    p.head->countdown = 1;
    law::tick(p, f.w, f.run);
    EXPECT_EQ(p.head->countdown, 0);
    law::tick(p, f.w, f.run);
    EXPECT_EQ(flags_of(p), fl::PLANNED | fl::DONE | 2 << 10);
    law::tick(p, f.w, f.run);
    ASSERT_EQ(p.goals.size(), 1u);
    EXPECT_EQ(p.goals.front().kind(), goals::kind::STAND);
    EXPECT_TRUE(p.head);
  }
}

// A police squad leader on the street next to the lawyer, who stands on
// the street at (10, 7).
struct Beat : Lawyer {
  ObjId squad = 0;
  // Both must be entered in tile_people, since the search for officers goes tile by tile. The
  // lawyer's position is also stored, so the world object agrees with the tile he is entered on.
  Beat() {
    Object o = world_fx::person(Class::PoliceSquad, 9, 7);
    squad = w.add_object(Class::PoliceSquad, o.data);
    w.tile_people.join(squad, 9, 7);
    Person p = load(a);
    p.pos = {10, 7, 48, 48};
    store(p);
    w.tile_people.join(a, 10, 7);
    w.obj_mut(a).data.part<person::HoodBase>()->intelligence = 50;
  }
  void bytes(std::uint8_t h, std::uint8_t f) {
    w.obj_mut(squad).data.actor()->hostility[1] = h;
    w.obj_mut(squad).data.actor()->fear[1] = f;
  }
};

TEST(LookForPolice, FindsTheNearestUnboughtOfficerInSight) {
  Beat f;
  Person p = f.order(38, 0);
  p.pos = {10, 7, 48, 48};
  EXPECT_EQ(law::find_police(p, f.w, f.run), std::optional<ObjId>{f.squad});
  // The payroll byte has one bit for each gang slot: 0x02 is bit 1, slot 1. The only officer in
  // sight then no longer counts and the search comes back empty.
  f.w.obj_mut(f.squad).data.get<Class::PoliceSquad>()->base.bits_90 = 0x02;  // on slot 1's payroll
  EXPECT_EQ(law::find_police(p, f.w, f.run), std::nullopt);
  // A policeman gives his boss, and without one the search ends there.
  f.w.obj_mut(f.squad).data.get<Class::PoliceSquad>()->base.bits_90 = 0;
  const ObjId cop = f.w.add_object(Class::Policeman, world_fx::person(Class::Policeman, 10, 7).data);
  f.w.tile_people.join(cop, 10, 7);
  EXPECT_EQ(law::police_on_tile(p, f.w, f.run, 10, 7), std::nullopt);
  f.w.obj_mut(cop).links.push_back(world_fx::link("+0x88", To{f.squad}));
  // The answer is the squad, although it stands on (9, 7) and the tile asked about is (10, 7): the
  // policeman there only leads to his boss through +0x88.
  EXPECT_EQ(law::police_on_tile(p, f.w, f.run, 10, 7), std::optional<ObjId>{f.squad});
}

// The test is hostility - fear against intelligence, with the equal case won: 60 - 10 = 50. Unlike
// the bribe of an official it neither halves the difference nor adds 48. A refusal adds 16 to
// hostility and leaves the order in phase 0, so the roaming job can go on.
TEST(LookForPolice, WonOrRefusedByHostilityLessFear) {
  // Hostility 60, fear 10: won by intelligence 50, refused by 49.
  for (std::uint8_t intelligence : {std::uint8_t{50}, std::uint8_t{49}}) {
    Beat f;
    f.bytes(60, 10);
    f.w.obj_mut(f.a).data.part<person::HoodBase>()->intelligence = intelligence;
    Person p = f.order(38, 0);
    p.pos = {10, 7, 48, 48};
    const Starts st(f.w, {&p});
    law::look_for_police(p, f.w, f.run);
    const bool won = intelligence == 50;
    EXPECT_EQ(fl::phase_of(flags_of(p)), won ? 1 : 0) << int(intelligence);
    EXPECT_EQ(f.w.obj(f.squad).data.actor()->hostility[1], won ? 60 : 76) << int(intelligence);
    if (!won) {
      EXPECT_TRUE(st.ids({&p}).empty());
      continue;
    }
    EXPECT_EQ(sim::orders::order_state::linked(f.w, f.a, "route.+0x1C"), std::optional<ObjId>{f.squad});
    // The officer walks to his spot, talks 12000 and walks back; the lawyer
    // walks to his own spot (path mode 1) and talks.
    const std::string watch = base::cat("goal ", goals::kind::WATCH);
    const Person o = f.load(f.squad);
    const auto ro = path_fx::runs(o);
    ASSERT_GE(ro.size(), 3u);
    EXPECT_TRUE(ro[0].starts_with("walk ") && ro[0].ends_with(" 0 0")) << ro[0];
    EXPECT_EQ(ro[1], watch);
    EXPECT_EQ(ro[2], "walk 9,7 0 0");  // back where he stood
    const auto rp = path_fx::runs(p);
    ASSERT_GE(rp.size(), 2u);
    EXPECT_TRUE(rp[0].starts_with("walk ") && rp[0].ends_with(" 1 0")) << rp[0];
    EXPECT_EQ(rp[1], watch);
    // Needs a WATCH goal in the list, since the found element is read directly; the run checks
    // above look for it first.
    auto watch_of = [](const Person& q) {
      return *std::find_if(q.goals.begin(), q.goals.end(), [](const auto& g) { return g.kind() == goals::kind::WATCH; });
    };
    EXPECT_EQ(watch_of(o).u16(8), 12000);
    // The lawyer's talk has no fixed length, so the test holds it to its range, 160 up to but not
    // including 320.
    EXPECT_GE(watch_of(p).u16(8), 160);
    EXPECT_LT(watch_of(p).u16(8), 320);
  }
}

}  // namespace
