#pragma once
// Letting out the riders of the vehicles that arrived in this tick.
namespace sim::world {
struct World;
}
namespace sim::people {
struct TickState;
}

namespace sim::vehicles::car_riders {

// Takes the world's arrived vehicles (leaving the list empty) and tells
// each getting-out rider of each, in rider order, that the car arrived
// (message 6 without a sender). A rider who leaves on the message ends the
// walk over that vehicle. With the QZ7 flag on, vehicles short of their stop
// are passed over.
void deliver_out(world::World& world, people::TickState& tick);

}  // namespace sim::vehicles::car_riders
