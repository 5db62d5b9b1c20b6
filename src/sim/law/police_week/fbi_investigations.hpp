#pragma once
// The FBI's casework of the week: raids, accountants, leaders for solved
// cases, new investigations, the wanted sweep, the purge and the audits of
// watched gangs' businesses.
#include <cstdint>
#include <optional>

#include "sim/law/crime_events.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}
namespace sim::world::map {
struct Map;
}

namespace sim::law::police_week {

// For a racket (crime type 44 and up) on an illegal business held by a
// gangster: the FBI's suspicion of his gang and his skill bytes 3 and 9.
std::optional<crime_events::RacketFigures> fbi_racket(const world::World& w, world::object::ObjId fbi,
                                                      const world::map::Map& map, std::uint8_t crime_type,
                                                      std::int32_t x, std::int32_t y);

}  // namespace sim::law::police_week
