#pragma once
// Sending a car somewhere: the plan toward a target and the report of a send.
#include <vector>

#include "sim/law/police_car/go_to_plan.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::law::police_car {

// The plan toward the target; a car whose drive plan arrives (state 4)
// drops its first leg instead and gives its stop back as the target.
std::vector<world::TileMark> go_to(const world::map::Map& map, core::rng::GameRng& rng, PlanRequest& request,
                                   world::Pos& target);
// `go_to_world`, reporting success (always).
bool send_car(world::World& world, const world::map::Map& map, world::object::ObjId vehicle, world::Pos& target);

}  // namespace sim::law::police_car
