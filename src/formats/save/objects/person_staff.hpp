#pragma once
// Staff records of a gang: accountant, lawyer, gangster and lieutenant, with
// the lieutenant's slots and plans.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/bytes.hpp"
#include "formats/save/objects/field_types.hpp"
#include "formats/save/objects/person_people.hpp"
#include "formats/save/objects/person_route.hpp"
#include "formats/save/objects/vehicle.hpp"

namespace formats::save::objects::person {

// The accountant (kind 0x1A).
struct Type1A {
  HoodBase base;
  // Sixteen little-endian u32 weekly values held as a ring.
  std::array<std::uint8_t, 64> tax_cut_history{};
  std::uint8_t tax_cut_index = 0;  // the slot's value lies at byte (4 * index) mod 64
  std::uint32_t week_time = 0;
  std::uint8_t keeps_cut = 0;  // evade-tax switch: non-zero is on
  std::vector<Route> routes;
  std::optional<vehicle::RoadVehicle> vehicle;
  TVN_FIELDS(Type1A, base, tax_cut_history, tax_cut_index, TVN_AS(f_10c, week_time), keeps_cut, routes, vehicle)

  // The ring value of the current slot, or of `back` slots before it.
  std::uint32_t tax_cut(std::size_t back = 0) const {
    std::size_t at = (4 * (static_cast<std::size_t>(tax_cut_index) + 16 - back % 16)) % 64;
    return base::le32(tax_cut_history, at);
  }
};

// One lawyer job.
struct Type1BItem {
  std::uint32_t job_number = 0;
  RouteHead head;
  TVN_FIELDS(Type1BItem, TVN_AS(f_50, job_number), head)
};

// One bribe: the weekly payment and whether last week's went unpaid or half paid.
struct Type1BPair {
  std::uint32_t payment = 0;
  std::uint32_t underpaid = 0;
  TVN_FIELDS(Type1BPair, TVN_AS(f_0, payment), TVN_AS(f_8, underpaid))
};

// The lawyer (kind 0x1B).
struct Type1B {
  HoodBase base;
  std::uint32_t week_time = 0;
  std::uint32_t job_serial = 0;
  std::vector<Type1BItem> items;
  std::vector<Type1BPair> pairs;
  std::vector<Route> routes;
  std::optional<vehicle::RoadVehicle> vehicle;
  TVN_FIELDS(Type1B, base, TVN_AS(f_120, week_time), TVN_AS(f_124, job_serial), items, pairs, routes, vehicle)
};

// The gangster (kind 0x1C); the garage stands before the person.
struct Type1C {
  vehicle::Garage garage;
  Hood base;
  std::uint32_t takings = 0;        // taken since they were last booked
  std::uint32_t takings_total = 0;  // booked, before the skim
  std::uint32_t skimmed = 0;
  std::vector<Hood> hoods;
  std::vector<Route> routes;
  std::uint8_t squad_flags = 0;
  TVN_FIELDS(Type1C, garage, base, TVN_AS(f_134, takings), TVN_AS(f_138, takings_total), TVN_AS(f_13c, skimmed), hoods,
             routes, TVN_AS(b_0, squad_flags))
};

// One of a lieutenant's slots: an entry per hour.
struct Type1FSlot {
  Fixed<std::optional<std::uint32_t>, 24> hours;
  std::optional<std::uint32_t> plan_id;
  std::uint8_t state = 0;
  Pos pos;
  TVN_FIELDS(Type1FSlot, hours, TVN_AS(f_08, plan_id), TVN_AS(f_0c, state), pos)
};

// One order of a lieutenant.
struct Plan {
  RouteHead head;
  std::uint32_t settled = 0;
  std::uint32_t started = 0;
  std::uint32_t hours = 0;
  std::uint32_t travel = 0;
  std::uint32_t distance = 0;
  std::uint32_t plan_id = 0;
  TVN_FIELDS(Plan, head, TVN_AS(f_50, settled), TVN_AS(f_54, started), TVN_AS(f_5c, hours), TVN_AS(f_60, travel),
             TVN_AS(f_64, distance), TVN_AS(f_68, plan_id))
};

// The lieutenant (kind 0x1F). The slot count is stored as a signed word in
// front of f_244 while the slots follow it; a negative count means no slots
// and sets slots_none.
struct Type1F {
  Type1C base;
  std::uint32_t week_hour = 0;
  std::vector<Type1FSlot> slots;
  bool slots_none = false;
  std::uint8_t rescheduled = 0;
  std::uint8_t reschedule_asked = 0;
  std::uint32_t load = 0;
  std::uint32_t stock_weapon10 = 0;
  std::uint32_t stock_weapon9 = 0;
  std::uint32_t stock_weapon2 = 0;
  std::uint32_t stock_weapon1 = 0;
  std::uint32_t stock_weapon3 = 0;
  std::uint32_t stock_explosives = 0;
  std::uint32_t bombs_counted = 0;
  std::uint32_t money_own = 0;
  BitGrid grid;
  Blob blob;
  std::vector<Plan> plans_a;
  std::vector<Plan> plans_b;
  std::vector<Hood> hoods_a;
  std::vector<Hood> hoods_b;
  std::vector<Type1C> type1c;
  std::vector<vehicle::RoadVehicle> vehicles;
  std::uint32_t legal_takings = 0;
  std::uint32_t illegal_takings = 0;
  std::uint32_t g_79be28 = 0;
  TVN_FIELDS(Type1F, base, TVN_AS(f_244, week_hour), slots, slots_none, TVN_AS(f_178, rescheduled),
             TVN_AS(f_179, reschedule_asked), TVN_AS(f_174, load), TVN_AS(f_184, stock_weapon10),
             TVN_AS(f_188, stock_weapon9), TVN_AS(f_18c, stock_weapon2), TVN_AS(f_190, stock_weapon1),
             TVN_AS(f_194, stock_weapon3), TVN_AS(f_198, stock_explosives), TVN_AS(f_19c, bombs_counted),
             TVN_AS(f_27c, money_own), grid, blob, plans_a, plans_b, hoods_a, hoods_b, type1c, vehicles,
             TVN_AS(f_17c, legal_takings), TVN_AS(f_180, illegal_takings), g_79be28)
};

}  // namespace formats::save::objects::person

namespace formats::save::objects {
template <>
struct Codec<person::Type1F> {
  static Result<void> read(Cur& c, person::Type1F& l);
  static void write(const person::Type1F& l, Out& out);
  static void debug(const person::Type1F& l, std::string& out);
};
}  // namespace formats::save::objects
