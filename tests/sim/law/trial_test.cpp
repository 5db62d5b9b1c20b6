/*
 * Follows a criminal case from gathering evidence to trial and closing, then tests the parts it is
 * built from: the check for a talking witness, the choice of judge, the verdict and the
 * convictions. progress_case changes the Case and the TrialCase in place and reports what happened
 * in a Step. The generator is passed in, so the tests can prove both which draws are made and that
 * a path makes none.
 */
#include "sim/law/trial.hpp"

#include <gtest/gtest.h>

#include "sim/core/rng.hpp"

namespace {

using namespace sim::law::trial;
using sim::core::rng::GameRng;

// Nerve 255 keeps him from talking by default. Rows that need a witness pass a lower value.
Accused held(std::uint8_t nerve = 255, std::uint8_t slot = 1) { return Accused{1, 0, 0, 1, slot, 0, nerve}; }
Accused free_one() { return Accused{0, 0, 0, 1, 1, 0, 255}; }

VerdictCase one_juror_case(std::uint8_t hostility) {
  VerdictCase v;
  v.accused_known = true;
  v.accused_slot = 1;
  // Juror hostility is read in the column of the accused's slot, so column 1 is filled to go with
  // accused_slot 1. No judge is set, so one has to come from the list or from the test.
  std::array<std::uint8_t, 8> row{};
  row[1] = hostility;
  v.jurors = {row};
  return v;
}

struct Court {
  GameRng rng{42};
  std::vector<Judge> judges;
  std::optional<VerdictCase> facts;
  // The lambda reads facts when it is called, so a test can set them after building the Court. It
  // holds this, so a copied Court would still read the facts of the original.
  Context ctx{[this] { return facts; }, {}, rng, std::nullopt};
  Court() { ctx.judges = judges; }
  void set_judges(std::vector<Judge> j) {
    judges = std::move(j);
    // The constructor handed over an empty list, so a new set of judges has to be handed over
    // again.
    ctx.judges = judges;
  }
};

TEST(ProgressCase, StagesAndCodes) {
  struct Case_ {
    const char* name;
    Case before;
    std::vector<Accused> accused;
    std::uint8_t state;
    Case after;
    Outcome outcome;
    std::uint8_t state_after;
  };
  // A Case reads as stage, weeks left and verdict, with stages 0 gathering, 1 awaiting trial, 2
  // talked and 3 closed. Going to trial or finding a witness sets the count to 4, and closing sets
  // it to 1. The state turns 7 on closing and 6 when the case is finished.
  const Case_ cases[] = {
      {"gathering, all held", {0, 3, 0}, {held(), held()}, 5, {1, 4, 0}, Outcome::ToTrial, 5},
      {"gathering runs out", {0, 1, 0}, {held(), free_one()}, 5, {1, 4, 0}, Outcome::ToTrial, 5},
      {"gathering, nobody talks", {0, 3, 0}, {held(), free_one()}, 5, {0, 2, 0}, Outcome::None, 5},
      {"gathering, a witness talks", {0, 3, 0}, {held(100), free_one()}, 5, {2, 4, 0}, Outcome::Talked, 5},
      {"talked, counting", {2, 2, 0}, {held()}, 5, {2, 1, 0}, Outcome::None, 5},
      {"talked, done", {2, 1, 0}, {held()}, 5, {1, 4, 0}, Outcome::ToTrial, 5},
      {"awaiting trial", {1, 3, 0}, {held()}, 5, {1, 2, 0}, Outcome::None, 5},
      {"nobody held", {1, 3, 0}, {free_one()}, 5, {3, 1, 3}, Outcome::Closed, 7},
      {"held but gone", {0, 3, 0}, {Accused{1, 0, 1, 1, 1, 0, 0}}, 5, {3, 1, 3}, Outcome::Closed, 7},
      {"dropped", {2, 3, 0}, {held()}, 3, {3, 1, 3}, Outcome::Closed, 7},
      {"closed, counting", {3, 1, 2}, {held()}, 7, {3, 0, 2}, Outcome::None, 7},
      {"closed, run out", {3, 0, 2}, {held()}, 7, {3, 0, 2}, Outcome::Finished, 6},
      {"closed, nobody held", {3, 0, 1}, {free_one()}, 7, {3, 0, 1}, Outcome::Finished, 6},
      {"unknown stage", {5, 2, 0}, {held()}, 5, {5, 2, 0}, Outcome::None, 5},
  };
  for (const auto& k : cases) {
    Court run;
    Case c = k.before;
    TrialCase facts;
    facts.accused = k.accused;
    facts.state = k.state;
    const Step s = progress_case(c, &facts, Options{}, false, run.ctx);
    EXPECT_EQ(c, k.after) << k.name;
    EXPECT_EQ(s.outcome, k.outcome) << k.name;
    EXPECT_EQ(facts.state, k.state_after) << k.name;
    // None of these rows may draw: even the witness is decided by comparing nerve alone.
    EXPECT_EQ(run.rng.state, 42u) << k.name;
  }
  Court run;
  Case c{1, 2, 0};
  // Without facts the case still has to end, so it is closed with verdict 3 just as when nobody is
  // held.
  EXPECT_EQ(progress_case(c, nullptr, Options{}, false, run.ctx).outcome, Outcome::NoFacts);
  EXPECT_EQ(c, (Case{3, 1, 3}));
}

TEST(ProgressCase, TrialVerdictsReleaseOrConvictByGL1) {
  struct Case_ {
    std::uint8_t juror;  // 0: no jurors (verdict 3)
    bool gl1;
    std::uint8_t verdict;
    bool released;
  };
  // Juror hostility 255 against a judge of rank 255: guilty; 0: not guilty.
  for (const auto& k : {Case_{255, false, 2, false}, Case_{1, false, 1, true}, Case_{0, false, 3, false},
                        Case_{0, true, 3, true}}) {
    Court run;
    Judge judge;
    judge.rank = 200;
    judge.bribes[0] = 5;
    // The first judge's bribes add up to 18 and the second's to 5, so the second is picked and his
    // rank of 200 becomes the sentence limit below.
    run.set_judges({Judge{{9, 9}, {}, 1}, judge});
    run.facts = one_juror_case(k.juror);
    if (k.juror == 0) run.facts->jurors.clear();
    Case c{1, 1, 0};
    TrialCase facts;
    facts.accused = {held(), held()};
    facts.accused[1].named = 1;
    facts.state = 5;
    const Step s = progress_case(c, &facts, Options{}, k.gl1, run.ctx);
    EXPECT_EQ(s.outcome, Outcome::Verdict);
    EXPECT_EQ(c, (Case{3, 1, k.verdict}));
    EXPECT_EQ(facts.state, 7);
    if (k.released) {
      EXPECT_TRUE(s.convictions.convicted.empty());
      // The sum is 0 just when both marks are cleared, including the named mark set on the second
      // accused.
      for (const auto& a : facts.accused) EXPECT_EQ(a.held + a.named, 0);
    } else {
      EXPECT_EQ(s.convictions.convicted, (std::vector<std::size_t>{0, 1}));
      EXPECT_EQ(facts.accused[1].named, 1);
    }
    if (k.juror != 0) {
      EXPECT_EQ(run.ctx.picked, std::optional<std::size_t>{1});  // the smaller bribe sum
      EXPECT_TRUE(facts.sentence_flag);
      EXPECT_EQ(facts.sentence_limit, 200);
    }
  }
}

// With one week left the case goes to trial at once, and the trial needs facts from the context.
// Their absence ends the program instead of giving a verdict.
TEST(ProgressCase, TrialWithoutTheEventIsFatal) {
  Court run;
  Case c{1, 1, 0};
  TrialCase facts;
  facts.accused = {held()};
  EXPECT_DEATH(progress_case(c, &facts, Options{}, false, run.ctx), "verdict needs the event");
}

// The witness talks when his nerve is below a limit set by the mode: 128 in mode 1, 8 in mode 2
// with base 1, and the officer's skill of 80 in mode 0. The free accused gets named, not the
// witness.
TEST(SquealCheck, ByMode) {
  struct Case_ {
    std::int32_t mode;
    bool officer;
    std::uint8_t skill;
    std::int32_t base;
    std::uint8_t nerve;
    bool found;
  };
  const Case_ cases[] = {
      {1, false, 0, 0, 127, true},  {1, false, 0, 0, 128, false}, {2, false, 0, 0, 0, false},
      {2, false, 0, 1, 7, true},    {2, false, 0, 1, 8, false},   {0, true, 80, 0, 79, true},
      {0, true, 80, 0, 80, false},  {3, true, 255, 0, 0, false},
  };
  for (const auto& k : cases) {
    std::vector<Accused> a = {free_one(), held(k.nerve)};
    // Changes the list it is given, so a fresh one is built for each row.
    const Squeal s = squeal_check(a, k.mode, k.officer, k.skill, k.base);
    EXPECT_EQ(s.found, k.found) << k.mode << " " << int{k.nerve};
    EXPECT_EQ(s.not_all_held, k.found);
    EXPECT_EQ(a[0].named, k.found ? 1 : 0);
    EXPECT_EQ(a[1].named, 0);
  }
  // The plain rule takes any custody mark, the other only 1.
  std::vector<Accused> marked = {Accused{2, 0, 0, 1, 1, 0, 0}, free_one()};
  EXPECT_TRUE(squeal_check(marked, 2, false, 0, 1).found);
  EXPECT_FALSE(squeal_check(marked, 1, false, 0, 1).found);
}

// The search starts from 9999 and takes a judge just for a smaller sum, so 9999 itself picks
// nobody and the first of two equal sums wins.
TEST(PickJudge, SmallestSumFromNineThousandNineHundredNinetyNine) {
  auto j = [](std::int32_t sum) {
    Judge x;
    x.bribes[7] = sum;
    return x;
  };
  struct Case_ {
    std::vector<Judge> judges;
    std::optional<std::size_t> want;
  };
  const Case_ cases[] = {
      {{}, std::nullopt},
      {{j(9999), j(10000)}, std::nullopt},
      {{j(9998)}, 0},
      {{j(5), j(3), j(3)}, 1},
      {{j(5), j(0), j(-4)}, 1},  // a sum of 0 stops the search
      {{j(-2), j(0)}, 0},
  };
  for (const auto& k : cases) EXPECT_EQ(pick_judge(k.judges), k.want) << k.judges.size();
}

TEST(Verdict, DrawsAndScore) {
  Judge own;
  own.rank = 100;
  own.hostility[1] = 50;
  // Two jurors 10 and 11: average 11 rounded up; score 50 + 100 + 2 * (11 + 3) = 178.
  VerdictCase v = one_juror_case(10);
  v.jurors.push_back(v.jurors[0]);
  v.jurors[1][1] = 11;
  v.weight = 3;
  v.own_judge = own;
  {
    GameRng rng{7}, replay{7};
    // The first draw gives 80 to 119, of which half counts, and the second 0 to 65. With 255 added
    // the bar lies between 295 and 379, so a score of 178 gives verdict 1.
    const auto d = replay.next() % 40 + 80;
    const auto k = replay.next() % 66;
    const auto r = verdict(v, {}, Options{}, rng);
    EXPECT_EQ(rng.state, replay.state);  // two draws without a lawyer
    EXPECT_EQ(r.verdict, d / 2 + k + 255 < 178 ? 2 : 1);
    EXPECT_FALSE(r.from_list);
  }
  // A lawyer of 200 and a roll of 0 make 355: 356 convicts, 355 does not.
  GameRng zero{0};
  // Looks for a seed whose first draw is a multiple of 66, so the roll is 0 and the bar is exactly
  // 200 / 2 + 0 + 255 = 355.
  for (std::uint32_t s = 0;; ++s) {
    GameRng t{s};
    if (t.next() % 66 == 0) {
      zero.state = s;
      break;
    }
  }
  VerdictCase lawyer = one_juror_case(0);
  lawyer.lawyer = true;
  lawyer.lawyer_worth = 200;
  for (const auto& [score, want] : {std::pair{356, 2}, std::pair{355, 1}}) {
    Judge j;
    j.rank = 255;
    // The juror adds nothing here, so rank 255 plus hostility 101 makes 356, and with 100 it makes
    // 355. The score has to be above the bar, not equal to it.
    j.hostility[1] = static_cast<std::uint8_t>(score - 255);
    lawyer.own_judge = j;
    GameRng rng = zero;
    EXPECT_EQ(verdict(lawyer, {}, Options{}, rng).verdict, want) << score;
    GameRng one = zero;
    one.next();
    EXPECT_EQ(rng.state, one.state);  // one draw with a lawyer
  }
}

TEST(Verdict, NoVerdictWithoutDraws) {
  VerdictCase base = one_juror_case(5);
  std::vector<std::pair<const char*, VerdictCase>> cases;
  auto add = [&](const char* name, auto change) {
    VerdictCase v = base;
    change(v);
    cases.emplace_back(name, v);
  };
  add("no accused", [](VerdictCase& v) { v.accused_known = false; });
  // 0x43 still counts as state 3, so the 0x40 bit plays no part.
  add("court state 3", [](VerdictCase& v) { v.state = 0x43; });
  add("no jurors", [](VerdictCase& v) { v.jurors.clear(); });
  add("no judge anywhere", [](VerdictCase&) {});
  for (const auto& [name, v] : cases) {
    GameRng rng{9};
    EXPECT_EQ(verdict(v, {}, Options{}, rng), (VerdictResult{3, false, 0})) << name;
    EXPECT_EQ(rng.state, 9u) << name;
  }
  VerdictCase absent = base;
  // An absent accused gets verdict 1 although there is no judge, so this is settled before a judge
  // is looked for.
  absent.present = false;
  GameRng rng{9};
  EXPECT_EQ(verdict(absent, {}, Options{}, rng).verdict, 1);
  EXPECT_EQ(rng.state, 9u);
}

TEST(Convict, SentencesForCrimesAndBosses) {
  const std::vector<Accused> accused = {
      Accused{1, 1, 0, 1, 2, 0, 10},   // convicted, nerve 10 + 100 < 120: sentenced
      Accused{1, 0, 0, 1, 3, 0, 20},   // convicted, 120 is not below 120
      Accused{1, 0, 0, 0, 15, 0, 0},   // no gang link: free
      Accused{1, 0, 0, 1, 0, 1, 0},    // the boss
  };
  // The range runs past both ends of the listed crimes, so their limits 44 and 58 and the single
  // 37 and 41 are tested with their neighbours.
  for (std::uint8_t crime = 30; crime < 62; ++crime) {
    const bool listed = crime == 37 || crime == 41 || (crime >= 44 && crime <= 58);
    for (const bool judged : {false, true}) {
      TrialCase facts;
      facts.accused = accused;
      facts.crime = crime;
      facts.weight = 77;
      facts.sentence_flag = judged;
      facts.sentence_limit = 120;
      const Convictions c = convict(facts, Options{});
      EXPECT_EQ(c.convicted, (std::vector<std::size_t>{0, 1, 3}));
      EXPECT_EQ(c.bosses, (std::vector<std::size_t>{3}));
      // A sentence packs the slot into the low byte, the crime from bit 8 and the weight from bit
      // 32. For crime 37 and slot 2 the low half is 0x2502. Without a judge's limit there are no
      // sentences, though the same people are convicted.
      const std::vector<std::uint64_t> want =
          listed && judged ? std::vector<std::uint64_t>{2 | std::uint64_t{crime} << 8 | 77ull << 32,
                                                        0 | std::uint64_t{crime} << 8 | 77ull << 32}
                           : std::vector<std::uint64_t>{};
      EXPECT_EQ(c.sentences, want) << int{crime};
      // Conviction ends custody but leaves the named mark. The one without a gang link is passed
      // over and stays held.
      EXPECT_EQ(facts.accused[0].held, 0);
      EXPECT_EQ(facts.accused[2].held, 1);
      EXPECT_EQ(facts.accused[0].named, 1);
    }
  }
}

}  // namespace
