#include "sim/orders/squad_enter.hpp"

#include "base/fatal.hpp"
#include "sim/people/people_run.hpp"

namespace sim::orders::squad_enter {

void alarm_tile_mode(world::World&, people::PeopleRun&, world::object::ObjId, std::int16_t, std::int16_t, std::uint8_t,
                     std::uint8_t, bool) {
  base::not_built("sim::orders::squad_enter::alarm_tile_mode");
}

void alarm_area(world::World&, people::PeopleRun&, world::object::ObjId, const world::Pos&, std::uint8_t,
                std::uint8_t, std::uint8_t) {
  base::not_built("sim::orders::squad_enter::alarm_area");
}

}  // namespace sim::orders::squad_enter
