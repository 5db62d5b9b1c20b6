#pragma once
// A kept working copy of a person between its store and its next load: the
// copy's goals and head need no new load while the object stays unwritten.
#include <cstdint>

#include "sim/world/person.hpp"

namespace sim::world {

// Person::store. When a load now gives the person's goals and head back as
// they are (the live goal list took the goals unchanged, in their canonical
// form, or the person has no head and no goals), the object's stamp after
// the store; else 0.
std::uint64_t store_kept(Person& person, world::World& world);

// A load into a person whose goals and head are the object's (the person
// of a store_kept that answered a stamp, while the object's stamp is still
// that one): reads again the fields a store does not write back. False
// (and `into` untouched) for no person class.
bool reload_fields(const world::World& world, object::ObjId id, Person& into);

}  // namespace sim::world
