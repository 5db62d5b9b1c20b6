#pragma once
// The tailing steps of a squad gangster.
#include <optional>

#include "sim/world/fwd.hpp"
#include "sim/world/object.hpp"

namespace sim::orders::tail {

// The step of the tail order (type 29).
void step(world::Person& person, world::World& world, people::PeopleRun& run);
// The head goal is a tail (kind 6).
void gangster_tail_tick(world::Person& person, world::World& world, people::PeopleRun& run);
// The tail's messages turned the head goal into a flight.
void gangster_tail_tick_other(world::Person& person, world::World& world, people::PeopleRun& run);
// The live replacement of a tailed target that is gone, if any.
std::optional<world::object::ObjId> refresh_target(const world::World& world, world::object::ObjId target);

}  // namespace sim::orders::tail
