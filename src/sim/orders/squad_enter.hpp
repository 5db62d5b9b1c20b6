#pragma once
// Squads entering places: the alarm raised around a position.
#include <cstdint>

#include "sim/behaviour/pos.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}
namespace sim::tick::people {
struct PeopleRun;
}

namespace sim::tick::squad_enter {

void alarm_area(world::World& world, people::PeopleRun& run, world::object::ObjId person, const behaviour::Pos& pos,
                std::uint8_t a, std::uint8_t b, std::uint8_t c);

}  // namespace sim::tick::squad_enter
