#pragma once
// Squads entering places: the alarm raised around a position.
#include <cstdint>

#include "sim/world/pos.hpp"
#include "sim/world/object.hpp"
#include "sim/people/people_run.hpp"

namespace sim::world {
struct World;
}
namespace sim::people {
struct PeopleRun;
}

namespace sim::orders::squad_enter {

// Raises an alarm of the kind on one tile; `immediately` delivers it at once.
void alarm_tile_mode(world::World& world, people::PeopleRun& run, world::object::ObjId source, std::int16_t x,
                     std::int16_t y, std::uint8_t kind, std::uint8_t mode, bool immediately);

void alarm_area(world::World& world, people::PeopleRun& run, world::object::ObjId person, const world::Pos& pos,
                std::uint8_t a, std::uint8_t b, std::uint8_t c);

}  // namespace sim::orders::squad_enter
