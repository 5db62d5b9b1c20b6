#pragma once
// The FBI's arrest teams and raids.
#include <cstdint>
#include <optional>
#include <vector>

#include "sim/core/rng.hpp"
#include "sim/people/people_run.hpp"
#include "sim/world/person.hpp"

namespace sim::world {
struct World;
}

namespace sim::law::patrol::arrest {

// A team: the leader's index into the candidates and up to seven picks,
// each an index into the candidates still left.
struct ArrestTeam {
  std::uint32_t leader = 0;
  std::vector<std::uint32_t> picks;
  bool operator==(const ArrestTeam&) const = default;
};
inline constexpr std::size_t TEAM_PICKS = 7;
// The team drawn from n candidates; none (and no draw) without candidates.
std::optional<ArrestTeam> arrest_team(core::rng::GameRng& rng, std::uint32_t candidates);

// The FBI leader raids the building tile: marks its business and writes
// the raid report.
void fbi_raid_tile(world::Person& leader, world::World& world, std::int32_t x, std::int32_t y);
// The FBI leader arrests the gang people of the tile.
void fbi_arrest_at_tile(world::Person& leader, world::World& world, people::PeopleRun& run, std::uint8_t& scratch,
                        std::int32_t x, std::int32_t y);

}  // namespace sim::law::patrol::arrest
