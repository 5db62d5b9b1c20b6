#pragma once
// The driving step of a road vehicle and the context the tick hands it.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "sim/core/env_switch.hpp"
#include "sim/vehicles/vehicle/sprite_frames.hpp"
#include "sim/world/maneuvers.hpp"
#include "sim/world/drive_kit.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}
namespace sim::world::map {
struct Map;
}
namespace sim::people {
struct TickState;
}
namespace sim::people {
struct Stubs;
}

namespace sim::vehicles::vehicle_run {

// A drive reads its saved route only as far as its steps need it; this also
// drives each move on the whole route and writes the whole route back beside
// the short form, and stops on a difference.
inline constinit core::EnvCell ROUTE_VERIFY{"QZ_ROUTE_VERIFY", core::EnvRule::SetNotZero};

// What one vehicle is driven with: from the tick state for it, or from the
// people pass over its own copy of the map.
struct DriveCtx {
  const world::Maneuvers* scripts = nullptr;
  std::span<const std::int32_t> tangents;
  world::map::Map* map = nullptr;  // the map the vehicle drives on
  people::Stubs* notes = nullptr;
  std::vector<world::PendingLeave>* leaves = nullptr;
  const vehicle::SpriteFrames* frames = nullptr;
  std::uint8_t speed = 1;      // the tick's speed, raised for a thinned vehicle
  std::uint8_t lod_level = 0;  // the level published for this vehicle
  std::uint8_t far = 0;        // the far-river rule of a thinned vehicle
};

// Drives a car, truck or tram for one tick. Answers the driven object, its
// write counted and marked for the tile sync, or null when it was no road
// vehicle with a record.
world::object::Object* drive_with(world::World& world, DriveCtx& ctx, world::object::ObjId id);

// Drives a vehicle with the context the tick state gives it.
void drive(world::World& world, people::TickState& tick, world::object::ObjId id);

// Warms the records of the vehicles after `index`; changes nothing.
inline void prefetch_vehicles(const world::World&, std::span<const world::object::ObjId>, std::size_t) {}

}  // namespace sim::vehicles::vehicle_run
