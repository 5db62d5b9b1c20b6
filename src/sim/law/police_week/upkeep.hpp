#pragma once
// The police's weekly upkeep: the force's hostility drift towards the
// chief's, the guard links of dead officers, and the processing step that
// empties the queued orders' steps.
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::law::police_week {

// Puts the chief at his station, then moves each force person's hostility a
// quarter of the way towards the chief's, for the used gang columns; false
// without a police object or without an actor part on it.
bool police_hostility_drift(world::World& w);

// Drops the guard links ("items.+8" of the guard lists) of officers no
// longer alive, then numbers each post's officers again from 0; false
// without a police object.
bool drop_dead_tile_entries(world::World& w);

// Every queued order of the squads and free policemen loses its steps;
// false without a police object.
bool police_week_processing(world::World& w);

}  // namespace sim::law::police_week
