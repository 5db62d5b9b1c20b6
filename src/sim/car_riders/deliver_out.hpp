#pragma once
// Letting out the riders of the vehicles that arrived in this tick.
namespace sim::world {
struct World;
}
namespace sim::tick::run {
struct TickState;
}

namespace sim::car_riders {

void deliver_out(world::World& world, tick::run::TickState& tick);

}  // namespace sim::car_riders
