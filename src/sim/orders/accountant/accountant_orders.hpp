#pragma once
// The accountants' order loop, and the test shared by the order loops of
// whether an ending order got far enough to be reported as carried out.
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "formats/save/objects/person_route.hpp"
#include "sim/world/fwd.hpp"
#include "sim/world/object.hpp"

namespace sim::world::map {
struct Tile;
}  // namespace sim::world::map

namespace sim::orders::accountant {

inline constexpr std::string_view NOTE_GO_WITH_CAR = "Accountant_go 0x4BFE00 with a car (drive 0x4BFEE0)";
inline constexpr std::uint8_t AUDIT = 36;

// One tick of an accountant.
void tick(world::Person& p, world::World& w, people::PeopleRun& run);
// Ends the current order (report, filing) and makes the next queued one current.
void next_order(world::Person& p, world::World& w, people::PeopleRun& run);
// The step of go to and lie low (false) and return to base (true).
void go_step(world::Person& p, world::World& w, people::PeopleRun& run, bool returning);
// Sends him to the order's target on foot; nothing at all when he has a car.
void go(world::Person& p, world::World& w, people::PeopleRun& run);
// The step of the audit order.
void audit_step(world::Person& p, world::World& w, people::PeopleRun& run);

struct Given {
  bool queued = false;
  bool duplicate = false;
  bool operator==(const Given&) const = default;
};
// Completes the order in place and queues a copy for the accountant.
Given give_order(world::World& w, world::object::ObjId accountant, formats::save::objects::person::RouteHead& order,
                 bool has_target, world::object::ObjId target);
// Drops his order, queue and finished list with their links.
void clear_orders(world::World& w, world::object::ObjId accountant);

// ---- the parts shared with the lawyers' loop ----

// What tells the two loops apart: the class that files its finished
// orders, the link name of a filed target, whether a live car fails the
// order.
struct Staff {
  world::object::Class files = world::object::Class::Accountant;
  std::string_view filed = world::link_names::ROUTES_FC_AT_1C;
  bool car_fails = true;
};
inline constexpr Staff ACCOUNTANT{};

// Starts his head goal.
void start_head(world::Person& p, world::World& w, people::PeopleRun& run, bool has_order);
// The ride goal at the head of his goals: boarding, riding, leaving.
void ride(world::Person& p, world::World& w, people::PeopleRun& run);
// A staff member without an order: the next order, else home when he is
// away from it.
void idle(world::Person& p, world::World& w, people::PeopleRun& run, const Staff& staff);
void next_order_of(world::Person& p, world::World& w, people::PeopleRun& run, const Staff& staff);
using Go = void (*)(world::Person&, world::World&, people::PeopleRun&);
void go_step_of(world::Person& p, world::World& w, people::PeopleRun& run, bool returning, const Staff& staff, Go go);
// An order of type 0 without a target position: dropped with its target links.
bool drop_without_target(world::Person& p, world::World& w);

// The tile the accountant's map tests look at: the map tile, or the anchor
// tile of a building part whose anchor lies elsewhere; none off the map or
// for an anchor off the map.
const world::map::Tile* examined_tile(const world::map::Map& map, std::int32_t x, std::int32_t y);

// Whether an order of the type with these flags (program order) got far
// enough; `has_target` and `target_type` describe its target.
bool far_enough(std::uint8_t type, std::uint16_t flags, bool has_target, std::uint8_t target_type);
// (has car, car id): the first id of the object's child list "vehicle", when not removed.
std::pair<bool, world::object::ObjId> car_of(const world::World& w, world::object::ObjId id);

}  // namespace sim::orders::accountant
