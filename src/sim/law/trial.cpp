/*
 * Moves a court case forward one week at a time and settles it at trial. progress_case chooses the
 * step from the custody marks, the event state and the case's stage: gathering can lead through a
 * squeal or straight to the wait for trial, and the trial runs verdict and then, unless the
 * accused go free, convict. Case keeps the stage and countdown while TrialCase keeps the accused
 * and the event state, and closing a case with facts changes both. A closed case needs further
 * weekly calls before it reports Finished.
 */
#include "sim/law/trial.hpp"

#include <numeric>

#include "base/fatal.hpp"
#include "sim/core/rng.hpp"

namespace sim::law::trial {

namespace {

constexpr std::uint8_t CLOSED = 3;
constexpr std::uint8_t CLOSING = 7;
constexpr std::uint8_t FINISHED = 6;
constexpr std::uint8_t NO_CASE = 3;
constexpr std::uint8_t STAGE_WEEKS = 4;

void close(Case& c) {
  c.stage = CLOSED;
  c.countdown = 1;
  c.verdict = NO_CASE;
}

void enter(Case& c, std::uint8_t stage) {
  c.stage = stage;
  c.countdown = STAGE_WEEKS;
}

// Closing leaves the countdown at 1, so the first closed week uses it up and the next one returns
// Finished.
Outcome closed_week(Case& c, TrialCase& facts) {
  if (c.countdown != 0) {
    --c.countdown;
    facts.state = CLOSING;
    return Outcome::None;
  }
  facts.state = FINISHED;
  return Outcome::Finished;
}

bool sentenced_crime(std::uint8_t crime) { return crime == 37 || crime == 41 || (crime >= 44 && crime <= 58); }

std::int64_t bribe_sum(const Judge& j) { return std::accumulate(j.bribes.begin(), j.bribes.end(), std::int64_t{0}); }

Step trial(Case& c, TrialCase& facts, const Options& options, bool release_on_no_case, Context& context) {
  // The case closes before the verdict is asked, and the verdict's facts take CLOSING as their
  // state: with CLOSED in the low five bits verdict would answer no case at once.
  c.stage = CLOSED;
  c.countdown = 1;
  facts.state = CLOSING;
  std::optional<VerdictCase> v = context.verdict_facts ? context.verdict_facts() : std::nullopt;
  if (!v) base::fatal("verdict needs the event");
  v->state = facts.state;
  const VerdictResult r = verdict(*v, context.judges, options, context.rng);
  if (r.from_list) {
    context.picked = r.judge;
    facts.sentence_flag = true;
    facts.sentence_limit = context.judges[r.judge].rank;
  }
  c.verdict = r.verdict;
  Step step{Outcome::Verdict, {}};
  // A no-case verdict without release_on_no_case goes on to convict, just as a guilty one does.
  if (r.verdict == 1 || (r.verdict == NO_CASE && release_on_no_case)) {
    for (auto& a : facts.accused) a.held = a.named = 0;
    return step;
  }
  step.convictions = convict(facts, options);
  return step;
}

}  // namespace

Step progress_case(Case& c, TrialCase* facts, const Options& options, bool release_on_no_case, Context& context) {
  if (!facts) {
    close(c);
    return {Outcome::NoFacts, {}};
  }
  bool someone = false;
  for (const auto& a : facts->accused)
    if (a.held == 1 && a.gone == 0) {
      someone = true;
      break;
    }
  if (!someone || (facts->state == CLOSED && c.stage != CLOSED)) {
    if (c.stage == CLOSED) return {closed_week(c, *facts), {}};
    close(c);
    facts->state = CLOSING;
    return {Outcome::Closed, {}};
  }
  switch (c.stage) {
    case 0: {
      // Gone accused count here too, so one of them who is not held keeps the case gathering until
      // the countdown ends.
      bool all_held = true;
      for (const auto& a : facts->accused) all_held = all_held && a.held != 0;
      if (all_held) {
        enter(c, 1);
        return {Outcome::ToTrial, {}};
      }
      if (--c.countdown == 0) {
        enter(c, 1);
        return {Outcome::ToTrial, {}};
      }
      // The squeal test comes after the countdown, so a case that reaches trial this week names
      // nobody new.
      const Squeal s =
          squeal_check(facts->accused, facts->mode, facts->officer, facts->officer_skill, options.squeal_base);
      if (s.found && s.not_all_held) {
        enter(c, 2);
        return {Outcome::Talked, {}};
      }
      return {Outcome::None, {}};
    }
    case 2:
      if (--c.countdown == 0) {
        enter(c, 1);
        return {Outcome::ToTrial, {}};
      }
      return {Outcome::None, {}};
    case 1:
      if (--c.countdown != 0) return {Outcome::None, {}};
      return trial(c, *facts, options, release_on_no_case, context);
    case 3:
      return {closed_week(c, *facts), {}};
    default:
      return {Outcome::None, {}};
  }
}

Squeal squeal_check(std::vector<Accused>& accused, std::int32_t mode, bool officer, std::uint8_t officer_skill,
                    std::int32_t squeal_base) {
  Squeal s;
  for (const auto& a : accused) {
    // With a base of 0 and no officer the limit is 16, so a nerve of 100 (12 after the division)
    // talks. An officer of skill 80 replaces the 16 with 10, and the same man keeps silent.
    const std::int32_t nerve = a.nerve / 8;
    const bool talks = mode >= 2 ? a.held != 0 && nerve < squeal_base
                                 : a.held == 1 && nerve < squeal_base + (officer ? officer_skill / 8 : 16);
    if (talks) {
      s.found = true;
      break;
    }
  }
  if (!s.found) return s;
  for (auto& a : accused)
    if (a.held == 0) {
      a.named = 1;
      s.not_all_held = true;
    }
  return s;
}

std::optional<std::size_t> pick_judge(std::span<const Judge> judges) {
  std::int64_t best = 9999;
  std::optional<std::size_t> found;
  for (std::size_t i = 0; i < judges.size(); ++i) {
    const std::int64_t sum = bribe_sum(judges[i]);
    if (sum < best) {
      best = sum;
      found = i;
    }
    if (sum == 0) break;
  }
  return found;
}

VerdictResult verdict(const VerdictCase& c, std::span<const Judge> judges, const Options& options,
                      core::rng::GameRng& rng) {
  VerdictResult r;
  if (!c.present) {
    r.verdict = 1;
    return r;
  }
  if (!c.accused_known || (c.state & 31) == CLOSED || c.jurors.empty()) return r;
  const bool slot_known = c.accused_slot <= 7;
  std::int64_t s = 0;
  for (const auto& j : c.jurors) s += slot_known ? j[c.accused_slot] : 0;
  const auto n = static_cast<std::int64_t>(c.jurors.size());
  // Rounds the jurors' mean up: 10 and 11 give (21 + 1) / 2 = 11. The empty jury has already
  // returned, so n is not 0.
  const std::int64_t avg = (s + n - 1) / n;
  const Judge* judge = c.own_judge ? &*c.own_judge : nullptr;
  if (!judge) {
    const auto i = pick_judge(judges);
    if (!i) return r;
    r.from_list = true;
    r.judge = *i;
    judge = &judges[*i];
  }
  const std::int64_t score = (slot_known ? judge->hostility[c.accused_slot] : 0) + judge->rank + 2 * (avg + c.weight);
  // The draw order matters to the shared generator: a lawyer saves the first draw, and the early
  // returns above take none.
  const std::int64_t d = c.lawyer ? c.lawyer_worth : rng.next() % 40 + 80;
  const std::int64_t k = rng.next() % 66;
  // With both scales at 1, a defence of 100 and a roll of 30 give 50 + 30 + 255 = 335, so a score
  // of 340 is guilty and 335 is not.
  r.verdict = (d / 2 + k + 255) * options.roll_scale < score * options.score_scale ? 2 : 1;
  return r;
}

Convictions convict(TrialCase& facts, const Options& options) {
  Convictions out;
  const bool sentenced = facts.sentence_flag && sentenced_crime(facts.crime);
  for (std::size_t i = 0; i < facts.accused.size(); ++i) {
    auto& a = facts.accused[i];
    if (a.in_gang != 0) {
      a.held = 0;
      out.convicted.push_back(i);
      // With the margin at 100, nerve 40 against a judge's rank of 150 is sentenced (140 < 150),
      // while nerve 50 is not.
      if (sentenced && a.in_gang == 1 && a.nerve + options.sentence_margin < facts.sentence_limit)
        out.sentences.push_back(std::uint64_t{a.slot} | std::uint64_t{facts.crime} << 8 |
                                std::uint64_t{static_cast<std::uint32_t>(facts.weight)} << 32);
    }
    if (a.boss != 0) out.bosses.push_back(i);
  }
  return out;
}

}  // namespace sim::law::trial
