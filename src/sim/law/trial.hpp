#pragma once
// The rules of one court case: the weekly step of its stages, the squeal
// test, the choice of a judge, the verdict roll and the convictions.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace sim::core::rng {
struct GameRng;
}

namespace sim::law::trial {

// One court case as its week works on it.
struct Case {
  std::uint8_t stage = 0;  // 0 gathering, 2 a witness talked, 1 awaiting trial, 3 closed
  std::uint8_t countdown = 0;
  std::uint8_t verdict = 0;  // 1 not guilty, 2 guilty, 3 no case
  bool operator==(const Case&) const = default;
};

// One accused person.
struct Accused {
  std::uint8_t held = 0;     // custody mark: bit 7 of the status word
  std::uint8_t named = 0;    // charge mark: bit 6 of the status word
  std::uint8_t gone = 0;     // life state 2
  std::uint8_t in_gang = 0;  // his gang link targets an object
  std::uint8_t slot = 15;
  std::uint8_t boss = 0;   // he is the gang object itself
  std::uint8_t nerve = 0;  // loyalty
  bool operator==(const Accused&) const = default;
};

// What the court knows of a case whose crime event exists.
struct TrialCase {
  std::vector<Accused> accused;
  std::int32_t mode = 0;    // 2 or more: the plain squeal rule
  std::int32_t weight = 0;  // evidence
  bool officer = false;
  std::uint8_t officer_skill = 0;
  bool sentence_flag = false;  // the case has a judge
  std::uint8_t sentence_limit = 0;  // its rank
  std::uint8_t state = 0;  // the event's state byte
  std::uint8_t crime = 0;
  bool operator==(const TrialCase&) const = default;
};

struct Judge {
  std::array<std::int32_t, 8> bribes{};  // case counters per gang slot
  std::array<std::uint8_t, 8> hostility{};
  std::uint8_t rank = 0;
  bool operator==(const Judge&) const = default;
};

struct VerdictCase {
  bool present = true;  // the first flag byte
  std::uint8_t state = 7;  // the court state when the verdict is asked
  std::optional<Judge> own_judge;
  std::vector<std::array<std::uint8_t, 8>> jurors;  // their hostility rows
  std::int32_t weight = 0;
  bool accused_known = false;
  std::uint8_t accused_slot = 15;
  bool lawyer = false;
  std::int32_t lawyer_worth = 0;
};

struct Options {
  std::int32_t squeal_base = 0;
  std::int32_t sentence_margin = 100;
  std::int32_t score_scale = 1;
  std::int32_t roll_scale = 1;
};

struct Convictions {
  std::vector<std::size_t> convicted;
  std::vector<std::uint64_t> sentences;  // slot | crime << 8 | weight << 32
  std::vector<std::size_t> bosses;
  bool operator==(const Convictions&) const = default;
};

enum class Outcome : std::uint8_t {
  None = 0,
  NoFacts = 1,
  Closed = 2,
  ToTrial = 3,
  Talked = 4,
  Verdict = 5,
  Finished = 6,
};

struct Step {
  Outcome outcome = Outcome::None;
  Convictions convictions;  // with Verdict
};

struct VerdictResult {
  std::uint8_t verdict = 3;
  bool from_list = false;
  std::size_t judge = 0;
  bool operator==(const VerdictResult&) const = default;
};

// What the trial reads beyond the case: the verdict's facts from the crime
// event (none when the event is gone), the week's judges and the generator;
// it receives the judge the verdict picked from the list.
struct Context {
  std::function<std::optional<VerdictCase>()> verdict_facts;
  std::span<const Judge> judges;
  core::rng::GameRng& rng;
  std::optional<std::size_t> picked;
};

Step progress_case(Case& c, TrialCase* facts, const Options& options, bool release_on_no_case, Context& context);

struct Squeal {
  bool found = false;
  bool not_all_held = false;
  bool operator==(const Squeal&) const = default;
};
Squeal squeal_check(std::vector<Accused>& accused, std::int32_t mode, bool officer, std::uint8_t officer_skill,
                    std::int32_t squeal_base);

// The judge with the smallest sum of case counters below 9999 (the first of
// equals); a sum of 0 ends the search.
std::optional<std::size_t> pick_judge(std::span<const Judge> judges);

// One or two draws: the defence without a lawyer, then the roll.
VerdictResult verdict(const VerdictCase& c, std::span<const Judge> judges, const Options& options,
                      core::rng::GameRng& rng);

Convictions convict(TrialCase& facts, const Options& options);

}  // namespace sim::law::trial
