#pragma once
// The tile sync's check of one object, for a caller that writes an object
// whose sync key it knows stays.
#include "sim/world/object.hpp"

namespace sim::world {

struct World;

// Whether the object's listing stands as its last sync left it, so that a
// sync of it would only clear its mark.
bool sync_settled(const World& w, object::ObjId id);

}  // namespace sim::world
