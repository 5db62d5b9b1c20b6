/*
 * Reads and changes door state on live trucks and cars. The calls resolve the object id to vehicle
 * data first, and the queries then look up the door's entry by sprite, door and heading. The forms
 * without a table argument use one shared empty table. The setters write step bytes and leave the
 * frame bytes as they are.
 */
#include "sim/law/patrol/car_doors.hpp"

#include <algorithm>

#include "sim/world/world.hpp"

namespace sim::law::patrol::car_doors {

namespace {

using formats::save::objects::vehicle::Vehicle;

bool road_vehicle(const world::World& w, world::object::ObjId id) {
  // The range test must come first, as the later tests look the object up by this id.
  if (id >= w.objects.size() || w.is_dead(id)) return false;
  const auto cls = w.obj(id).cls;
  return (cls == world::object::Class::Truck || cls == world::object::Class::Car) && w.obj(id).data.vehicle();
}

const Vehicle* vehicle_of(const world::World& w, world::object::ObjId id) {
  return road_vehicle(w, id) ? w.obj(id).data.vehicle() : nullptr;
}

Vehicle* vehicle_mut(world::World& w, world::object::ObjId id) {
  return road_vehicle(w, id) ? w.obj_mut(id).data.vehicle() : nullptr;
}

// The step byte of an existing door.
std::uint8_t* step_byte(world::World& w, world::object::ObjId id, std::uint8_t door) {
  // The const lookup comes first, so the mutable object is fetched only when the door exists in
  // both lists.
  const Vehicle* v = vehicle_of(w, id);
  if (!v || door >= v->list_a.size() || door >= v->list_b.size()) return nullptr;
  return &vehicle_mut(w, id)->list_b[door];
}

DoorEntry entry_of(const DoorTable& table, const Vehicle& v, std::uint8_t door) {
  return table.at(v.base.sprite, door, v.base.heading);
}

}  // namespace

DoorEntry DoorTable::at(std::uint16_t kind, std::size_t door, std::size_t facing) const {
  const auto it = kinds.find(kind);
  if (it == kinds.end() || door >= it->second.size() || facing >= it->second[door].size()) return {};
  return it->second[door][facing];
}

const DoorTable& world_doors(const world::World&) {
  static const DoorTable empty;
  return empty;
}

std::optional<world::Pos> door_pos(const world::World& w, const DoorTable& table, world::object::ObjId vehicle,
                                   std::uint8_t door) {
  const Vehicle* v = vehicle_of(w, vehicle);
  if (!v) return std::nullopt;
  world::Pos p = world::Pos::from_saved(v->base.pos);
  if (door >= v->list_a.size()) return p;
  const DoorEntry e = entry_of(table, *v, door);
  // Added as bytes; a sum above 95 carries, read as a signed byte.
  const auto byte_sum = [](std::int8_t offset, std::int8_t add) {
    // The sum wraps to eight bits before the carry: 90 + 50 = 140 is passed on as -116.
    return static_cast<std::int8_t>(static_cast<std::uint8_t>(offset + add));
  };
  world::Pos::carry(p.x, byte_sum(p.sx, e.x), p.sx);
  world::Pos::carry(p.y, byte_sum(p.sy, e.y), p.sy);
  return p;
}

std::optional<world::Pos> door_pos(const world::World& w, world::object::ObjId vehicle, std::uint8_t door) {
  return door_pos(w, world_doors(w), vehicle, door);
}

bool door_open(const world::World& w, const DoorTable& table, world::object::ObjId vehicle, std::uint8_t door) {
  const Vehicle* v = vehicle_of(w, vehicle);
  if (!v || door >= v->list_a.size()) return true;
  const DoorEntry e = entry_of(table, *v, door);
  // The frame byte is read as signed, so 255 counts as -1 and an entry with frame 0 gives 0 + 1 =
  // 1, open. With an open frame of 4, the door is open at frame byte 3.
  return std::int32_t{e.frame} - static_cast<std::int8_t>(v->list_a[door]) == 1;
}

bool door_open(const world::World& w, world::object::ObjId vehicle, std::uint8_t door) {
  return door_open(w, world_doors(w), vehicle, door);
}

void request(world::World& w, world::object::ObjId vehicle, std::uint8_t door) {
  if (auto* b = step_byte(w, vehicle, door)) *b = OPEN_ASKED;
}

void close(world::World& w, world::object::ObjId vehicle, std::uint8_t door) {
  if (auto* b = step_byte(w, vehicle, door)) *b = SHUT;
}

void close_all(world::World& w, world::object::ObjId vehicle) {
  // Without this test the dereference below would meet null for anything but a live truck or car.
  if (!vehicle_of(w, vehicle)) return;
  auto& bytes = vehicle_mut(w, vehicle)->list_b;
  std::fill(bytes.begin(), bytes.end(), SHUT);
}

}  // namespace sim::law::patrol::car_doors
