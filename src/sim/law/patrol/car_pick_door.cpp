/*
 * Picks a door by comparing the walker's place with the car's along one axis and searching the
 * doors in rotation. Each pick rewrites the vehicle's next-door byte, so the answer depends on
 * earlier calls as well as on the place.
 */
#include "sim/law/patrol/car_pick_door.hpp"

#include "sim/world/world.hpp"

namespace sim::law::patrol::car_doors {

namespace {

using world::object::Class;

// Half of the vehicle's facings: a car's model row's direction count / 2
// (8 past the seven rows), a truck's 8.
std::uint8_t half_turn(const world::World& w, const world::object::ObjData& d) {
  const auto* car = d.get_if<formats::save::objects::vehicle::Car>();
  if (!car || car->kind > 6) return 8;
  const auto& rows = w.chunk_values.chunk14_head;
  // A row is 11 values long and starts with the direction count, so kind 3 reads index 33. A row
  // past the data counts as 0.
  const std::size_t at = std::size_t{car->kind} * 11;
  return static_cast<std::uint8_t>((at < rows.size() ? rows[at] : 0) / 2);
}

}  // namespace

std::uint8_t pick_door(world::World& w, const DoorTable& table, world::object::ObjId car, const world::Pos& from) {
  if (car >= w.objects.size() || w.is_dead(car)) return 0;
  const auto& o = w.obj(car);
  if ((o.cls != Class::Truck && o.cls != Class::Car) || !o.data.vehicle()) return 0;
  const auto& v = *o.data.vehicle();
  const std::size_t n = v.list_a.size();
  if (n == 0) return 0;
  const std::uint8_t heading = v.motion[2];
  // With a half turn of 8, headings 0 and 8 compare x and all others compare y.
  const bool y_axis = heading != 0 && heading != half_turn(w, o.data);
  const world::Pos at = world::Pos::from_saved(v.base.pos);
  const std::int32_t walker = y_axis ? (std::int32_t{from.y} - at.y) * world::FINE + from.sy
                                     : (std::int32_t{from.x} - at.x) * world::FINE + from.sx;
  const bool low = walker < (y_axis ? at.sy : at.sx);
  const std::uint8_t first = v.f_24;
  std::optional<std::size_t> taken;
  if (table.has_kind(v.base.sprite))
    for (std::size_t k = 0; k < n && !taken; ++k) {
      const std::size_t door = (first + k) % n;
      const DoorEntry e = table.at(v.base.sprite, door, v.base.heading);
      const std::int8_t off = y_axis ? e.y : e.x;
      // A door with offset 0 on this axis is on neither side and is passed over.
      if (low ? off < 0 : off > 0) taken = door;
    }
  auto& next = w.obj_mut(car).data.vehicle()->f_24;
  if (taken) {
    next = static_cast<std::uint8_t>((*taken + 1) % n);
    return static_cast<std::uint8_t>(*taken);
  }
  // Here the byte stays on the returned door: from 3 with four doors, both become 0.
  next = static_cast<std::uint8_t>((std::size_t{first} + 1) % n);
  return next;
}

std::uint8_t pick_door(world::World& w, world::object::ObjId car, const world::Pos& from) {
  return pick_door(w, world_doors(w), car, from);
}

}  // namespace sim::law::patrol::car_doors
