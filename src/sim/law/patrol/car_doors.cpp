#include "sim/law/patrol/car_doors.hpp"

#include <algorithm>

#include "base/fatal.hpp"
#include "sim/world/world.hpp"

namespace sim::law::patrol::car_doors {

namespace {

// The door bytes of a truck or car, none for anything else.
std::vector<std::uint8_t>* door_bytes(world::World& w, world::object::ObjId vehicle) {
  if (vehicle >= w.objects.size() || w.is_dead(vehicle)) return nullptr;
  const auto cls = w.obj(vehicle).cls;
  if (cls != world::object::Class::Truck && cls != world::object::Class::Car) return nullptr;
  auto* v = w.obj_mut(vehicle).data.vehicle();
  return v ? &v->list_a : nullptr;
}

}  // namespace

std::optional<world::Pos> door_pos(const world::World&, world::object::ObjId, std::uint8_t) {
  base::not_built("sim::law::patrol::car_doors::door_pos");
}
bool door_open(const world::World&, world::object::ObjId, std::uint8_t) {
  base::not_built("sim::law::patrol::car_doors::door_open");
}

void request(world::World& w, world::object::ObjId vehicle, std::uint8_t door) {
  if (auto* bytes = door_bytes(w, vehicle); bytes && door < bytes->size()) (*bytes)[door] = OPEN_ASKED;
}

void close_all(world::World& w, world::object::ObjId vehicle) {
  if (auto* bytes = door_bytes(w, vehicle)) std::fill(bytes->begin(), bytes->end(), SHUT);
}

}  // namespace sim::law::patrol::car_doors
