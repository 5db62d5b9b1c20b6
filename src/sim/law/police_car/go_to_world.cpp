/*
 * Sends an existing vehicle to a place: the saved record is copied into a PlanRequest, go_to
 * changes that, and the results are written back. Planning runs on the map from go_to_map, so the
 * city map itself stays as it was. The new tile marks are appended to w.vehicle_places, which is
 * also the change list given to go_to_map, and a place that the plan has not used up is kept in
 * w.car_targets.
 */
#include "sim/law/police_car/go_to_world.hpp"

#include "sim/law/police_car/go_to_map.hpp"
#include "sim/law/police_car/go_to.hpp"
#include "sim/vehicles/vehicle/flag_bytes.hpp"
#include "sim/vehicles/vehicle_week.hpp"
#include "sim/world/map.hpp"
#include "sim/world/world.hpp"

namespace sim::law::police_car {

namespace {

namespace fb = vehicles::vehicle::flag_bytes;
namespace rec = formats::save::objects::vehicle;
using world::object::Class;

constexpr std::size_t ROW = 11;
constexpr std::uint8_t TRUCK_ROW = 3, TRAM_ROW = 4, LAST_CAR_MODEL = 6;

// The vehicle's direction count from its model row; none for anything but
// a truck, a car of a known model or a tram.
std::optional<std::uint8_t> direction_count(const world::World& w, const world::object::ObjData& d, Class c) {
  std::uint8_t row = 0;
  if (c == Class::Truck) {
    row = TRUCK_ROW;
  } else if (c == Class::Tram) {
    row = TRAM_ROW;
  } else if (const auto* car = d.get_if<rec::Car>(); c == Class::Car && car) {
    if (car->kind > LAST_CAR_MODEL) return std::nullopt;  // no row to read the facings from
    row = car->kind;
  } else {
    return std::nullopt;
  }
  const auto& rows = w.chunk_values.chunk14_head;
  // The count is the first byte of an 11-byte row: a tram, row 4, reads byte 44, and a table too
  // short for that gives 0.
  const std::size_t at = std::size_t{row} * ROW;
  return at < rows.size() ? rows[at] : std::uint8_t{0};
}

}  // namespace

void go_to_world(world::World& w, const world::map::Map& map, world::object::ObjId id, world::Pos& destination) {
  if (id >= w.objects.size() || w.is_dead(id)) return;
  auto& o = w.obj_mut(id);
  const auto dirs = direction_count(w, o.data, o.cls);
  auto* v = o.data.vehicle();
  if (!dirs || !v) return;
  // Set aside because the legs are rebuilt from r.path; the bytes go back by position, and legs
  // past the old count get 0.
  std::vector<std::uint8_t> kept;
  for (const auto& p : v->waypoints) kept.push_back(p.head.f_0c);

  // route may refer to copy, so copy has to outlive it.
  std::optional<world::map::Map> copy;
  const auto& route = go_to_map(map, w.vehicle_places, world::Pos::from_saved(v->pos), copy);
  PlanRequest r;
  r.path = vehicles::vehicle_week::to_path(v->waypoints);
  if (const auto* t = route.tile(v->base.pos.x, v->base.pos.y)) r.tile = *t;
  r.b0_word = fb::widen(v->flags, fb::B0);
  r.b1_word = fb::widen(v->state_bits, fb::B1);
  r.b158_word = fb::widen(v->bits_158, fb::B158);
  r.has_plan = v->drive_plan.has_value();
  r.plan_kind = v->drive_plan ? v->drive_plan->kind : 0;
  r.pos = world::Pos::from_saved(v->base.pos);
  r.dest = world::Pos::from_saved(v->pos);
  r.dir = v->motion[2];
  r.dirs = *dirs;
  r.mode = v->motion[7];

  const auto marks = go_to(route, w.rng, r, destination);
  if (r.go_to == world::Pos::none())
    w.car_targets.erase(id);
  else
    w.car_targets[id] = r.go_to;

  auto saved = vehicles::vehicle_week::to_saved(r.path);
  for (std::size_t i = 0; i < saved.size(); ++i) saved[i].head.f_0c = i < kept.size() ? kept[i] : 0;
  v->waypoints = std::move(saved);
  v->pos = r.dest.to_saved();
  v->motion[7] = r.mode;
  if (!v->drive_plan && r.has_plan) v->drive_plan = rec::DrivePlan{0, std::nullopt};
  // b0_word is not written back, as the plan only reads it.
  v->bits_158 = fb::narrow(r.b158_word, fb::B158);
  v->state_bits = fb::narrow(r.b1_word, fb::B1);
  // Order counts: the old stop is cleared before the new one is marked, so a stop on the same tile
  // stays marked.
  w.vehicle_places.insert(w.vehicle_places.end(), marks.begin(), marks.end());
}

bool send_car(world::World& w, const world::map::Map& map, world::object::ObjId vehicle, world::Pos& destination) {
  go_to_world(w, map, vehicle, destination);
  return true;
}

}  // namespace sim::law::police_car
