/*
 * Takes a departing vehicle's lane reservations off a map by rebuilding its slots and route from
 * its record and undoing them there; the world is const here, so the same release can be replayed
 * on another map.
 */
#include "sim/vehicles/vehicle_leave/leave_on_map.hpp"

#include "sim/world/map.hpp"
#include "sim/vehicles/vehicle_slots_run.hpp"
#include "sim/vehicles/vehicle_route/dest.hpp"
#include "sim/world/world.hpp"

namespace sim::vehicles::vehicle_leave {

using world::object::Class;

void leave_marks(const world::World& world, world::object::ObjId id,
                 const std::optional<world::TurnCodes>& codes, world::map::Map& map) {
  const auto* o = world.objects.get(id);
  if (!o) return;
  const Class c = o->data.cls();
  if (c != Class::Tram && c != Class::Truck && c != Class::Car) return;
  const auto* v = o->data.vehicle();
  if (!v) return;
  const auto set = vehicle_slots_run::load_slots(*v, o->links, map, codes.value_or(world::TurnCodes{}));
  std::vector<world::Waypoint> route;
  vehicle_slots_run::working_route(v->waypoints, route);
  vehicle::slots::slot0_release(set, vehicle_slots_run::entity_pos(v->base), route, map);
  vehicle::slots::count_slots(set, map, false);
  // v->pos is the destination, apart from the v->base position used above; bits 5 to 7 are cleared
  // there and none set.
  vehicle_route::write_flags2c(map, v->pos.x, v->pos.y, 0xE0, 0);
}

void leave_on_map(world::World& world, world::object::ObjId id, const std::optional<world::TurnCodes>& codes,
                  world::map::Map& map) {
  leave_marks(world, id, codes, map);
}

}  // namespace sim::vehicles::vehicle_leave
