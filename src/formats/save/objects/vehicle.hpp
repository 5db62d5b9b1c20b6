#pragma once
// Vehicle records: the common vehicle, its kinds, waypoints and drive plans,
// garages and the tagged road vehicle.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "formats/save/objects/custom.hpp"
#include "formats/save/objects/field_types.hpp"

namespace formats::save::objects::vehicle {

// The fixed head of a waypoint.
struct WaypointHead {
  Pos pos;
  std::uint8_t kind = 0;  // 0 to 2: two more bytes follow the head
  std::uint8_t dx = 0;
  std::uint8_t dy = 0;
  std::uint32_t f_0c = 0;
  TVN_FIELDS(WaypointHead, pos, kind, TVN_AS(f_0a, dx), TVN_AS(f_0b, dy), f_0c)
};

// Invariant: f_08 is present exactly when head.kind is at most 2.
struct Waypoint {
  WaypointHead head;
  std::optional<std::array<std::uint8_t, 2>> f_08;
  TVN_FIELDS(Waypoint, head, f_08)
};

// Invariant: data is present exactly when kind is 2.
struct DrivePlan {
  std::uint8_t kind = 0;
  std::optional<std::pair<Pos, std::array<std::uint8_t, 2>>> data;
  bool operator==(const DrivePlan&) const = default;
};

// One of a vehicle's twelve tile entries; 0xFFFF means no tile.
struct VehicleTile {
  CoordOr x;
  CoordOr y;
  std::array<std::uint8_t, 2> bits{};
  TVN_FIELDS(VehicleTile, x, y, bits)
};

// The common vehicle record. list_a and list_b share one stored count byte:
// invariant, they have the same length, at most 255. The drive plan follows a
// flag byte (0: none).
struct Vehicle {
  Entity base;
  std::array<std::uint8_t, 9> motion{};  // speed 0, 1 and 8; heading 2; turn 3; stop code 7
  std::uint8_t flags = 0;
  std::int16_t script = 0;
  std::int16_t script_step = 0;
  std::int16_t script_action = 0;
  std::uint8_t wait = 0;
  std::uint8_t state_bits = 0;
  // The line walk (steps x and y, signs x and y, fraction, minor sign, steps
  // left), then the game id.
  Fixed<std::uint32_t, 8> course;
  Fixed<VehicleTile, 12> tiles;
  std::uint32_t junction = 0;  // queued at, -1 none
  std::vector<std::uint8_t> list_a;
  std::vector<std::uint8_t> list_b;
  std::uint8_t f_24 = 0;
  Pos pos;
  std::optional<DrivePlan> drive_plan;
  std::uint8_t bits_140 = 0;
  std::uint8_t depth = 0;  // leading tile entries counted on the map
  std::vector<Waypoint> waypoints;
  std::uint8_t bits_158 = 0;
  TVN_FIELDS(Vehicle, base, TVN_AS(f_48, motion), TVN_AS(b_0, flags), TVN_AS(f_58, script), TVN_AS(f_5a, script_step),
             TVN_AS(f_5c, script_action), TVN_AS(f_5e, wait), TVN_AS(b_1, state_bits), TVN_AS(f_64, course), tiles,
             TVN_AS(f_128, junction), list_a, list_b, f_24, pos, drive_plan, bits_140, TVN_AS(f_144, depth), waypoints,
             bits_158)
};

}  // namespace formats::save::objects::vehicle

namespace formats::save::objects {

template <>
struct Codec<vehicle::Waypoint> {
  static Result<void> read(Cur& c, vehicle::Waypoint& w);
  static void write(const vehicle::Waypoint& w, Out& out);
  static void debug(const vehicle::Waypoint& w, std::string& out);
};

template <>
struct Codec<vehicle::DrivePlan> {
  static Result<void> read(Cur& c, vehicle::DrivePlan& p);
  static void write(const vehicle::DrivePlan& p, Out& out);
  static void debug(const vehicle::DrivePlan& p, std::string& out);
};

template <>
struct Codec<vehicle::Vehicle> {
  static Result<void> read(Cur& c, vehicle::Vehicle& v);
  static void write(const vehicle::Vehicle& v, Out& out);
  static void debug(const vehicle::Vehicle& v, std::string& out);
};

}  // namespace formats::save::objects

namespace formats::save::objects::vehicle {

// A car keeps its kind byte in front of the vehicle.
struct Car {
  std::uint8_t kind = 0;
  Vehicle base;
  TVN_FIELDS(Car, kind, base)
};

struct Truck {
  Vehicle base;
  TVN_FIELDS(Truck, base)
};

struct Tram {
  Vehicle base;
  std::uint8_t line = 0;
  TVN_FIELDS(Tram, base, TVN_AS(f_184, line))
};

struct TrainCarriage {
  Vehicle base;
  TVN_FIELDS(TrainCarriage, base)
};

struct Vehicle0B {
  Vehicle base;
  TVN_FIELDS(Vehicle0B, base)
};

// The engine and always four carriages.
struct Train {
  Vehicle base;
  std::uint32_t stop_a = 0;
  std::uint32_t stop_b = 0;
  std::uint32_t station_row = 0;
  std::uint16_t countdown = 0;
  std::uint16_t speed = 0;
  std::uint8_t state = 0;
  std::uint8_t accelerate_timer = 0;
  std::uint8_t brake_timer = 0;
  std::uint32_t direction = 0;
  std::uint32_t stopped_once = 0;
  std::uint8_t carriage_count = 0;
  Fixed<TrainCarriage, 4> carriages;
  TVN_FIELDS(Train, base, TVN_AS(f_164, stop_a), TVN_AS(f_168, stop_b), TVN_AS(f_16c, station_row),
             TVN_AS(f_170, countdown), TVN_AS(f_172, speed), TVN_AS(f_174, state), TVN_AS(f_175, accelerate_timer),
             TVN_AS(f_176, brake_timer), TVN_AS(f_178, direction), TVN_AS(f_17c, stopped_once),
             TVN_AS(f_190, carriage_count), carriages)
};

// The vehicles a person or gang keeps.
struct Garage {
  std::uint8_t f_4 = 0;
  std::vector<Car> cars;
  std::vector<Truck> trucks;
  TVN_FIELDS(Garage, f_4, cars, trucks)
};

// A car or a truck behind a tag byte: 12 truck, 13 car.
struct RoadVehicle {
  static constexpr std::uint8_t TRUCK = 0x0C;
  static constexpr std::uint8_t CAR = 0x0D;
  std::variant<Box<Truck>, Box<Car>> v;

  RoadVehicle() = default;
  RoadVehicle(Truck t) : v(Box<Truck>(std::move(t))) {}
  RoadVehicle(Car c) : v(Box<Car>(std::move(c))) {}
  std::uint8_t tag() const { return v.index() == 0 ? TRUCK : CAR; }
  const Truck* truck() const { return v.index() == 0 ? &*std::get<0>(v) : nullptr; }
  const Car* car() const { return v.index() == 1 ? &*std::get<1>(v) : nullptr; }
  // The common vehicle of either kind.
  Vehicle& vehicle() { return v.index() == 0 ? std::get<0>(v)->base : std::get<1>(v)->base; }
  const Vehicle& vehicle() const { return v.index() == 0 ? std::get<0>(v)->base : std::get<1>(v)->base; }
  TVN_FIELDS(RoadVehicle, v)
};

}  // namespace formats::save::objects::vehicle

namespace formats::save::objects {

template <>
struct Codec<vehicle::RoadVehicle> {
  static Result<void> read(Cur& c, vehicle::RoadVehicle& r);
  static void write(const vehicle::RoadVehicle& r, Out& out);
  static void debug(const vehicle::RoadVehicle& r, std::string& out);
};

}  // namespace formats::save::objects
