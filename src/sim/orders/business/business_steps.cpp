// The steps of the orders that do business: own business, donate, set up
// and export, with the walk and the speech they share with recruiting.
#include "sim/orders/business/business_steps.hpp"

#include <algorithm>
#include <functional>
#include <vector>
#include <string_view>

#include "formats/save/report.hpp"
#include "sim/combat/arrest_marker/spot.hpp"
#include "sim/law/patrol/officer/officer.hpp"
#include "sim/map/behaviour/street_map.hpp"
#include "sim/map/path/network.hpp"
#include "sim/map/spot.hpp"
#include "sim/map/territory.hpp"
#include "sim/people/gang_ticks.hpp"
#include "sim/people/hood_goals/sight.hpp"
#include "sim/people/hoods.hpp"
#include "sim/people/services.hpp"
#include "sim/economy/goods_delivery.hpp"
#include "sim/world/player_pointer.hpp"
#include "sim/law/patrol/officer/view.hpp"
#include "sim/map/tile_virtuals.hpp"
#include "sim/orders/business/order_business.hpp"
#include "sim/orders/order_report/order_report.hpp"
#include "sim/orders/order_state.hpp"
#include "sim/orders/order_steps.hpp"
#include "sim/orders/fight/strike.hpp"
#include "sim/orders/order_wait.hpp"
#include "sim/orders/recruit/found.hpp"
#include "sim/orders/squad/squad_enter.hpp"
#include "sim/people/messages/messages.hpp"
#include "sim/people/people_run.hpp"
#include "sim/people/sounds.hpp"
#include "sim/people/stubs.hpp"
#include "sim/vehicles/vehicle_anims.hpp"
#include "sim/vehicles/car_riders.hpp"
#include "sim/vehicles/gangster_drive.hpp"
#include "sim/world/person.hpp"
#include "sim/world/route_fields.hpp"
#include "sim/world/world.hpp"
#include "sim/world/person_links.hpp"

namespace sim::orders::business {

namespace fl = world::order_flags;
namespace os = order_state;
namespace gd = economy::goods_delivery;
using world::object::Class;
using world::object::ObjId;

namespace {

constexpr std::uint64_t PH_NO_WAY = people::sounds::phrase_code(4, 2);
// The first is a row of the crime table, the other two are tile kinds as tile_kind returns them.
constexpr std::uint8_t DONATE_ROW = 8, DOCKS = 6, FREE_PLOT = 1;
constexpr std::uint8_t PH_DONATE = 19, PH_THANKS = 63, PH_AT_DOCKS = 20, PH_UNLOADED = 21, PH_OWN = 22,
                       PH_SET_UP = 23;

constexpr std::string_view NOTE_NO_VEHICLE = "export: no delivery vehicle at the docks (original crashes, GD1: order fails)";
constexpr std::string_view NOTE_NO_CAR = "export: no car +0x154 in phase 2 (original reads NULL)";

void note(people::PeopleRun& run, std::string_view text) {
  if (run.stubs) run.stubs->hit(text);
}

void say(world::World& w, const world::Person& p, std::uint64_t code) { sound(w, p.id, p.pos, code); }

// False means that a stop and wait was pushed and the step has to return. The phase is untouched,
// so the same phase is tried again later.
bool ready_or_wait(world::Person& p, world::World& w, people::PeopleRun& run) {
  if (order_steps::squad_ready(w, p.id)) return true;
  order_steps::push_stop_wait(p, w, run);
  return false;
}

// The way in from a street, past no rivals.
bool way_in(world::Person& p, world::World& w, people::PeopleRun& run) {
  const auto t = world::destination(*p.head);
  return business::street_tile_near(w, run, os::gang_slot(p), t.x, t.y) &&
         business::rivals_ok(w, *run.tables.map, p, t.x, t.y);
}

// The order fails: phrase 4 or 5, the failure report, `done`.
void fail(world::Person& p, world::World& w) {
  // The phase is left as it was, so it still shows where the order failed.
  say(w, p, PH_NO_WAY);
  business::report_failed(w, p, os::gang_slot(p));
  if (p.head) os::set_done(*p.head);
}

// Callers test for less than 1 before they call this, so the end comes one step after the count
// runs out: 3 at speed 2 goes to 1, then -1, and the third step ends the order.
void count_down(world::Person& p, const world::World& w) {
  p.head->countdown = static_cast<std::int16_t>(p.head->countdown - w.speed);
}

// The moment of the donation speech: the first number of its crime row.
std::int32_t donate_moment(const world::World& w) {
  // With too short a table the moment is 0, and the speech then falls in the same step that ends
  // the donation.
  const auto& rows = w.tables.crime_types;
  return rows.size() > DONATE_ROW ? static_cast<std::int32_t>(rows[DONATE_ROW].value1) : 0;
}

// Off the map tile_kind has no value, which never equals DOCKS, so such a target is simply not on
// the docks.
bool on_docks(const world::World& w, const formats::save::objects::Pos& at) { return tile_kind(w, at.x, at.y) == DOCKS; }

// The packed key of the dock tile's own column and row.
std::uint32_t dock_key(const world::World& w, std::int32_t x, std::int32_t y) {
  const auto at = map::tile_virtuals::saved_cell(w, x, y);
  // The key is 0 when there is no cell at the position.
  return at ? gd::pack(at->tile->base.own_x, at->tile->base.own_y) : 0;
}

// Message 6 to the vehicle's passengers of the listed record types that are
// not walking; the driver himself gets it through his working copy.
void tell_passengers(world::Person& p, world::World& w, people::PeopleRun& run, ObjId vehicle) {
  auto riders = vehicles::car_riders::passengers(w, vehicle);
  if (riders.empty()) return;
  ObjId b = riders.front();
  for (;;) {
    const auto v = law::patrol::officer::view(w, b);
    const auto* e = w.obj(b).data.entity();
    const std::uint8_t t = e ? e->kind : 0;
    const bool listed = t == 0x12 || t == 0x14 || t == 0x1A || t == 0x1B || t == 0x1C || t == 0x1E || t == 0x1F;
    if (!(v && v->has_head && v->head_kind == 2) && listed) {
      if (b == p.id)
        people::messages::on_message(p, w, run, std::nullopt, 6);
      else
        people::messages::send_holding(p, w, run, b, std::nullopt, 6);
    }
    // A message can change who sits in the vehicle, so the list is read again each time and the
    // walk goes on behind the last one told. It stops when that one is last or no longer listed.
    riders = vehicles::car_riders::passengers(w, vehicle);
    const auto at = std::find(riders.begin(), riders.end(), b);
    if (at == riders.end() || std::next(at) == riders.end()) return;
    b = *std::next(at);
  }
}

// Swaps the order's target: until now it was the dock, from here on it is the place the vehicle
// has to go. A gang slot outside the table is treated like a dock without a vehicle.
void export_take(world::Person& p, world::World& w, people::PeopleRun& run) {
  const auto t = world::destination(*p.head);
  // Tested again although phase 0 did so, since the walk and a possible wait lie in between.
  if (!on_docks(w, t)) return fail(p, w);
  const std::uint8_t g = os::gang_slot(p);
  const auto taken = g < w.gang_slots.size() ? gd::export_take_vehicle(w, g, dock_key(w, t.x, t.y)) : std::nullopt;
  if (!taken) {
    note(run, NOTE_NO_VEHICLE);
    return fail(p, w);
  }
  // The low 16 bits are x and the high ones y: 0x0005000C gives x 12 and y 5.
  world::destination(*p.head).x = static_cast<std::int16_t>(taken->to & 0xFFFF);
  world::destination(*p.head).y = static_cast<std::int16_t>(taken->to >> 16);
  // export_unload finds the vehicle again through this link.
  world::person_links::set_car(w, p.id, taken->vehicle);
  gd::set_flag_54(w, taken->vehicle, 4, 0);
  vehicles::gangster_drive::drive(p, w, run, world::Pos::from_saved(world::destination(*p.head)));
  if (p.head) os::set_phase(*p.head, 2);
}

void export_unload(world::Person& p, world::World& w, people::PeopleRun& run) {
  const auto car = world::person_links::car_of(w, p.id);
  // The id is checked against the table before is_dead uses it as an index.
  if (!car || *car >= w.objects.size() || w.is_dead(*car)) {
    // Nothing was carried: the phrase of the end, but the order failed.
    note(run, NOTE_NO_CAR);
    say(w, p, people::sounds::phrase_code(PH_UNLOADED));
    business::report_failed(w, p, os::gang_slot(p));
    return os::set_done(*p.head);
  }
  const Class c = w.obj(*car).cls;
  // Other classes skip both calls. The pair 4, 0 passed at the docks is turned round here.
  if (c == Class::Car || c == Class::Truck) {
    gd::set_flag_54(w, *car, 0, 4);
    gd::pop_waypoint(w, *car);
  }
  const std::uint8_t g = os::gang_slot(p);
  if (g >= w.gang_slots.size()) return fail(p, w);
  const gd::DriveData data{run.tables.vehicle_anims};
  // The callback can send message 6 to p himself, so his order may have changed on return; hence
  // the test of p.head further down.
  const auto out = gd::export_unload_with(w, g, *car, run.tables.map, &data,
                                          [&](world::World& ww, ObjId v) { tell_passengers(p, ww, run, v); });
  for (const auto& n : out.notes) note(run, n);
  if (!out.other_first) return fail(p, w);
  say(w, p, people::sounds::phrase_code(PH_UNLOADED));
  if (!p.head) return;
  os::set_done(*p.head);
  // Only a completed export reaches phase 3; one that fails in this function ends in phase 2.
  os::set_phase(*p.head, 3);
}

}  // namespace

// A person without a gang counts as not local, whatever local_gang returns.
void sound(world::World& w, ObjId person, const formats::save::objects::Pos& at, std::uint64_t code) {
  const auto gang = world::person_links::gang_of(w, person);
  const bool local = gang && gang == world::player_pointer::local_gang(w);
  people::sounds::human_say1(w, local, person, at, code);
}

// Only adds a line to the report; no money is moved here.
void add_donation(world::World& w, std::uint8_t g, std::int32_t amount) {
  formats::save::report::Entry e;
  e.kind = 12;
  e.data = formats::save::report::ByteValue{g, static_cast<std::uint32_t>(amount)};
  w.game.report.entries.push_back(std::move(e));
}

std::optional<std::uint8_t> tile_kind(const world::World& w, std::int32_t x, std::int32_t y) {
  if (!w.on_map(x, y)) return std::nullopt;
  return business::kind(w, x, y);
}

// Phase 1 is set again after the walk is planned, so it holds whatever walk_to_business did to the
// order. The order may also be gone by then, hence the test.
void walk_to_building(world::Person& p, world::World& w, people::PeopleRun& run) {
  os::set_phase(*p.head, 1);
  business::walk_to_business(p, w, run, world::destination(*p.head));
  if (p.head) os::set_phase(*p.head, 1);
}

namespace {

// Phases 0 and 1 of the steps that dwell at a building: the walk, then on
// arrival the line-up (on a free plot only, with `free_plot`) or the failure.
void approach(world::Person& p, world::World& w, people::PeopleRun& run, bool speak, std::uint8_t phrase,
              std::int32_t n, bool free_plot) {
  // Holds for both phases: the squad has to be ready before the walk starts and again before the
  // arrival is judged.
  if (!ready_or_wait(p, w, run)) return;
  if (os::phase(*p.head) == 0) return walk_to_building(p, w, run);
  const auto t = world::destination(*p.head);
  // The plot is tested on arrival and not before the walk, because it can be built on in the
  // meantime.
  if (way_in(p, w, run) && (!free_plot || tile_kind(w, t.x, t.y) == FREE_PLOT))
    return fight::line_up(p, w, run, speak, phrase, n);
  fight::arrival_failed(p, w);
}

}  // namespace

// Phases 0 and 1 bring the squad to the building, 2 sends it in and 3 counts down with the speech
// on the way. The donation enters the report only at the end of the count, so an order that fails
// earlier leaves no entry.
void donate_step(world::Person& p, world::World& w, people::PeopleRun& run) {
  if (!p.head) return;
  if (os::has(*p.head, fl::DONE)) return order_steps::next_order(p, w, run);
  switch (os::phase(*p.head)) {
    case 0:
    case 1: return approach(p, w, run, false, 0, 10, false);
    case 2:
      os::set_flags(*p.head, static_cast<std::uint16_t>(os::flags(*p.head) & ~fl::DONE));
      // Set before the squad enters, so the next step of this order is the count.
      os::set_phase(*p.head, 3);
      squad::enter(p, w, run);
      return;
    case 3: {
      if (p.head->countdown == donate_moment(w)) {
        const auto target = world::person_links::route_target_of(w, p.id);
        // The target may have been removed since the order was given; the voice is then 0.
        const bool alive = target && *target < w.objects.size() && !w.is_dead(*target);
        const std::uint8_t voice = alive ? people::sounds::gender(w, *target) : 0;
        const auto gang = world::person_links::gang_of(w, p.id);
        people::sounds::human_say(
            w, gang && gang == world::player_pointer::local_gang(w), p.id, p.pos,
            [](const auto&) { return std::pair<std::uint8_t, std::uint8_t>{PH_DONATE, PH_THANKS}; }, voice);
      }
      if (p.head->countdown < 1) {
        // Done is set together with the entry, so the next step goes to next_order and the
        // donation is not entered twice.
        os::set_done(*p.head);
        return add_donation(w, os::gang_slot(p), static_cast<std::int32_t>(p.head->value));
      }
      return count_down(p, w);
    }
    default: return os::set_done(*p.head);
  }
}

// Once done in phase 2 the order stays current: each further step marks the runs again and pushes
// another stop and wait. One that ended in an earlier phase makes room for the next order.
void set_up_step(world::Person& p, world::World& w, people::PeopleRun& run) {
  if (!p.head) return;
  const std::uint16_t ph = os::phase(*p.head);
  if (os::has(*p.head, fl::DONE)) {
    if (ph != 2) return order_steps::next_order(p, w, run);
    order_report::set_runs(w, p.id, 1);
    return order_steps::push_stop_wait(p, w, run);
  }
  switch (ph) {
    case 0:
    case 1: return approach(p, w, run, true, PH_SET_UP, -1, true);
    case 2:
      // A count of 0 ends the order in its first step here; otherwise the count is lowered and
      // tested again next time.
      if (p.head->countdown < 1) {
        os::set_done(*p.head);
        return order_report::set_runs(w, p.id, 1);
      }
      return count_down(p, w);
    default: return os::set_done(*p.head);
  }
}

// Unlike setting up, any done order waits here, in whichever phase it ended; this step never calls
// next_order itself.
void own_business_step(world::Person& p, world::World& w, people::PeopleRun& run) {
  if (!p.head) return;
  if (os::has(*p.head, fl::DONE)) return order_steps::push_stop_wait(p, w, run);
  switch (os::phase(*p.head)) {
    case 0:
    case 1: return approach(p, w, run, true, PH_OWN, -1, false);
    case 2:
      // Marked on every step of the count, including the last one, and not only at the end.
      order_report::set_runs(w, p.id, 1);
      if (p.head->countdown < 1) return os::set_done(*p.head);
      return count_down(p, w);
    default: return os::set_done(*p.head);
  }
}

// Phase 0 walks to the docks, 1 waits if asked and takes the vehicle, 2 unloads at the other end.
// A failure in any of them sets done, and the following step moves on to the next order.
void export_step(world::Person& p, world::World& w, people::PeopleRun& run) {
  if (!p.head) return;
  if (os::has(*p.head, fl::DONE)) return order_steps::next_order(p, w, run);
  switch (os::phase(*p.head)) {
    case 0:
      if (!on_docks(w, world::destination(*p.head))) return fail(p, w);
      order_steps::walk_to_target(p, w, run);
      if (p.head) os::set_phase(*p.head, 1);
      return;
    case 1:
      // The flag is cleared before waiting, so a later step in phase 1 passes this test and goes
      // on to take the vehicle. Left set, it would make him wait again each time.
      if (os::has(*p.head, fl::WAIT)) {
        os::set_flags(*p.head, static_cast<std::uint16_t>(os::flags(*p.head) & ~(fl::WAIT | fl::DONE)));
        return order_wait::wait_order(p, w, run);
      }
      say(w, p, people::sounds::phrase_code(PH_AT_DOCKS));
      return export_take(p, w, run);
    case 2: return export_unload(p, w, run);
    // Phase 3 is set together with done, so the test at the top catches a completed export before
    // it gets here.
    default: return;
  }
}

}  // namespace sim::orders::business
