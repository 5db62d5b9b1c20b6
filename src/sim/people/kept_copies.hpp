#pragma once
// Working copies of people kept per person between their steps: a step
// takes the copy that held the same person last time, which reuses its goal
// storage and shares its grid buffers again, and when nothing wrote the
// record since the copy's store, keeps the copy's goals and head as they are
// and reads only the fields a store does not write back.
#include "sim/people/people_run.hpp"
#include "sim/world/object.hpp"
#include "sim/world/person.hpp"

namespace sim::world {
struct World;
}

namespace sim::people::kept {

// The person's copy for one step, its fields as a fresh load reads them. A
// nested take of a person whose copy is in use gets a copy of its own. Null
// when the object does not load as a person.
world::Person* take(const world::World& world, world::object::ObjId id);
// The store of the run (PeopleRun::store), true when a load now gives the
// copy's goals and head back as they are.
bool store(world::World& world, const PeopleRun& run, world::Person& person);
// Hands the copy back; `loads_back` is store's answer (false when the step
// stored nothing). A copy whose goals and head a load would give back skips
// loading them at its next take while nothing writes the object in between.
void give(const world::World& world, world::object::ObjId id, world::Person& person, bool loads_back);
// Whether the person's copy is taken and not yet handed back.
bool in_use(world::object::ObjId id);

}  // namespace sim::people::kept
