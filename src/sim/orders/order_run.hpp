#pragma once
// Start of a lieutenant's week: his plans turned into squads with queued
// orders, his slots scheduled, his people armed and his cars handed out.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/save/objects/person_route.hpp"
#include "formats/save/objects/person_staff.hpp"
#include "sim/world/fwd.hpp"
#include "sim/world/object.hpp"
#include "sim/world/pos.hpp"

namespace sim::world::object_store {
class ObjectStore;
}

namespace sim::orders::order_run {

using world::object::ObjId;
using formats::save::objects::person::RouteHead;

// What starting a lieutenant's week started.
struct Started {
  std::vector<std::int32_t> plan_ids;  // ids of the plans queued, in order
  std::vector<ObjId> members;          // the people moved into squads
  std::uint8_t done = 0;               // the start ran to its end
  std::uint8_t leader_failed = 0;      // a whole-week leader pick found nobody
  bool operator==(const Started&) const = default;
};

// Starts the lieutenant's week; `serial` is the world's order serial,
// carried through.
Started start_week_with(world::World& world, ObjId lieutenant, std::uint16_t& serial);
// The same with the world's own order serial.
Started start_week(world::World& world, ObjId lieutenant);
// Every lieutenant of the gang's "t1f_a", in list order.
std::vector<Started> start_gang(world::World& world, ObjId gang);
// Every computer gang; the number of plans started.
std::size_t start_ai_gangs(world::World& world);

// Forms a squad of the picked people; the squad object, none when none
// was formed. Entries of `members` follow the objects that replace them.
std::optional<ObjId> form_squad_cars(world::World& world, ObjId lieutenant, std::vector<ObjId>& members,
                                     const std::optional<std::vector<std::optional<ObjId>>>& cars,
                                     std::uint16_t& serial);
std::optional<ObjId> form_squad(world::World& world, ObjId lieutenant, std::vector<ObjId>& members);

// The return-to-base order every squad gets after its plans; takes one serial.
RouteHead return_order(const world::World& world, ObjId lieutenant, std::uint16_t& serial);

struct Pick {
  bool found = false;
  ObjId picked = 0;
  std::int32_t best = -1;
  bool operator==(const Pick&) const = default;
};
// The best candidate for a job of the pick profile; draws once.
Pick pick_hood(world::World& world, ObjId lieutenant, std::uint8_t profile, std::span<const ObjId> candidates);
// The pick profile of an order kind.
std::uint8_t pick_profile(const world::World& world, std::uint32_t kind);

// Weapons for a human gang's lieutenant's people: (person, weapon code).
std::vector<std::pair<ObjId, std::uint8_t>> arm_lieutenant(world::World& world, std::uint32_t slot, ObjId lieutenant);
// The lieutenant's cars to his slots, himself and his squads; the count.
std::size_t hand_out_cars(world::World& world, ObjId lieutenant);
// The lieutenant's cars placed near the position; the count.
std::size_t place_vehicles(world::World& world, ObjId lieutenant, const world::Pos& pos);

// A packed headquarters position: x | y << 16; -1 for none.
using HqPos = std::int32_t;
// Adapts the head to its kind before it runs on a city of w by h blocks;
// whether the kind runs at all.
bool take_plan_order_in(std::int32_t w, std::int32_t h, RouteHead& head, std::int16_t c, HqPos first, HqPos second);
bool take_plan_order(RouteHead& head, std::int16_t c, HqPos first, HqPos second);
// Queues the head on the squad; whether it was queued.
bool queue_order(world::World& world, ObjId gang, ObjId squad, RouteHead head, bool link, std::optional<ObjId> target,
                 std::uint16_t& serial);
// Queues the lieutenant's plan on the squad.
void start_plan(world::World& world, ObjId gang, ObjId lieutenant, ObjId squad, std::size_t plan, Started& started,
                std::uint16_t& serial, bool take);
// All the lieutenant's plans on one squad led by himself.
Started start_plans(world::World& world, ObjId lieutenant);

// The lieutenant's record; "not a lieutenant" for any other object.
const formats::save::objects::person::Type1F& t1f_of(const world::object_store::ObjectStore& objects, ObjId id);
// Replaces the object's link of that name at (0, 0, 0); none removes it.
void set_link(world::World& world, ObjId id, std::string_view name, std::optional<ObjId> target);
// Replaces the link of that name at `at`.
void put_link(world::World& world, ObjId id, std::string_view name, std::array<std::uint32_t, 3> at,
              std::optional<ObjId> target);
// Sets the car of the lieutenant's slot; none removes it.
void set_slot_car(world::World& world, ObjId lieutenant, std::size_t slot, std::optional<ObjId> car);
// The car of the lieutenant's slot.
std::optional<ObjId> slot_car(const world::World& world, ObjId lieutenant, std::size_t slot);

// The in-week reschedule of a lieutenant's orders.
void reschedule(world::World& world, ObjId lieutenant, std::uint16_t& serial, Started& started);

// Cleans the lieutenant's order schedule: finished or failed plans and slots.
void schedule_cleanup(world::World& world, ObjId lieutenant);

}  // namespace sim::orders::order_run
