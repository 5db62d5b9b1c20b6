#pragma once
// The world's pending tile marks, drained into the tick's map.
namespace sim::world {
struct World;
}

namespace sim::people {
struct TickState;
}

namespace sim::tick::run {

using people::TickState;

// Empties the world's queue of tile marks into the tick's map; marks off
// the map are dropped.
void apply_tile_marks(world::World& world, TickState& tick);

}  // namespace sim::tick::run
