#include "sim/tick/squad_enter.hpp"

#include "base/fatal.hpp"

namespace sim::tick::squad_enter {

void alarm_area(world::World&, people::PeopleRun&, world::object::ObjId, const behaviour::Pos&, std::uint8_t,
                std::uint8_t, std::uint8_t) {
  base::not_built("sim::tick::squad_enter::alarm_area");
}

}  // namespace sim::tick::squad_enter
