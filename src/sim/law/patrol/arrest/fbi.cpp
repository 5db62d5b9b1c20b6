#include "sim/law/patrol/arrest/fbi.hpp"

#include "base/fatal.hpp"

namespace sim::law::patrol::arrest {

std::optional<ArrestTeam> arrest_team(core::rng::GameRng& rng, std::uint32_t n) {
  if (n == 0) return std::nullopt;
  ArrestTeam team;
  team.leader = rng.next() % n;
  if (n - 1 == 0) return team;
  std::uint32_t p = rng.next() % (n - 1);
  for (std::uint32_t k = n - 2;; --k) {
    team.picks.push_back(p);
    if (k + 1 < 2) break;
    p = rng.next() % k;
    if (team.picks.size() == TEAM_PICKS) break;
  }
  return team;
}

void fbi_raid_tile(world::Person&, world::World&, std::int32_t, std::int32_t) {
  base::not_built("sim::law::patrol::arrest::fbi_raid_tile");
}

void fbi_arrest_at_tile(world::Person&, world::World&, people::PeopleRun&, std::uint8_t&, std::int32_t, std::int32_t) {
  base::not_built("sim::law::patrol::arrest::fbi_arrest_at_tile");
}

}  // namespace sim::law::patrol::arrest
