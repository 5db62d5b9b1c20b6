#pragma once
// The rule switches of a run that are no fault of the played game: the
// extended edition's rules, the answer to merger offers and the recruit
// terms the configuration sets. The game sets them on each world it makes;
// they are not saved.
#include <cstdint>
#include <optional>

namespace sim::world {

// The street recruiter's three terms, against which a free person's
// abilities are weighed (people::hoods::recruit_accepts).
struct RecruitTerms {
  std::int32_t t0 = 0;  // with the recruiter's intelligence: four times the best ability a hood may have
  std::int32_t t1 = 0;  // with the gang's size: the highest average ability
  std::int32_t t2 = 0;  // with the gang's size: the highest best ability
  bool operator==(const RecruitTerms&) const = default;
};

struct Rules {
  // A saved game's per-gang difficulty records are read back and written.
  bool gang_difficulty = false;
  // A lawyer takes several jobs at once.
  bool lawyer_multi = false;
  // How merger offers are answered: 0 no, 1 yes, 2 ask the player.
  std::uint8_t merger_answer = 2;
  // The recruit terms set by the player; a term not set is taken from the
  // city each week (people::hoods::settle_recruit_terms).
  std::optional<std::int32_t> recruit_t0{}, recruit_t1{}, recruit_t2{};
  bool operator==(const Rules&) const = default;
};

}  // namespace sim::world
