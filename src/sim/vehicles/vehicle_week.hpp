#pragma once
// The week's turn for road vehicles: every truck and car is seated on its
// street again (lane slots given back and refilled, junction left, place
// snapped onto a lane, fresh part lists, week-start flags), and the pool
// cars of the police and the FBI are driven to a stop, passed and retired.
// The pass works on the week map; the tile flags it changed become pending
// tile marks of the world.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "formats/save/objects/vehicle.hpp"
#include "sim/world/pos.hpp"
#include "sim/world/map.hpp"
#include "sim/map/path/path.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::vehicles::vehicle_week {

using world::object::ObjId;
namespace rec = formats::save::objects::vehicle;

struct WeekCounts {
  std::size_t vehicles = 0;
  std::size_t marks = 0;
  bool operator==(const WeekCounts&) const = default;
};

// A truck's or car's entry of the world's vehicle-kind table (all 0 for a
// car of kind 7 or more).
struct KindEntry {
  std::uint8_t dirs = 0;   // facing steps
  std::uint8_t speed = 0;  // base of `motion` bytes 0, 1 and 8
  std::uint8_t shift = 0;  // facing to angle, low five bits
};
std::optional<KindEntry> kind_entry(const world::World& world, const world::object::ObjData& data);

// The lane of a street kind: the facing and the fine offsets; none for the
// kinds that set no lane.
struct Lane {
  std::uint8_t facing = 0;
  std::int8_t sx = 0;
  std::int8_t sy = 0;
  bool operator==(const Lane&) const = default;
};
std::optional<Lane> lane_of(std::uint8_t street_kind, std::uint8_t dirs);

// The motion vector of a facing: magnitudes (65536 = 1.0), signs, the sign
// along the minor axis and the value of `motion` byte 8.
struct Motion {
  std::int32_t mx = 0, my = 0;
  std::int32_t sx = 0, sy = 0;
  std::int32_t minor = 0;
  std::uint8_t b8 = 0;
  bool operator==(const Motion&) const = default;
};
Motion motion(std::uint8_t facing, std::uint8_t shift);

// The saved waypoints as street-path waypoints and back.
std::vector<world::Waypoint> to_path(std::span<const rec::Waypoint> saved);
std::vector<rec::Waypoint> to_saved(std::span<const world::Waypoint> route);

// Re-seats one truck or car on the week map; other objects stay as they are.
void vehicle_week(world::World& world, world::map::Map& week, ObjId id);
// The go-to-plan step of vehicle_week on the working record and flag words;
// b1 and b158 come back from the plan, b0 does not.
void go_to_plan_week(world::World& world, world::map::Map& week, ObjId id, rec::Vehicle& v, std::uint32_t b0_word,
                     std::uint32_t& b1_word, std::uint32_t& b158_word, std::uint8_t dirs);
// The week map's flag words, and the tile marks of the words changed since.
std::vector<world::map::Flags2c> snapshot(const world::map::Map& week);
std::size_t record_marks(world::World& w, const world::map::Map& week, std::span<const world::map::Flags2c> before);
// Every truck, then every car, on one week map; the changes become tile marks.
WeekCounts free_vehicles_week(world::World& world);

// The record's waypoints after a stop search that found a route: cut to the
// shorter of the two lists, the last one taking the place of the found
// route's last (and, with its pair, that waypoint's second byte).
void take_stop_route(std::vector<rec::Waypoint>& saved, std::span<const world::Waypoint> found);
// Places a truck or car at a stop near `place`, with a new game id.
void place_pool_car(world::World& world, world::map::Map& week, ObjId id, const world::Pos& place);
// Places, passes and retires each car; the number handled.
std::size_t pool_cars_week(world::World& world, std::span<const ObjId> ids, const world::Pos& place);

// Appends a tile mark for every tile whose flags2c differs from the
// snapshot, row by row; the number appended.
std::size_t record_marks(world::World& world, const world::map::Map& week, std::span<const world::map::Flags2c> before);
std::vector<world::map::Flags2c> snapshot(const world::map::Map& week);

}  // namespace sim::vehicles::vehicle_week
