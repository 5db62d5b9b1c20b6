/*
 * Runs the weekly court pass over small worlds and checks the cases and events it leaves behind. A
 * pass first walks the saved cases, moving them toward a verdict, counting them down or removing
 * them. Intake then goes through the police and FBI event lists to open new cases and close those
 * of dropped events. A case names its event by id and its list by the police flag, and the event's
 * own court state has to move along with it. Draws are checked too, as a verdict takes one or two.
 */
#include "sim/law/court_week/week.hpp"

#include <gtest/gtest.h>

#include "sim/core/rng.hpp"
#include "sim/law/court_week/case_verdict.hpp"
#include "sim/law/court_week/cases.hpp"
#include "sim/lifecycle/fix_refs_fx.hpp"

namespace {

using namespace fix_fx;
namespace cw = sim::law::court_week;
using formats::save::misc::Chunk16Entry;

// Bit 7 of a person's status word. The tests combine it with a gang slot in the low bits, so HELD
// | 2 is 0x82.
constexpr std::uint32_t HELD = 0x80;

// Police and FBI objects, a gang in slot 0, two attorneys and people to
// accuse; events are added per test.
struct Court {
  Builder b;
  ObjId police = b.add(Class::PoliceHead, 1);
  ObjId fbi = b.add(Class::FbiHead, 2);
  ObjId gang = b.add(Class::Gang, 3);
  ObjId busy = b.add(Class::Attorney, 4);
  ObjId idle = b.add(Class::Attorney, 5);
  std::vector<Chunk16Entry> saved;

  Court() {
    // The events list must be the first child list, because event() adds to children[0] directly.
    b[police].children.push_back(ChildList{"events", {}});
    b[fbi].children.push_back(ChildList{"events", {}});
    // The busy judge carries 3 and the idle one 1. As busy stands first in the world's list,
    // picking idle shows that the load decides and not the order.
    set_counter(busy, 0, 3);
    set_counter(idle, 1, 1);
  }
  // The counters stand four bytes apart, so slot 1 is byte 4.
  void set_counter(ObjId judge, std::size_t slot, std::uint8_t v) {
    b[judge].data.get<Class::Attorney>()->bribes.v[slot * 4] = v;
  }
  std::int32_t counter(const World& w, ObjId judge, std::size_t slot) const {
    return w.obj(judge).data.get<Class::Attorney>()->bribes.v[slot * 4];
  }
  // The tests use court state 5 for an event ready for court and 3 for a dropped one, and expect 7
  // once its case is closed and 6 once the case is removed.
  ObjId event(std::uint32_t id, std::uint8_t state, bool police_list = true, std::uint32_t owner = 0) {
    const ObjId e = b.add(Class::CrimeEvent, id);
    auto* r = b[e].data.get<Class::CrimeEvent>();
    r->bits_14a = state;
    r->owner = owner;
    b[police_list ? police : fbi].children[0].ids.push_back(e);
    return e;
  }
  // Several accused of one event need different places, or their links would share an index.
  ObjId accused(ObjId event, std::uint32_t flags = HELD | 0, std::uint32_t place = 0) {
    const ObjId p = b.add(Class::Hood, 100 + static_cast<std::uint32_t>(b.objects.size()));
    b[p].data.part<formats::save::objects::person::HoodBase>()->flags = flags;
    b[p].data.part<formats::save::objects::person::HoodBase>()->loyalty = 255;
    b.link(event, "+0x10", To{p}, {place, 0, 0});
    return p;
  }
  // Sets the hostility toward slot 0 alone, so a juror made with 255 is harsh on an accused of
  // slot 0 and mild on one of slot 1.
  ObjId juror(ObjId event, std::uint8_t hostility) {
    const ObjId j = b.add(Class::Civilian, 900 + static_cast<std::uint32_t>(b.objects.size()));
    b[j].data.actor()->hostility[0] = hostility;
    b.link(event, "+0x3C", To{j});
    return j;
  }
  // The saved entry keeps the event id last. The expected cw::CourtCase values put it first,
  // followed by stage, verdict, police flag and countdown.
  void add_case(std::uint32_t event, std::uint8_t stage, std::uint8_t countdown, bool police_case = true) {
    saved.push_back(Chunk16Entry{stage, countdown, static_cast<std::uint8_t>(police_case), 0, 0,
                                 static_cast<std::int32_t>(event)});
  }
  // Copies the cases collected so far, so add_case() must come before this call.
  World world() {
    World w = b.world();
    w.lists.police = police;
    w.lists.fbi = fbi;
    w.lists.rows[10] = {busy, idle};
    w.gang_slots.resize(4);
    w.gang_slots[0].gang = gang;
    w.game.chunk16.cases = saved;
    w.rng.state = 1234;
    return w;
  }
};

std::vector<cw::CourtCase> cases(const World& w) { return cw::cases_of(w); }

// Event 10 stands in both lists and must give one case. With event 11 that makes two opened, each
// at stage 0 with a countdown of 4. Event 12 was dropped before it had a case and gets none.
TEST(CourtWeek, IntakeOpensOneCaseAndClosesDroppedOnes) {
  Court c;
  const ObjId both = c.event(10, 0x25);  // court state 5 under other state bits
  c.b[c.fbi].children[0].ids.push_back(both);
  c.event(11, 5, false, 7);  // an FBI case
  c.event(12, 3);            // dropped, no case
  const ObjId dropped = c.event(13, 3);
  c.add_case(13, 1, 2);
  World w = c.world();
  const auto n = cw::court_cases_week_opts(w, false, false, false);
  EXPECT_EQ(n.at_start, 1u);
  EXPECT_EQ(n.opened, 2u);
  // The dropped case's own week closed it; intake finds it decided.
  EXPECT_EQ(n.closed, 1u);
  EXPECT_EQ(cases(w), (std::vector<cw::CourtCase>{{13, 3, 3, true, 1, 0}, {10, 0, 0, true, 4, 0},
                                                  {11, 0, 0, false, 4, 0}}));
  EXPECT_EQ(w.obj(dropped).data.get<Class::CrimeEvent>()->bits_14a, 7);
  EXPECT_EQ(w.rng.state, 1234u);
}

// The case's police flag sends the walk to the wrong list, so it closes the case as if the event
// were missing. Intake then meets the event itself as dropped, closes the case again and moves the
// state from 3 to 7.
TEST(CourtWeek, IntakeClosesAnOpenCaseWhoseEventWasDropped) {
  Court c;
  const ObjId e = c.event(20, 3);  // in the police's list
  c.accused(e);
  c.add_case(20, 0, 4, false);  // looked for among the FBI's events: not found
  World w = c.world();
  const auto n = cw::court_cases_week_opts(w, false, false, false);
  EXPECT_EQ(n.closed, 2u);  // the walk's missing event, then intake
  EXPECT_EQ(cases(w), (std::vector<cw::CourtCase>{{20, 3, 3, false, 1, 0}}));
  EXPECT_EQ(w.obj(e).data.get<Class::CrimeEvent>()->bits_14a, 7);
}

// Closing puts the countdown at 1 in both weeks, so it does not run down to 0 and the case is not
// removed.
TEST(CourtWeek, AMissingEventClosesTheCaseEveryWeekAndKeepsIt) {
  Court c;
  c.add_case(99, 1, 3);
  World w = c.world();
  for (int week = 0; week < 2; ++week) {
    const auto n = cw::court_cases_week_opts(w, false, false, false);
    EXPECT_EQ(n.closed, 1u);
    EXPECT_EQ(cases(w), (std::vector<cw::CourtCase>{{99, 3, 3, true, 1, 0}}));
  }
}

// Taking case 30 out moves the first case 31 into its place while the walk goes on to the next
// index. That case keeps its countdown of 3, and the second one goes from 3 to 2.
TEST(CourtWeek, ARemovalLeavesTheNextCaseUnprocessed) {
  Court c;
  const ObjId done = c.event(30, 7);
  c.accused(done);
  const ObjId next = c.event(31, 5);
  c.accused(next);
  c.add_case(30, 3, 0);
  c.add_case(31, 1, 3);
  c.add_case(31, 1, 3);  // the third case is advanced
  World w = c.world();
  const auto n = cw::court_cases_week_opts(w, false, false, false);
  EXPECT_EQ(n.removed, 1u);
  EXPECT_EQ(cases(w), (std::vector<cw::CourtCase>{{31, 1, 0, true, 3, 0}, {31, 1, 0, true, 2, 0}}));
  EXPECT_EQ(w.obj(done).data.get<Class::CrimeEvent>()->bits_14a, 6);
}

// Without gl2 the same shift happens among the accused: a leaves place 0, b slides into it, and
// place 1 now holds d. So a and d are retired and b stays. With gl2 all three go.
TEST(CourtWeek, RemovalRetiresConvictedPeopleEverySecondWithoutGL2) {
  for (const bool gl2 : {false, true}) {
    Court c;
    const ObjId e = c.event(40, 7);
    const ObjId a = c.accused(e, HELD, 0);
    const ObjId b = c.accused(e, HELD, 1);
    const ObjId d = c.accused(e, HELD, 2);
    c.add_case(40, 3, 0);
    World w = c.world();
    w.lists.rows[6] = {a, b, d};
    const auto n = cw::court_cases_week_opts(w, false, gl2, false);
    EXPECT_EQ(n.retired, gl2 ? 3u : 2u);
    EXPECT_EQ(w.lists.rows[6], gl2 ? std::vector<ObjId>{} : std::vector<ObjId>{b});
    EXPECT_EQ(targets(w, e, "+0x10"), gl2 ? std::vector<ObjId>{} : std::vector<ObjId>{b});
    EXPECT_TRUE(cases(w).empty());
  }
}

TEST(CourtWeek, ACaseFromOpeningToRemoval) {
  Court c;
  const ObjId e = c.event(50, 5);
  c.b[e].data.get<Class::CrimeEvent>()->room = 1;
  const ObjId p = c.accused(e, HELD | 1);
  c.juror(e, 255);
  World w = c.world();
  struct Week {
    cw::CourtCase after;
    std::uint8_t state;
    int draws;
  };
  // One row per weekly pass. The countdown stays at 4 on the move to trial and then drops to 1;
  // the next pass gives the verdict and leaves it at 1. One more pass brings it to 0, and the pass
  // after the loop removes the case.
  const Week weeks[] = {
      {{50, 0, 0, true, 4, 0}, 5, 0},  // opened at intake
      {{50, 1, 0, true, 4, 0}, 5, 0},  // everyone held: to trial
      {{50, 1, 0, true, 3, 0}, 5, 0}, {{50, 1, 0, true, 2, 0}, 5, 0}, {{50, 1, 0, true, 1, 0}, 5, 0},
      {{50, 3, 1, true, 1, 0}, 7, 2},  // the verdict: two draws, no lawyer
      {{50, 3, 1, true, 0, 0}, 7, 0},
  };
  for (std::size_t i = 0; i < std::size(weeks); ++i) {
    const auto before = w.rng;
    cw::court_cases_week_opts(w, false, false, false);
    ASSERT_EQ(cases(w).size(), 1u) << i;
    EXPECT_EQ(cases(w)[0], weeks[i].after) << i;
    EXPECT_EQ(w.obj(e).data.get<Class::CrimeEvent>()->bits_14a, weeks[i].state) << i;
    // Replaying the expected number of draws on a copy catches a pass that draws too often as well
    // as one that draws too rarely.
    auto replay = before;
    for (int k = 0; k < weeks[i].draws; ++k) replay.next();
    EXPECT_EQ(w.rng.state, replay.state) << i;
  }
  // Juror hostility 0 from slot 1's point of view: not guilty, marks cleared;
  // the least-loaded judge took the case against the event's slot.
  EXPECT_EQ(w.obj(p).data.part<formats::save::objects::person::HoodBase>()->flags & HELD, 0u);
  EXPECT_EQ(targets(w, e, "+0x34"), (std::vector<ObjId>{c.idle}));
  EXPECT_EQ(c.counter(w, c.idle, 1), 2);
  const auto n = cw::court_cases_week_opts(w, false, false, false);
  EXPECT_EQ(n.removed, 1u);
  EXPECT_TRUE(cases(w).empty());
  EXPECT_EQ(w.obj(e).data.get<Class::CrimeEvent>()->bits_14a, 6);
}

TEST(CourtWeek, AJudgePickedFromTheListCountsOnlyRoomsZeroToThree) {
  for (const std::uint8_t room : {0, 3, 4}) {
    Court c;
    const ObjId e = c.event(60, 5);
    c.b[e].data.get<Class::CrimeEvent>()->room = room;
    c.accused(e, HELD | 0);
    c.juror(e, 255);
    c.add_case(60, 1, 1);
    World w = c.world();
    const auto n = cw::court_cases_week_opts(w, false, false, false);
    EXPECT_EQ(n.verdicts, 1u);
    EXPECT_EQ(targets(w, e, "+0x34"), (std::vector<ObjId>{c.idle}));
    // The idle judge's counters for rooms 0 and 3 start at 0 and rise to 1. Room 4 still gets him
    // as judge, but the byte where a fifth counter would stand stays 0.
    EXPECT_EQ(c.counter(w, c.idle, room), room <= 3 ? 1 : 0) << int{room};
  }
}

// One verdict has three outcomes. The person of slot 2 raises the FBI's records and joins the
// convicted row, the one of slot 9 joins the row without touching the records, and the accused
// gang is put out of the game and not counted as convicted.
TEST(CourtWeek, AGuiltyVerdictRaisesTheFbiRecordsAndPutsABossOut) {
  Court c;
  const ObjId e = c.event(80, 5);
  auto* r = c.b[e].data.get<Class::CrimeEvent>();
  r->crime_type = 37;
  r->evidence = 40;
  const ObjId other_gang = c.b.add(Class::Gang, 81);
  const ObjId in_slot = c.accused(e, HELD | 2, 0);
  const ObjId past_slots = c.accused(e, HELD | 9, 1);
  for (const ObjId p : {in_slot, past_slots}) {
    c.b[p].data.part<formats::save::objects::person::HoodBase>()->loyalty = 10;
    c.b.link(p, "+0x74", To{other_gang});
  }
  const ObjId boss = c.b.add(Class::Gang, 82);
  c.b[boss].data.part<formats::save::objects::person::HoodBase>()->flags = HELD | 3;
  c.b.link(e, "+0x10", To{boss}, {2, 0, 0});
  const ObjId j = c.juror(e, 0);
  c.b[j].data.actor()->hostility[2] = 255;
  c.b[c.idle].data.get<Class::Attorney>()->rank = 255;
  c.b.link(e, "+0x34", To{c.idle});
  c.add_case(80, 1, 1);
  World w = c.world();
  auto& raids = w.obj_mut(c.fbi).data.get<Class::FbiHead>()->gang_evidence.v;
  // The records take eight bytes per gang slot, so slot 2 starts at byte 16. Crime type 37 goes
  // there, and evidence 40 replaces the lower 39 in byte 20.
  raids[2 * 8 + 4] = 39;  // below 40: raised
  const auto n = cw::court_cases_week_opts(w, false, false, false);
  EXPECT_EQ(n.verdicts, 1u);
  EXPECT_EQ(n.convicted, 2u);
  EXPECT_EQ(cases(w)[0].verdict, 2);
  EXPECT_EQ(w.lists.rows[6], (std::vector<ObjId>{in_slot, past_slots}));
  const auto& now = w.obj(c.fbi).data.get<Class::FbiHead>()->gang_evidence.v;
  EXPECT_EQ(now[2 * 8], 37);
  EXPECT_EQ(now[2 * 8 + 4], 40);
  EXPECT_EQ(std::count(now.begin(), now.end(), 0), static_cast<std::ptrdiff_t>(now.size() - 2));  // slot 9 ignored
  EXPECT_EQ(w.obj(boss).data.get<Class::Gang>()->out_of_game, 1);
  // Conviction clears the held bit and keeps the slot: 0x82 becomes 2.
  EXPECT_EQ(w.obj(in_slot).data.part<formats::save::objects::person::HoodBase>()->flags & (HELD | 31), 2u);
}

// The lieutenant is sacked and replaced either way; gl3 decides who bears the conviction. With it,
// the event's link and the convicted row name the new person, who is not in the pool. Without it
// they name the lieutenant, and the new person stays in the pool.
TEST(CourtWeek, AConvictedLieutenantsReplacementByGL3) {
  for (const bool gl3 : {false, true}) {
    Court c;
    const ObjId e = c.event(90, 5);
    c.b[e].data.get<Class::CrimeEvent>()->room = 0;
    const ObjId lt = c.b.add(Class::Lieutenant, 91);
    c.b[lt].data.part<formats::save::objects::person::HoodBase>()->flags = HELD | 0;
    c.b.link(e, "+0x10", To{lt});
    c.b.own(c.gang, "t1f_a", lt);
    c.b.link(lt, "+0x74", To{c.gang});
    c.juror(e, 255);
    c.add_case(90, 1, 1);
    std::vector<ObjId> gangs;
    for (std::uint32_t i = 1; i < 4; ++i) {
      gangs.push_back(c.b.add(Class::Gang, 95 + i));
      c.b[gangs.back()].data.get<Class::Gang>()->gang_index = i;
    }
    World w = c.world();
    for (std::size_t i = 1; i < 4; ++i) w.gang_slots[i].gang = gangs[i - 1];
    const auto n = cw::court_cases_week_opts(w, false, false, gl3);
    EXPECT_EQ(n.sacked, 1u);
    ASSERT_EQ(n.replaced, 1u);
    const auto linked = targets(w, e, "+0x10");
    ASSERT_EQ(linked.size(), 1u);
    const auto& pool = w.lists.rows[5];
    if (gl3) {
      EXPECT_NE(linked[0], lt);
      EXPECT_EQ(w.lists.rows[6], (std::vector<ObjId>{linked[0]}));
      EXPECT_EQ(std::count(pool.begin(), pool.end(), linked[0]), 0);
    } else {
      EXPECT_EQ(linked[0], lt);
      EXPECT_EQ(w.lists.rows[6], (std::vector<ObjId>{lt}));
      EXPECT_EQ(pool.size(), 1u);  // the new free person stays in the pool
    }
  }
}

// Verdict 1 is not guilty, 2 guilty and 3 dropped. Index 5 lies past the two saved cases and gives
// 1, and the dropped event of case 0 gives 3. Neither draws, so the seed is still 1234 when case 1
// is judged.
TEST(CaseVerdict, PastTheEndDroppedCaseAndLawyer) {
  Court c;
  const ObjId dropped = c.event(70, 3);
  c.accused(dropped, HELD | 0);
  c.juror(dropped, 255);
  const ObjId open = c.event(71, 5);
  c.accused(open, HELD | 0);
  c.juror(open, 255);
  const ObjId lawyer = c.b.add(Class::Lawyer, 72);
  c.b[lawyer].data.part<formats::save::objects::person::HoodBase>()->intelligence = 200;
  c.b[c.gang].children.push_back(ChildList{"t1b", {lawyer}});
  c.add_case(70, 0, 4);
  c.add_case(71, 0, 4);
  World w = c.world();
  EXPECT_EQ(cw::case_verdict(w, 5), 1);
  EXPECT_EQ(cw::case_verdict(w, 0), 3);
  EXPECT_EQ(w.rng.state, 1234u);
  // Slot 0's jurors at 255 and the idle judge: guilty whatever the roll; one
  // draw with a lawyer.
  EXPECT_EQ(cw::case_verdict(w, 1), 2);
  sim::core::rng::GameRng one{1234};
  one.next();
  EXPECT_EQ(w.rng.state, one.state);
  EXPECT_EQ(targets(w, open, "+0x34"), (std::vector<ObjId>{c.idle}));
}

TEST(CourtCases, LoadAndStoreLeaveTheEntriesUnchanged) {
  Court c;
  // The event id is signed, so -5 must survive the trip, as must the byte 0xAB. The second entry
  // already has the stored form and must compare equal as a whole.
  c.saved = {Chunk16Entry{2, 3, 9, 1, 0xAB, -5}, Chunk16Entry{0, 4, 0, 0, 0, 77}};
  World w = c.world();
  cw::store_cases(w, cw::cases_of(w));
  EXPECT_EQ(w.game.chunk16.cases[1], c.saved[1]);
  EXPECT_EQ(w.game.chunk16.cases[0].b_4, 0xAB);
  EXPECT_EQ(w.game.chunk16.cases[0].event, -5);
  EXPECT_EQ(w.game.chunk16.cases[0].police, 1);  // any police flag is stored as 1
  EXPECT_TRUE(cw::has_case(w, 77));
  EXPECT_FALSE(cw::has_case(w, 78));
}

}  // namespace
