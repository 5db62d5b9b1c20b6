/*
 * Builds cars and trucks while the game runs and adds them to the world. A maker draws a random
 * look or goods kind, starts a fresh record, and lets place_new_vehicle find a stop and fill in
 * position, motion and, for a vehicle bound somewhere, a first leg. The maker then sets the
 * facing, writes the flag words, queues the tile marks in w.vehicle_places and adds the object
 * under its owner. The draws come from w.rng, so reordering the steps changes later random
 * results. escort_car sends a car the owner already has before it makes a new one.
 */
#include "sim/law/police_car/new_car.hpp"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <sstream>

#include "sim/core/rng.hpp"
#include "sim/core/traces.hpp"
#include "sim/economy/goods_delivery.hpp"
#include "sim/law/police_car/go_to_world.hpp"
#include "sim/map/path/doors.hpp"
#include "sim/map/path/grid.hpp"
#include "sim/map/path/lanes.hpp"
#include "sim/vehicles/vehicle/flag_bytes.hpp"
#include "sim/vehicles/vehicle_route/park.hpp"
#include "sim/vehicles/vehicle_start.hpp"
#include "sim/vehicles/vehicle_week.hpp"
#include "sim/world/map.hpp"
#include "sim/world/world.hpp"

namespace sim::law::police_car {

namespace {

namespace fb = vehicles::vehicle::flag_bytes;
namespace rec = formats::save::objects::vehicle;
using world::Pos;
using world::World;
using world::object::Class;

constexpr std::size_t ROW = 11;
constexpr std::uint8_t LAST_MODEL = 6, FBI_MODEL = 0, POLICE_MODEL = 2, TRUCK_ROW = 3;
constexpr std::uint16_t FBI_TRUCK_KIND = 17;
constexpr std::uint8_t CAR_ENTITY = 13;
constexpr std::uint32_t NEW_STOP = 0x80, STOP_MARKS = 0x60, STOP = 0x40;
constexpr std::uint32_t MARK_BOTH = 1u << 2;  // look word: mark the stop with both bits
constexpr std::uint32_t WAITS = 1u << 6;      // state word: a street the first leg cannot start from
constexpr std::uint32_t FLAG_BIT = 1u << 2;   // look word bit always set in `flags` (0x20)
constexpr std::uint8_t DOOR_STEP_MODE = 2;

// Read once, on the first call; later changes to the switch have no effect.
bool trace_cars() {
  static const bool on = core::traces::CARS.on();
  return on;
}

std::uint16_t record_kind(std::uint8_t model) {
  if (model == 0) return 9;
  if (model == 1) return 14;
  return 13;
}

// Needs a table of at least (model + 1) * 11 bytes; model 2 is bytes 22 to 32.
std::span<const std::uint8_t> model_row(const World& w, std::uint8_t model) {
  return std::span<const std::uint8_t>(w.chunk_values.chunk14_head).subspan(std::size_t{model} * ROW, ROW);
}

bool special_street(std::uint8_t k) { return (k >= 4 && k <= 7) || (k >= 12 && k != 54); }

world::TileMark mark(const Pos& at, std::uint32_t clear, std::uint32_t set) {
  return world::TileMark{clear, set, at.x, at.y};
}

bool on_map(const world::map::Map& m, const Pos& p) { return m.tile(p.x, p.y) != nullptr; }

// The FBI building's position; none without the FBI object.
std::optional<Pos> fbi_building(const World& w) {
  if (!w.lists.fbi || *w.lists.fbi >= w.objects.size()) return std::nullopt;
  const auto* fbi = w.obj(*w.lists.fbi).data.get<Class::FbiHead>();
  if (!fbi) return std::nullopt;
  return Pos::from_saved(fbi->pos);
}

// The facing pair from the heading: step 7 of the car maker.
void facing_pair(rec::Vehicle& v, std::uint8_t dirs) {
  // At least 1, so the remainders below never divide by zero. With 8 directions and heading 6 the
  // back heading is (6 + 4) % 8 = 2.
  const std::uint8_t m = std::max<std::uint8_t>(dirs, 1);
  const std::uint8_t h = v.motion[2];
  v.base.heading = static_cast<std::uint8_t>(h % m);
  v.base.back_heading = static_cast<std::uint8_t>((h % m + m / 2) % m);
  v.base.frame = 0;
}

// The returned words back into the record's flag bytes.
void write_words(rec::Vehicle& v, const Placed& p) {
  v.flags = fb::narrow(p.look | FLAG_BIT, fb::B0);
  v.state_bits = fb::narrow(p.state, fb::B1);
}

}  // namespace

std::string new_car_trace(const World& w, std::string_view list, std::uint8_t model, ObjId owner, const Pos& at,
                          bool destination) {
  const auto& o = w.obj(owner);
  std::ostringstream s;
  s << "NEWCAR field=" << list << " model=" << unsigned{model} << " owner=";
  if (o.game_id)
    s << "Some(" << *o.game_id << ")";
  else
    s << "None";
  // counter is the next game id as it stands before the new car is added.
  s << " class=" << world::object::class_name(o.cls) << " at=(" << at.x << "," << at.y
    << ") dest=" << (destination ? "true" : "false") << " counter=" << w.next_game_id << '\n';
  return s.str();
}

StopPlace place_stop(const world::map::Map& map, core::rng::GameRng& rng, std::uint8_t dirs, const Pos& at) {
  std::vector<world::Waypoint> route;
  // The vehicle has no position or tile yet, so the search has only `at` to go by.
  const vehicles::vehicle_route::StopVehicle v{Pos::none(), 0, dirs, nullptr, 0};
  const Pos stop = vehicles::vehicle_route::find_stop(map, rng, route, v, at, true).pos;
  StopPlace s{stop, stop, 0};
  // Off the map or on a street without a lane, the vehicle stands on the stop itself with heading
  // 0.
  if (const auto* t = map.tile(stop.x, stop.y))
    if (const auto lane = vehicles::vehicle_week::lane_of(t->street_kind, dirs)) {
      s.start.sx = lane->sx;
      s.start.sy = lane->sy;
      s.heading = lane->facing;
    }
  return s;
}

// Takes the same steps as the search in go_to_plan, but with an empty route. The two later calls
// adjust the stop in place and each is handed the generator, so their order has to stay.
Pos go_to_stop(const world::map::Map& map, core::rng::GameRng& rng, const Pos& from, std::uint8_t heading,
               std::uint8_t dirs, const Pos& destination) {
  std::vector<world::Waypoint> route;
  const vehicles::vehicle_route::StopVehicle v{from, heading, dirs, map.tile(from.x, from.y), 0};
  Pos stop = vehicles::vehicle_route::find_stop(map, rng, route, v, destination, true).pos;
  sim::map::path::door_step(map, rng, stop, DOOR_STEP_MODE);
  sim::map::path::lane_spot(map, rng, stop);
  return stop;
}

// The generator serves the first stop search, then one draw for the state word, then, with a
// destination, the second search. The caller still has to set the facing in v.base and write out
// the returned words and marks.
Placed place_new_vehicle(World& w, const world::map::Map& map, rec::Vehicle& v, std::uint32_t look,
                         std::span<const std::uint8_t> row, std::size_t doors, const Pos& at,
                         const std::optional<Pos>& destination) {
  Placed out{look, 0, {}};
  const std::uint8_t dirs = row[0];
  const StopPlace s = place_stop(map, w.rng, dirs, at);
  // v.pos holds the stop, while v.base.pos below holds the spot in the lane where the vehicle
  // stands.
  v.pos = s.stop.to_saved();
  v.motion[2] = s.heading;
  if (on_map(map, s.stop)) out.marks.push_back(mark(s.stop, 0, NEW_STOP));
  v.motion[0] = row[4];
  v.course[7] = w.take_vehicle_ids();
  if (const auto type = sim::map::path::block_type(map, s.start.x, s.start.y); type && *type >= 34 && *type <= 37)
    out.look |= 1;
  v.base.pos = s.start.to_saved();
  // One entry per door; door_count can read the number back from the size of list_a.
  v.list_a.assign(doors, 0xFF);
  v.list_b.assign(doors, 0);
  v.motion[1] = 4;
  v.motion[7] = 0;
  v.junction = 0xFFFFFFFF;
  v.bits_158 &= ~7u;
  const std::uint32_t e = w.rng.next();
  // The random bit is worth 128 and is added to a quarter of the old state bits: an odd draw with
  // state_bits 8 gives 128 + 2 = 130.
  out.state = (e % 2) * 128 + v.state_bits / 4;

  const auto m = vehicles::vehicle_week::motion(s.heading, static_cast<std::uint8_t>(row[7] % 32));
  const std::array<std::int32_t, 7> words{m.mx, m.my, m.sx, m.sy, 0, m.minor, 0};
  for (std::size_t i = 0; i < words.size(); ++i) v.course[i] = static_cast<std::uint32_t>(words[i]);
  v.motion[8] = m.b8;

  // Without a destination no leg and no drive plan are made here.
  if (!destination) return out;
  // The vehicle cannot set off from such a street: it waits, and keeps its first stop in v.pos and
  // the mark made for it.
  if (const auto* t = map.tile(s.start.x, s.start.y); t && special_street(t->street_kind)) {
    out.state |= WAITS;
    return out;
  }
  // The 0x80 mark from above is outside this mask and stays.
  if (on_map(map, s.stop)) out.marks.push_back(mark(s.stop, STOP_MARKS, 0));
  const Pos stop = go_to_stop(map, w.rng, s.start, s.heading, dirs, *destination);
  v.pos = stop.to_saved();
  if (on_map(map, stop)) out.marks.push_back(mark(stop, 0, (out.look & MARK_BOTH) != 0 ? STOP_MARKS : STOP));
  // The same goal that go_to_plan gives a vehicle without a path: kind 2 at the vehicle's own
  // position, with both bytes at 1.
  rec::Waypoint leg;
  leg.head.f_0c = 0;
  leg.head.pos = s.start.to_saved();
  leg.head.kind = 2;
  leg.head.dx = leg.head.dy = 0;
  leg.f_08 = std::array<std::uint8_t, 2>{1, 1};
  v.waypoints.push_back(leg);
  v.drive_plan = rec::DrivePlan{0, std::nullopt};
  return out;
}

std::size_t door_count(const World& w, std::uint16_t kind, bool truck) {
  // The asset table wins; without an entry the first vehicle of the same class and sprite supplies
  // the number, and 0 comes back when there is none.
  if (w.assets && w.assets->vehicle_parts && kind < w.assets->vehicle_parts->size())
    return (*w.assets->vehicle_parts)[kind];
  for (ObjId id = 0; id < w.objects.size(); ++id) {
    const auto& d = w.obj(id).data;
    const rec::Vehicle* v = nullptr;
    if (const auto* t = d.get_if<rec::Truck>(); truck && t) v = &t->base;
    if (const auto* c = d.get_if<rec::Car>(); !truck && c) v = &c->base;
    if (v && v->base.sprite == kind) return v->list_a.size();
  }
  return 0;
}

std::optional<ObjId> new_car(World& w, const world::map::Map& map, ObjId owner, std::string_view list, const Pos& at,
                             const std::optional<Pos>& destination, std::uint8_t model) {
  if (trace_cars()) std::cerr << new_car_trace(w, list, model, owner, at, destination.has_value());
  // Leaves before the first draw, so a refused model does not disturb the generator.
  if (model > LAST_MODEL) return std::nullopt;
  const std::uint16_t kind = record_kind(model);
  const std::size_t doors = door_count(w, kind, false);
  // Drawn before the placement uses the generator. There are sixteen looks, times 8: a draw of 21
  // gives 5 * 8 = 40.
  const std::uint32_t d = w.rng.next();
  rec::Car car;
  car.kind = model;
  car.base = vehicles::vehicle_start::new_truck(0, kind);
  car.base.base.kind = CAR_ENTITY;
  const auto row = model_row(w, model);
  const Placed p = place_new_vehicle(w, map, car.base, (d % 16) * 8, row, doors, at, destination);
  // Comes after the placement, which sets the heading that facing_pair reads.
  facing_pair(car.base, row[0]);
  write_words(car.base, p);
  w.vehicle_places.insert(w.vehicle_places.end(), p.marks.begin(), p.marks.end());
  const ObjId id = w.add_object(Class::Car, world::object::ObjData(std::move(car)), world::object::Owner{owner, list});
  w.place_on_map(id);
  return id;
}

std::optional<ObjId> new_police_car(World& w, const world::map::Map& map, ObjId owner, const Pos& at,
                                    const std::optional<Pos>& destination) {
  return new_car(w, map, owner, world::link_names::VEHICLE, at, destination, POLICE_MODEL);
}

std::optional<ObjId> new_station_car(World& w, const world::map::Map& map, ObjId owner, const Pos& at) {
  return new_car(w, map, owner, world::link_names::VEHICLE, at, std::nullopt, POLICE_MODEL);
}

std::optional<ObjId> new_gang_car(World& w, const world::map::Map& map, ObjId owner, const Pos& at,
                                  std::uint8_t model) {
  return new_car(w, map, owner, world::link_names::VEHICLES, at, std::nullopt, model);
}

std::optional<ObjId> new_fbi_car(World& w, const world::map::Map& map, ObjId owner, const Pos& destination) {
  const auto building = fbi_building(w);
  if (!building) return std::nullopt;
  const auto id = new_car(w, map, owner, world::link_names::VEHICLE, *building, destination, FBI_MODEL);
  if (id) w.facing_set.insert(*id);
  return id;
}

std::optional<ObjId> escort_car(World& w, const world::map::Map& map, ObjId owner, const Pos& destination,
                                const Pos& at) {
  for (const ObjId car : w.obj(owner).child_list(world::link_names::VEHICLE)) {
    if (car >= w.objects.size() || !w.obj(car).data.get_if<rec::Car>()) continue;
    // A copy, since go_to_world may change the place it is given.
    Pos to = destination;
    go_to_world(w, map, car, to);
    return car;
  }
  // An FBI car starts at the FBI building, so `at` counts only for the police car.
  if (w.obj(owner).cls == Class::FbiLeader) return new_fbi_car(w, map, owner, destination);
  return new_car(w, map, owner, world::link_names::VEHICLE, at, destination, POLICE_MODEL);
}

std::optional<ObjId> new_fbi_truck(World& w, const world::map::Map& map, ObjId owner) {
  const auto building = fbi_building(w);
  if (!building) return std::nullopt;
  const std::uint32_t d1 = w.rng.next();
  // The value is not used, but the draw moves the generator on and the later draws depend on it.
  w.rng.next();
  rec::Vehicle v = vehicles::vehicle_start::new_truck(static_cast<std::uint8_t>(d1 % 16), FBI_TRUCK_KIND);
  const std::size_t doors = door_count(w, FBI_TRUCK_KIND, true);
  const auto row = model_row(w, TRUCK_ROW);
  const Placed p = place_new_vehicle(w, map, v, fb::widen(v.flags, fb::B0), row, doors, *building, std::nullopt);
  const std::uint8_t m = row[0], h = v.motion[2];
  // One subtraction equals the remainder as long as h is below 2 * m: with 8 directions, heading 9
  // gives 1 and the back heading 5.
  v.base.heading = h >= m ? static_cast<std::uint8_t>(h - m) : h;
  v.base.back_heading = static_cast<std::uint8_t>(v.base.heading + m / 2);
  if (v.base.back_heading >= m) v.base.back_heading = static_cast<std::uint8_t>(v.base.back_heading - m);
  v.base.frame = 0;
  write_words(v, p);
  w.vehicle_places.insert(w.vehicle_places.end(), p.marks.begin(), p.marks.end());
  return w.add_object(Class::Truck, world::object::ObjData(rec::Truck{std::move(v)}),
                      world::object::Owner{owner, world::link_names::VEHICLE});
}

ObjId new_bought_truck(World& w, const world::map::Map& map, ObjId holder, std::string_view list, const Pos& at) {
  const auto drawn = economy::goods_delivery::truck_ctor_draws(w.rng);
  const auto goods = static_cast<std::uint8_t>(drawn.kind & 15);
  rec::Vehicle v = vehicles::vehicle_start::new_truck(goods, FBI_TRUCK_KIND);
  const auto& parts = w.assets ? w.assets->vehicle_parts : std::nullopt;
  // Only the asset table is asked here, with 0 doors when it has no entry.
  const std::size_t doors = parts && parts->size() > FBI_TRUCK_KIND ? (*parts)[FBI_TRUCK_KIND] : 0;
  const auto row = model_row(w, TRUCK_ROW);
  // The look word carries the goods kind from bit 3 up: goods 5 gives 40.
  const Placed p = place_new_vehicle(w, map, v, std::uint32_t{goods} * 8, row, doors, at, std::nullopt);
  facing_pair(v, row[0]);
  write_words(v, p);
  w.vehicle_places.insert(w.vehicle_places.end(), p.marks.begin(), p.marks.end());
  // v is moved away here, so its facing and flag words must be written before.
  const ObjId id = w.add_object(Class::Truck, world::object::ObjData(rec::Truck{std::move(v)}),
                                world::object::Owner{holder, list});
  w.place_on_map(id);
  return id;
}

}  // namespace sim::law::police_car
