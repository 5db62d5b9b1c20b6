#pragma once
// The week's new start of every junction's flock of birds.
#include "sim/week/report.hpp"

namespace sim::world {
struct World;
}

namespace sim::week {

// Places every junction of the junction list anew (eight draws each, also
// for an object of another class, which is left alone), puts it back on
// the map with its birds, and counts the junctions placed.
void junction_week(world::World& w, Figures& figures);

}  // namespace sim::week
