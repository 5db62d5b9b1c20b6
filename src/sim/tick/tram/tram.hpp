#pragma once
// The stop queues of the trams around their drive.
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}
namespace sim::tick::run {
struct TickState;
}

namespace sim::tick::tram {

// Whether the tram may be driven this tick.
bool pre(world::World& world, world::object::ObjId id, run::TickState& tick);
// Anim kind, reversing and re-queueing after the drive.
void post(world::World& world, world::object::ObjId id, run::TickState& tick);

}  // namespace sim::tick::tram
