/*
 * Takes a vehicle out of the lists, gang deliveries and map that keep it in play, then files its
 * id in the graveyard row. Both functions read that row: an id already in it is not retired again,
 * so a repeated call changes nothing.
 */
#include "sim/vehicles/vehicle_retire.hpp"

#include <algorithm>

#include "sim/vehicles/car_riders.hpp"
#include "sim/world/id_search.hpp"
#include "sim/world/member_lists.hpp"
#include "sim/world/world.hpp"

namespace sim::vehicles::vehicle_retire {

using world::object::Class;
using world::object::ObjId;

namespace {
constexpr std::uint8_t GRAVEYARD = 11, TRAMS = 12, TRUCKS = 13, CARS = 14;

bool in_graveyard(const world::World& w, ObjId id) {
  const auto& row = w.lists.rows[GRAVEYARD];
  // An absent id makes find return the row's size.
  return world::id_search::find(row, id) != row.size();
}
}  // namespace

void retire_vehicle(world::World& w, ObjId v, bool drop_passengers) {
  // The range test comes first, so an id past the object table is never looked up.
  if (v >= w.objects.size() || w.is_dead(v) || in_graveyard(w, v)) return;
  if (drop_passengers)
    std::erase_if(w.obj_mut(v).links, [](const auto& l) { return l.field == car_riders::RIDER_LINK; });
  world::member_lists::detach(w, v);
  w.index.dirty = true;
  for (std::uint8_t row : {TRUCKS, CARS, TRAMS}) w.list_remove(row, v);
  for (auto& slot : w.gang_slots)
    std::erase_if(slot.deliveries, [&](const world::Delivery& d) { return d.vehicle == v; });
  w.unlink_from_map(v);
  w.tile_people.leave(v);
  w.retired_vehicles.push_back(v);
  w.list_add_unique(GRAVEYARD, v);
}

bool is_retired_vehicle(const world::World& w, ObjId id) {
  if (id >= w.objects.size() || w.is_dead(id) || !in_graveyard(w, id)) return false;
  const Class c = w.objects[id].cls;
  // Being in the row does not tell what the object is, so its class decides.
  return c == Class::Tram || c == Class::Truck || c == Class::Car;
}

}  // namespace sim::vehicles::vehicle_retire
