#pragma once
// Vehicles taken out of play: off the map, out of their owner's list, the
// vehicle lists and the gangs' deliveries, queued to give up their lane
// slots and filed in the world's graveyard row.
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::vehicles::vehicle_retire {

// Nothing for a dead slot or a vehicle already retired. With
// `drop_passengers` its "+0x28" links go (the riders are not told).
void retire_vehicle(world::World& world, world::object::ObjId vehicle, bool drop_passengers);

// A live tram, truck or car in the graveyard row.
bool is_retired_vehicle(const world::World& world, world::object::ObjId id);

}  // namespace sim::vehicles::vehicle_retire
