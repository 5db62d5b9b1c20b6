#pragma once
// The vehicle phases of the tick: every vehicle is stepped through
// vehicle_tick, which drives trucks, cars and trams by kind.
#include <functional>
#include <vector>

#include "sim/vehicles/vehicle_run/drive.hpp"
#include "sim/world/object.hpp"
#include "sim/people/people_run.hpp"

namespace sim::world {
struct World;
}
namespace sim::people {
struct PeopleRun;
}

namespace sim::people {
struct TickState;
}

namespace sim::vehicles::vehicle_tick {

using people::TickState;
using world::object::ObjId;

// The driving context of one vehicle from the tick state.
vehicles::vehicle_run::DriveCtx drive_ctx(TickState& tick);

void vehicle_tick(world::World& world, TickState& tick, ObjId id);
// The facing frames of a truck or car from its base frame and step.
void road_vehicle_facing(world::World& world, ObjId id);
// Drives a truck or car; yes for it and for a dead slot, no for others.
bool road_vehicle_tick(world::World& world, vehicles::vehicle_run::DriveCtx& ctx, ObjId id);
// The police and FBI cars' step.
void police_fbi_vehicles(world::World& world, TickState& tick);
void police_fbi_vehicles(world::World& world, TickState& tick,
                         const std::function<std::vector<ObjId>(world::World&)>& cars);
// The squads' step without level of detail.
void police_fbi_slow(world::World& world, people::PeopleRun& run);

}  // namespace sim::vehicles::vehicle_tick
