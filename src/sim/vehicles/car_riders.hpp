#pragma once
// People riding in vehicles: one "+0x28" link of the vehicle per rider, its
// second place number the rider's order key.
#include <optional>
#include <string_view>
#include <vector>

#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::vehicles::car_riders {

inline constexpr std::string_view RIDER_LINK = world::link_names::AT_28;

// The riders, by their order keys (equal keys keep the link order).
std::vector<world::object::ObjId> passengers(const world::World& w, world::object::ObjId vehicle);
// False when the person already rides; else a new link keyed by the
// number of "+0x28" links the vehicle has.
bool add_passenger(world::World& w, world::object::ObjId vehicle, world::object::ObjId person);
// Whether the person rode; the remaining links are renumbered 0, 1, ... in
// key order and moved to the end of the link list.
bool remove_passenger(world::World& w, world::object::ObjId vehicle, world::object::ObjId person);
// The rider after the person; none when the person is last or not riding.
std::optional<world::object::ObjId> next_after(const world::World& w, world::object::ObjId vehicle,
                                               world::object::ObjId person);
// True unless the object is a road vehicle whose header tile differs from
// its road position.
bool at_its_stop(const world::World& w, world::object::ObjId object);
// The riders of a getting-out kind, in order.
std::vector<world::object::ObjId> getting_out(const world::World& w, world::object::ObjId vehicle);
// A live person whose entity kind is one that gets out at a stop.
bool gets_out(const world::World& w, world::object::ObjId person);

}  // namespace sim::vehicles::car_riders
