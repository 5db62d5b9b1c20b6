/*
 * Takes criminal cases through their weekly steps on small hand-built data and checks the state,
 * countdown, log and number of random draws that result. The update and staff tests start from Fx,
 * which owns the people and officers the context works on, and from event(), which builds a case
 * in a given state. The racket and FBI tests pass plain values straight to their rules. Draws are
 * checked by advancing a second generator from the same seed or by the generator's own count,
 * because one extra draw would shift every later random result.
 */
#include "sim/law/crime_events.hpp"

#include <gtest/gtest.h>

#include "sim/core/faults.hpp"
#include "sim/core/rng.hpp"

namespace {

using namespace sim::law::crime_events;
using sim::core::rng::GameRng;

// Bits of Person::flags. One perpetrator with HELD is enough to start a trial, and the start
// leaves CHARGED on one whose flags were clear.
constexpr std::uint32_t HELD = 0x80, CHARGED = 0x40;

// Owns the data that ctx works on. ctx has to stay declared after people, judges and attorneys,
// because members are initialised in declaration order. Clearing fx.judges later is visible
// through ctx, which the staff test relies on.
struct Fx {
  std::vector<Person> people = std::vector<Person>(40);
  std::vector<std::uint32_t> pool;
  std::vector<Officer> judges = std::vector<Officer>(2), attorneys = std::vector<Officer>(1);
  // The function yields the trial weeks for a crime type: type 7 from event() gives 8.
  UpdateContext ctx{people, {}, judges, attorneys, 4, [](std::uint8_t t) { return static_cast<std::uint8_t>(t + 1); }};
  Fx() {
    for (std::uint32_t i = 20; i < 40; ++i) pool.push_back(i);
    // Assigned after the loop, because ctx starts with an empty pool and has to receive the filled
    // one, ids 20 to 39.
    ctx.pool = pool;
    // The loads sit in different counters on purpose: judge 0 carries 3 and judge 1 carries 1, so
    // judge 1 has to win whichever counter holds the load.
    judges[0].v[0] = 3;
    judges[1].v[1] = 1;
    attorneys[0].v[2] = 2;
  }
};

CrimeEvent event(std::uint8_t state, std::vector<std::uint32_t> perps = {0}) {
  CrimeEvent e;
  e.state = state;
  e.weeks_left = 3;
  e.perpetrators = std::move(perps);
  e.evidence = 100;
  e.crime_type = 7;
  return e;
}

TEST(CrimeEventLists, LimitsAndEvidence) {
  Fx fx;
  CrimeEvent e;
  e.evidence = 100;
  // Each addition raises the evidence by a truncated quarter: 100, 125, 156, 195, 243, 303, 378.
  for (std::uint32_t i = 0; i < 7; ++i) add_witness(e, i, fx.people);
  EXPECT_EQ(e.witnesses.size(), 6u);  // the 7th is not added
  EXPECT_FALSE(fx.people[6].witness);
  EXPECT_EQ(e.evidence, 378u);  // 100 raised by a quarter of itself six times
  remove_witness(e, 3, fx.people);
  // 75 is a fifth of 378, rounded down, and equals what the sixth witness had added, so the
  // evidence is back at 303.
  EXPECT_EQ(e.evidence, 378u - 75);
  EXPECT_FALSE(fx.people[3].witness);
  remove_witness(e, 3, fx.people);  // no longer a witness
  EXPECT_EQ(e.evidence, 303u);
  for (std::uint32_t i = 0; i < 12; ++i) {
    // Distinct flags show whose value reaches the room. It ends at 9, from the tenth perpetrator;
    // 10 or 11 would mean that a refused person still changed it.
    fx.people[i].flags = i;
    add_perp(e, i, fx.people);
  }
  EXPECT_EQ(e.perpetrators.size(), 10u);  // the 11th is not added
  EXPECT_EQ(e.room, 9);
  for (std::uint32_t i = 0; i < 13; ++i) add_juror(e, 20 + i, fx.people);
  EXPECT_EQ(e.jurors.size(), 12u);  // the 13th is not added
  EXPECT_FALSE(fx.people[32].juror);
}

TEST(PickOfficer, SmallestLoadBelowNineThousandNineHundredNinetyNine) {
  auto o = [](std::uint32_t load) {
    Officer x;
    x.v[3] = load;
    return x;
  };
  // The limit is strict: a load of exactly 9999 is already too much, so nobody is picked.
  EXPECT_EQ(pick_officer(std::vector<Officer>{o(9999), o(10000)}), std::nullopt);
  // On a tie the lower index wins, and a load of 0 competes like any other.
  EXPECT_EQ(pick_officer(std::vector<Officer>{o(4), o(2), o(2)}), 1u);
  EXPECT_EQ(pick_officer(std::vector<Officer>{o(4), o(0), o(0)}), 1u);
  EXPECT_EQ(pick_officer(std::vector<Officer>{}), std::nullopt);
}

TEST(Staff, PicksAndCountsOrClosesWithBothOutcomes) {
  Fx fx;
  CrimeEvent e = event(5);
  e.room = 1;
  std::vector<Log> log;
  staff(e, fx.ctx, log);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(e.judge, 1u);
  EXPECT_EQ(e.attorney, 0u);
  // With room 1 the counter v[1] goes up for both officers: 1 to 2 for the judge, 0 to 1 for the
  // attorney, whose earlier load of 2 stays in v[2].
  EXPECT_EQ(fx.judges[1].v[1], 2u);
  EXPECT_EQ(fx.attorneys[0].v[1], 1u);

  // With both lists empty each missing officer closes the case by itself, so two log entries
  // appear and the closing effect on suspicion is applied twice: 10 + 50 + 50 = 110.
  fx.judges.clear();
  fx.attorneys.clear();
  CrimeEvent none = event(5, {0, 1});
  fx.people[0].has_gang_link = true;
  fx.people[1].suspicion = 10;
  staff(none, fx.ctx, log);
  EXPECT_EQ(log, (std::vector<Log>{Log::NoJudge, Log::NoAttorney}));
  EXPECT_EQ(none.state, 3);
  EXPECT_EQ(none.weeks_left, 1);
  EXPECT_EQ(fx.people[1].suspicion, 110);  // half the evidence, twice
}

TEST(CrimeEventUpdate, ClosingCases) {
  struct Case {
    const char* name;
    std::uint8_t state;
    std::vector<std::uint32_t> perps;
    std::optional<std::uint32_t> victim;
    std::uint8_t state_after, weeks_after;
    std::vector<Log> log;
  };
  const Case cases[] = {
      {"victim is a perpetrator", 2, {0, 1}, 1, 3, 0, {}},
      {"victim, closed", 3, {0}, 5, 3, 0, {}},
      {"no perpetrators, state 2", 2, {}, std::nullopt, 3, 0, {Log::NoPerpetrator}},
      {"no perpetrators, state 4", 4, {}, std::nullopt, 3, 0, {Log::NoPerpetrator}},
      {"no perpetrators, state 5", 5, {}, std::nullopt, 3, 0, {Log::NoPerpetrator}},
      {"no perpetrators, closed", 3, {}, std::nullopt, 3, 0, {}},
      {"closing is left", 7, {}, std::nullopt, 7, 2, {}},
      {"trial without a court case", 5, {0}, std::nullopt, 3, 0, {Log::NoCourtCase}},
      {"investigation, detective gone", 2, {0}, std::nullopt, 1, 2, {}},
  };
  // Cases start with 3 weeks left. Rows that end closed show 0, while the two that stay open show
  // 2, the ordinary weekly decrease. Both flags passed to update are false, which leaves the trial
  // row without a court case and the investigation row without a detective. The unchanged
  // generator state proves that none of these paths draws.
  for (const auto& k : cases) {
    Fx fx;
    CrimeEvent e = event(k.state, k.perps);
    e.second = k.victim;
    GameRng rng{5};
    EXPECT_EQ(update(e, fx.ctx, rng, false, false), k.log) << k.name;
    EXPECT_EQ(e.state, k.state_after) << k.name;
    EXPECT_EQ(e.weeks_left, k.weeks_after) << k.name;
    EXPECT_EQ(rng.state, 5u) << k.name;
  }
}

TEST(CrimeEventUpdate, JuryDrawsAndTrialStart) {
  Fx fx;
  for (std::uint32_t i = 20; i < 30; ++i) fx.people[i].juror = true;  // half the pool taken
  fx.people[0].flags = HELD;
  fx.people[1].flags = 0;
  CrimeEvent e = event(4, {0, 1});
  // replay starts from the same seed and is advanced by the expected number of draws, so equal
  // states at the end mean equal counts.
  GameRng rng{77}, replay{77};
  const auto log = update(e, fx.ctx, rng, false, true);
  for (int k = 0; k < 11; ++k) replay.next();  // one per juror, one for the failed search
  EXPECT_EQ(rng.state, replay.state);
  EXPECT_EQ(e.jurors.size(), 10u);  // the pool ran out: dropped
  EXPECT_EQ(log, (std::vector<Log>{Log::Dropped}));

  // The whole pool of 20 is free here, so twelve jurors are found, and person 0 being held lets
  // the trial open and be staffed within the same update.
  Fx full;
  full.people[0].flags = HELD;
  full.people[1].flags = 0;
  CrimeEvent t = event(4, {0, 1});
  GameRng r2{77};
  EXPECT_EQ(update(t, full.ctx, r2, false, true), (std::vector<Log>{Log::TrialStarted}));
  EXPECT_EQ(t.state, 5);
  EXPECT_EQ(t.weeks_left, 7);  // trial weeks 8, then the week's decrease
  EXPECT_EQ(full.people[1].flags, CHARGED);
  EXPECT_TRUE(t.judge && t.attorney);

  // A full jury whose perpetrators are free: stays, and draws nothing next week.
  Fx free_fx;
  CrimeEvent f = event(4, {0});
  GameRng r3{1};
  EXPECT_TRUE(update(f, free_fx.ctx, r3, false, true).empty());
  EXPECT_EQ(f.state, 4);
  const auto after = r3.state;
  // The jury is already complete, so a second week must leave the generator untouched.
  update(f, free_fx.ctx, r3, false, true);
  EXPECT_EQ(r3.state, after);
}

// The draw is made even though there is nobody to choose from, so an empty pool still moves the
// random sequence by one.
TEST(CrimeEventUpdate, EmptyJurorPoolTakesOneDrawAndDrops) {
  Fx fx;
  fx.ctx.pool = {};
  CrimeEvent e = event(4);
  GameRng rng{3}, replay{3};
  EXPECT_EQ(update(e, fx.ctx, rng, false, true), (std::vector<Log>{Log::Dropped}));
  replay.next();
  EXPECT_EQ(rng.state, replay.state);
  EXPECT_EQ(e.state, 3);
}

TEST(ThinWitnesses, BySkillThenDownToFour) {
  struct Case {
    std::size_t witnesses;
    std::uint8_t skill;
    std::uint32_t removed;
  };
  // Skill acts first: 64 removes all six witnesses and 32 removes two of four. Skill 0 removes
  // none, but six are still cut to four, while three stay as they are. Each removal costs one
  // draw.
  for (const auto& k : {Case{6, 0, 2}, Case{6, 64, 6}, Case{4, 32, 2}, Case{3, 0, 0}}) {
    Fx fx;
    CrimeEvent e;
    for (std::uint32_t i = 0; i < k.witnesses; ++i) e.witnesses.push_back(i);
    GameRng rng{11}, replay{11};
    EXPECT_EQ(thin_witnesses(e, fx.people, k.skill, rng), k.removed) << k.witnesses << " " << int{k.skill};
    for (std::uint32_t i = 0; i < k.removed; ++i) replay.next();
    EXPECT_EQ(rng.state, replay.state);
    EXPECT_LE(e.witnesses.size(), 4u);
  }
}

TEST(RacketWeek, CrimeTypeToBusinessWithAndWithoutGp8) {
  // Crime types 44 to 57; -1 for none.
  constexpr int plain[14] = {-1, -1, 1, 2, -1, 8, 4, -1, 6, 7, 9, 14, 11, 12};
  // Differs from plain at types 45, 48 and 51, which get businesses 0, 3 and 5. Type 44 has none
  // in either table.
  constexpr int fixed[14] = {-1, 0, 1, 2, 3, 8, 4, 5, 6, 7, 9, 14, 11, 12};
  // Runs past both ends of the 44 to 57 range to check that neighbouring types give no business;
  // the range test in want also keeps the table index valid.
  for (int t = 40; t < 60; ++t)
    for (const bool gp8 : {false, true}) {
      const int want = t < 44 || t > 57 ? -1 : (gp8 ? fixed : plain)[t - 44];
      const auto got = racket_business(static_cast<std::uint8_t>(t), gp8);
      EXPECT_EQ(got ? int{*got} : -1, want) << t << " " << gp8;
    }
}

TEST(RacketWeek, MatchKeepsTheCaseAndItsCountdownRunsOut) {
  struct Case {
    const char* what;
    std::uint8_t type, state, weeks;
    bool found;
    std::uint8_t business;
    bool detective;
    std::uint8_t want_state, want_weeks;
    bool closed;
  };
  // There are two ways to reach state 3. A missing or wrong business closes with 0 weeks and
  // returns false; a countdown already at 0 closes with 1 week and returns true. The row for type
  // 44 passes business 0 to show that having no business type is not the same as business 0. An
  // investigated case at 0 weeks stays at 0 instead of wrapping.
  for (const Case& c : {Case{"no business", 46, 4, 2, false, 1, true, 3, 0, false},
                        Case{"another business", 46, 4, 2, true, 2, true, 3, 0, false},
                        Case{"no business type for 44", 44, 4, 2, true, 0, true, 3, 0, false},
                        Case{"countdown", 46, 4, 2, true, 1, true, 4, 1, false},
                        Case{"countdown out", 46, 4, 0, true, 1, true, 3, 1, true},
                        Case{"investigated, detective there", 57, 2, 0, true, 12, true, 2, 0, false},
                        Case{"investigated, detective gone", 57, 2, 0, true, 12, false, 1, 0, false}}) {
    CrimeEvent e = event(c.state);
    e.crime_type = c.type;
    e.weeks_left = c.weeks;
    EXPECT_EQ(racket_week_with(e, c.found, c.business, c.detective, false), c.closed) << c.what;
    EXPECT_EQ(e.state, c.want_state) << c.what;
    EXPECT_EQ(e.weeks_left, c.want_weeks) << c.what;
  }
  CrimeEvent e = event(4);
  e.crime_type = 45;
  sim::core::Faults faults;
  faults.set("GP8", true);
  EXPECT_FALSE(racket_week_with(e, true, 0, true, faults.gp8));
  EXPECT_EQ(e.state, 4) << "45 needs business 0 with GP8";
  faults.set("GP8", false);
  // The same case is used again: the first call left it in state 4, so only the switch explains
  // the different result.
  EXPECT_FALSE(racket_week_with(e, true, 0, true, faults.gp8));
  EXPECT_EQ(e.state, 3);
}

TEST(FbiSolve, OneDrawBelowCrimeType44AndRacketFiguresAbove) {
  // The first draw from state 0 is 38: r & 31 = 6.
  struct Case {
    const char* what;
    std::uint8_t type, skill;
    std::int32_t evidence;
    std::optional<RacketFigures> racket;
    bool solves;
    std::uint64_t draws;
  };
  // Below type 44 the sum is skill + evidence + 6: 50 + 200 + 6 = 256 solves, 49 gives 255 and
  // does not. For rackets, 91 against 90 in the first figure shows that equality is not enough,
  // and a negative figure must not turn into a large one.
  for (const Case& c : {Case{"256 reached", 7, 50, 200, std::nullopt, true, 1},
                        Case{"255", 7, 49, 200, std::nullopt, false, 1},
                        Case{"racket without figures", 44, 255, 1000, std::nullopt, false, 0},
                        Case{"racket over", 50, 10, 100, RacketFigures{91, 10, 10}, true, 0},
                        Case{"racket equal", 50, 10, 100, RacketFigures{90, 10, 10}, false, 0},
                        Case{"negative suspicion", 50, 255, 100, RacketFigures{-200, 0, 0}, false, 0}}) {
    for (const auto solve : {&fbi_leader_solves, &fbi_starts_investigation}) {
      // A fresh generator for each function, so both see the same first draw and are held to the
      // same rule.
      GameRng rng;
      EXPECT_EQ(solve(c.type, c.skill, c.evidence, c.racket, rng), c.solves) << c.what;
      EXPECT_EQ(rng.drawn, c.draws) << c.what;
    }
  }
}

TEST(FbiSweep, LowSweepByteDrawsHighOneMarks) {
  // The first draw from state 0 is 38: charged above 238.
  struct Case {
    std::uint8_t sweep;
    std::int16_t notoriety;
    std::uint32_t status;
    bool charged;
    std::uint64_t draws;
  };
  // Both inputs are signed. 0xEA is -22 and therefore low like 10, so it draws; a notoriety of -1
  // stays below 238 instead of becoming 65535. A charge adds 0x40 and a sweep of 11 adds 0x20
  // without a draw, both keeping the 0x01 already set.
  for (const Case& c : {Case{10, 239, 0x41, true, 1}, Case{10, 238, 0x01, false, 1}, Case{0xEA, 239, 0x41, true, 1},
                        Case{11, 1000, 0x21, false, 0}, Case{10, -1, 0x01, false, 1}}) {
    GameRng rng;
    SweepEntry e{0x01, c.notoriety};
    EXPECT_EQ(fbi_sweep(e, c.sweep, rng), c.charged) << int(c.sweep) << " " << c.notoriety;
    EXPECT_EQ(e.status, c.status) << int(c.sweep) << " " << c.notoriety;
    EXPECT_EQ(rng.drawn, c.draws);
  }
}

}  // namespace
