#pragma once
// A kept working copy of a person between its store and its next load: the
// copy's goals and head need no new load while the object stays unwritten.
#include <cstdint>

#include "sim/world/person.hpp"

namespace sim::world {

// Whether this thread's last store of a person was of the object and took
// its goals unchanged into the live goal list (they were in their canonical
// form), with nothing written to the object since: a load would give that
// person's goals and head back as they are.
bool stored_as_loaded(const world::World& world, object::ObjId id);

// A load into a person whose goals and head are the object's (the person
// of a store that `stored_as_loaded` answered for, at the stamp it had
// then): reads every other field again. False (and `into` untouched) for no
// person class.
bool reload_fields(const world::World& world, object::ObjId id, Person& into);

}  // namespace sim::world
