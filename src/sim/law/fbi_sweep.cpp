/*
 * Sweeps the four lists of people from a randomly chosen one, then tests the runners of the
 * switched-on lists. Both passes draw from one generator, so changing the loop order or skipping a
 * draw changes all later results.
 */
#include "sim/law/fbi_sweep.hpp"

#include "sim/core/rng.hpp"
#include "sim/law/crime_events.hpp"

namespace sim::law::fbi_sweep {

InvestigationTally fbi_investigations_rest(core::rng::GameRng& rng, std::uint8_t threshold,
                                           std::array<std::vector<SweepPerson>, 4>& lists,
                                           const std::array<std::vector<Runner>, 4>& runners,
                                           const std::array<bool, 4>& switches) {
  InvestigationTally t;
  // Two bits give 0 to 3; starting at 3, the lists run 3, 0, 1, 2.
  t.first_list = static_cast<std::uint8_t>(rng.next() & 3);
  for (std::size_t k = 0; k < 4; ++k)
    for (auto& p : lists[(t.first_list + k) % 4]) {
      ++t.people;
      crime_events::SweepEntry e{p.flags[0], p.score};
      if (crime_events::fbi_sweep(e, static_cast<std::uint8_t>(p.rank), rng)) ++t.marked;
      p.flags[0] = static_cast<std::uint8_t>(e.status);
    }
  for (std::size_t k = 0; k < 4; ++k) {
    if (!switches[k]) continue;
    for (const auto& r : runners[k]) {
      // Summed in 32 bits, so three byte levels cannot wrap. Levels 10, 20 and 30 give 123, which
      // needs a threshold of at least 124.
      const std::uint32_t levels = std::uint32_t{r.levels[0]} + r.levels[1] + r.levels[2] + 63;
      if (r.kind != 28 || levels >= threshold) continue;
      ++t.runners_tried;
      const std::uint32_t d = rng.next();
      const std::int64_t sum = std::int64_t{r.successes} + r.failures;
      // Successes in tenths: 7 of 10 gives 7 and passes when the draw's last digit is 4 or more.
      // With no record the share is 0, which never passes.
      const std::int64_t share = std::int64_t{r.successes} * 10 / (sum == 0 ? 1 : sum);
      if (share + d % 10 >= 11) ++t.runners_passed;
    }
  }
  return t;
}

}  // namespace sim::law::fbi_sweep
