#pragma once
// The FBI's casework of the week: raids, accountants, leaders for solved
// cases, new investigations, the wanted sweep, the purge and the audits of
// watched gangs' businesses.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "sim/law/fbi_sweep.hpp"
#include "sim/law/police_week/fbi_actions.hpp"

#include "sim/law/crime_events.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}
namespace sim::world::map {
struct Map;
}

namespace sim::law::police_week {

using TileXY = std::pair<std::int16_t, std::int16_t>;

struct AccountantChecks {
  std::vector<std::pair<world::object::ObjId, TileXY>> skimming;   // crime type 59
  std::vector<std::pair<world::object::ObjId, TileXY>> laundering;  // crime type 60
  std::uint32_t examined = 0, suspicious = 0;
  bool operator==(const AccountantChecks&) const = default;
};

struct InvestigationsReport {
  std::uint32_t raids = 0, accountants = 0, assignments = 0, investigations = 0;
  std::vector<ArrestTeam> teams;
  fbi_sweep::InvestigationTally sweep;
  PurgeResult purge;
  AccountantChecks checks;
  bool operator==(const InvestigationsReport&) const = default;
};

// Raids, accountants, leaders for solved cases, arrest teams and new
// investigations, the wanted sweep, the purge and the business audits;
// none without the street data or an FBI object.
std::optional<InvestigationsReport> fbi_investigations(world::World& w);
// The businesses of the active gangs held by gangsters of too little cover
// are audited (one draw each); suspicious ones become cases of skimming (59)
// or laundering (60), each with an arrest team.
AccountantChecks accountant_checks(world::World& w, world::object::ObjId fbi, std::uint8_t skill,
                                   const world::map::Map& map);

// For a racket (crime type 44 and up) on an illegal business held by a
// gangster: the FBI's suspicion of his gang and his skill bytes 3 and 9.
std::optional<crime_events::RacketFigures> fbi_racket(const world::World& w, world::object::ObjId fbi,
                                                      const world::map::Map& map, std::uint8_t crime_type,
                                                      std::int32_t x, std::int32_t y);

}  // namespace sim::law::police_week
