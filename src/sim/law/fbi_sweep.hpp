#pragma once
// The FBI's investigation sweep of a city's gang people, shared by a new
// city's first week and the police week.
#include <array>
#include <cstdint>
#include <vector>

namespace sim::core::rng {
struct GameRng;
}

namespace sim::law::fbi_sweep {

struct SweepPerson {
  std::uint32_t rank = 0;  // low five bits: 11 and up are passed over
  std::array<std::uint8_t, 4> flags{};
  std::int16_t score = 0;
  bool operator==(const SweepPerson&) const = default;
};

struct Runner {
  std::int32_t successes = 0;
  std::int32_t failures = 0;
  std::uint8_t kind = 0;
  std::array<std::uint8_t, 3> levels{};
};

struct InvestigationTally {
  std::uint32_t people = 0, marked = 0, runners_tried = 0, runners_passed = 0;
  std::uint8_t first_list = 0;
  bool operator==(const InvestigationTally&) const = default;
};

// One draw picks the first list; one draw per person not passed over and
// per runner tried.
InvestigationTally fbi_investigations_rest(core::rng::GameRng& rng, std::uint8_t threshold,
                                           std::array<std::vector<SweepPerson>, 4>& lists,
                                           const std::array<std::vector<Runner>, 4>& runners,
                                           const std::array<bool, 4>& switches);

}  // namespace sim::law::fbi_sweep
