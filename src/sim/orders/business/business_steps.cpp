// The steps of the orders that do business: own business, donate, set up
// and export, with the walk and the speech they share with recruiting.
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
#include "sim/gangs/player_pointer.hpp"
#include "sim/law/patrol/officer/links.hpp"
#include "sim/law/patrol/officer/view.hpp"
#include "sim/map/tile_virtuals.hpp"
#include "sim/orders/order_business.hpp"
#include "sim/orders/order_report.hpp"
#include "sim/orders/order_state.hpp"
#include "sim/orders/order_steps.hpp"
#include "sim/orders/order_steps3.hpp"
#include "sim/orders/order_steps4.hpp"
#include "sim/orders/order_steps4_found.hpp"
#include "sim/orders/squad_enter.hpp"
#include "sim/people/messages/messages.hpp"
#include "sim/people/people_run.hpp"
#include "sim/people/sounds.hpp"
#include "sim/people/stubs.hpp"
#include "sim/tick/run/vehicle_anims.hpp"
#include "sim/vehicles/car_riders.hpp"
#include "sim/vehicles/gangster_drive.hpp"
#include "sim/world/person.hpp"
#include "sim/world/world.hpp"
#include "sim/people/route_steps.hpp"

namespace sim::orders::order_steps4 {

namespace fl = plans::flags;
namespace os = order_state;
namespace gd = economy::goods_delivery;
using world::object::Class;
using world::object::ObjId;

namespace {

constexpr std::uint64_t PH_NO_WAY = people::sounds::phrase_code(4, 2);
constexpr std::uint8_t DONATE_ROW = 8, DOCKS = 6, FREE_PLOT = 1;
constexpr std::uint8_t PH_DONATE = 19, PH_THANKS = 63, PH_AT_DOCKS = 20, PH_UNLOADED = 21, PH_OWN = 22,
                       PH_SET_UP = 23;

constexpr std::string_view NOTE_NO_VEHICLE = "export: no delivery vehicle at the docks (original crashes, GD1: order fails)";
constexpr std::string_view NOTE_NO_CAR = "export: no car +0x154 in phase 2 (original reads NULL)";

void note(people::PeopleRun& run, std::string_view text) {
  if (run.stubs) run.stubs->hit(text);
}

void say(world::World& w, const world::Person& p, std::uint64_t code) { sound(w, p.id, p.pos, code); }

bool ready_or_wait(world::Person& p, world::World& w, people::PeopleRun& run) {
  if (order_steps::squad_ready(w, p.id)) return true;
  order_steps::push_stop_wait(p, w, run);
  return false;
}

// The way in from a street, past no rivals.
bool way_in(world::Person& p, world::World& w, people::PeopleRun& run) {
  const auto t = p.head->pos_14;
  return order_business::street_tile_near(w, run, os::gang_slot(p), t.x, t.y) &&
         order_business::rivals_ok(w, *run.tables.map, p, t.x, t.y);
}

// The order fails: phrase 4 or 5, the failure report, `done`.
void fail(world::Person& p, world::World& w) {
  say(w, p, PH_NO_WAY);
  order_business::report_failed(w, p, os::gang_slot(p));
  if (p.head) os::set_done(*p.head);
}

void count_down(world::Person& p, const world::World& w) {
  p.head->f_08 = static_cast<std::int16_t>(p.head->f_08 - w.speed);
}

// The moment of the donation speech: the first number of its crime row.
std::int32_t donate_moment(const world::World& w) {
  const auto& rows = w.tables.crime_types;
  return rows.size() > DONATE_ROW ? static_cast<std::int32_t>(rows[DONATE_ROW].value1) : 0;
}

bool on_docks(const world::World& w, const formats::save::objects::Pos& at) { return tile_kind(w, at.x, at.y) == DOCKS; }

// The packed key of the dock tile's own column and row.
std::uint32_t dock_key(const world::World& w, std::int32_t x, std::int32_t y) {
  const auto at = map::tile_virtuals::saved_cell(w, x, y);
  return at ? gd::pack(at->tile->base.b_4, at->tile->base.b_5) : 0;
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
    riders = vehicles::car_riders::passengers(w, vehicle);
    const auto at = std::find(riders.begin(), riders.end(), b);
    if (at == riders.end() || std::next(at) == riders.end()) return;
    b = *std::next(at);
  }
}

void export_take(world::Person& p, world::World& w, people::PeopleRun& run) {
  const auto t = p.head->pos_14;
  if (!on_docks(w, t)) return fail(p, w);
  const std::uint8_t g = os::gang_slot(p);
  const auto taken = g < w.gang_slots.size() ? gd::export_take_vehicle(w, g, dock_key(w, t.x, t.y)) : std::nullopt;
  if (!taken) {
    note(run, NOTE_NO_VEHICLE);
    return fail(p, w);
  }
  p.head->pos_14.x = static_cast<std::int16_t>(taken->to & 0xFFFF);
  p.head->pos_14.y = static_cast<std::int16_t>(taken->to >> 16);
  law::patrol::officer::set_link(w, p.id, "+0x154", taken->vehicle);
  gd::set_flag_54(w, taken->vehicle, 4, 0);
  vehicles::gangster_drive::drive(p, w, run, world::Pos::from_saved(p.head->pos_14));
  if (p.head) os::set_phase(*p.head, 2);
}

void export_unload(world::Person& p, world::World& w, people::PeopleRun& run) {
  const auto car = os::linked(w, p.id, "+0x154");
  if (!car || *car >= w.objects.size() || w.is_dead(*car)) {
    // Nothing was carried: the phrase of the end, but the order failed.
    note(run, NOTE_NO_CAR);
    say(w, p, people::sounds::phrase_code(PH_UNLOADED));
    order_business::report_failed(w, p, os::gang_slot(p));
    return os::set_done(*p.head);
  }
  const Class c = w.obj(*car).cls;
  if (c == Class::Car || c == Class::Truck) {
    gd::set_flag_54(w, *car, 0, 4);
    gd::pop_waypoint(w, *car);
  }
  const std::uint8_t g = os::gang_slot(p);
  if (g >= w.gang_slots.size()) return fail(p, w);
  const gd::DriveData data{run.tables.vehicle_anims};
  const auto out = gd::export_unload_with(w, g, *car, run.tables.map, &data,
                                          [&](world::World& ww, ObjId v) { tell_passengers(p, ww, run, v); });
  for (const auto& n : out.notes) note(run, n);
  if (!out.other_first) return fail(p, w);
  say(w, p, people::sounds::phrase_code(PH_UNLOADED));
  if (!p.head) return;
  os::set_done(*p.head);
  os::set_phase(*p.head, 3);
}

}  // namespace

void sound(world::World& w, ObjId person, const formats::save::objects::Pos& at, std::uint64_t code) {
  const auto gang = os::linked(w, person, "+0x74");
  const bool local = gang && gang == gangs::player_pointer::local_gang(w);
  people::sounds::human_say1(w, local, person, at, code);
}

void add_donation(world::World& w, std::uint8_t g, std::int32_t amount) {
  formats::save::report::Entry e;
  e.kind = 12;
  e.data = formats::save::report::ByteValue{g, static_cast<std::uint32_t>(amount)};
  w.game.report.entries.push_back(std::move(e));
}

std::optional<std::uint8_t> tile_kind(const world::World& w, std::int32_t x, std::int32_t y) {
  if (!w.on_map(x, y)) return std::nullopt;
  return order_business::kind(w, x, y);
}

void walk_to_building(world::Person& p, world::World& w, people::PeopleRun& run) {
  os::set_phase(*p.head, 1);
  order_business::walk_to_business(p, w, run, p.head->pos_14);
  if (p.head) os::set_phase(*p.head, 1);
}

namespace {

// Phases 0 and 1 of the steps that dwell at a building: the walk, then on
// arrival the line-up (on a free plot only, with `free_plot`) or the failure.
void approach(world::Person& p, world::World& w, people::PeopleRun& run, bool speak, std::uint8_t phrase,
              std::int32_t n, bool free_plot) {
  if (!ready_or_wait(p, w, run)) return;
  if (os::phase(*p.head) == 0) return walk_to_building(p, w, run);
  const auto t = p.head->pos_14;
  if (way_in(p, w, run) && (!free_plot || tile_kind(w, t.x, t.y) == FREE_PLOT))
    return order_steps3::line_up(p, w, run, speak, phrase, n);
  order_steps3::arrival_failed(p, w);
}

}  // namespace

void donate_step(world::Person& p, world::World& w, people::PeopleRun& run) {
  if (!p.head) return;
  if (os::has(*p.head, fl::DONE)) return order_steps::next_order(p, w, run);
  switch (os::phase(*p.head)) {
    case 0:
    case 1: return approach(p, w, run, false, 0, 10, false);
    case 2:
      os::set_flags(*p.head, static_cast<std::uint16_t>(os::flags(*p.head) & ~fl::DONE));
      os::set_phase(*p.head, 3);
      squad_enter::enter(p, w, run);
      return;
    case 3: {
      if (p.head->f_08 == donate_moment(w)) {
        const auto target = os::linked(w, p.id, "route.+0x1C");
        const bool alive = target && *target < w.objects.size() && !w.is_dead(*target);
        const std::uint8_t voice = alive ? people::sounds::gender(w, *target) : 0;
        const auto gang = os::linked(w, p.id, "+0x74");
        people::sounds::human_say(
            w, gang && gang == gangs::player_pointer::local_gang(w), p.id, p.pos,
            [](const auto&) { return std::pair<std::uint8_t, std::uint8_t>{PH_DONATE, PH_THANKS}; }, voice);
      }
      if (p.head->f_08 < 1) {
        os::set_done(*p.head);
        return add_donation(w, os::gang_slot(p), static_cast<std::int32_t>(p.head->f_20));
      }
      return count_down(p, w);
    }
    default: return os::set_done(*p.head);
  }
}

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
      if (p.head->f_08 < 1) {
        os::set_done(*p.head);
        return order_report::set_runs(w, p.id, 1);
      }
      return count_down(p, w);
    default: return os::set_done(*p.head);
  }
}

void own_business_step(world::Person& p, world::World& w, people::PeopleRun& run) {
  if (!p.head) return;
  if (os::has(*p.head, fl::DONE)) return order_steps::push_stop_wait(p, w, run);
  switch (os::phase(*p.head)) {
    case 0:
    case 1: return approach(p, w, run, true, PH_OWN, -1, false);
    case 2:
      order_report::set_runs(w, p.id, 1);
      if (p.head->f_08 < 1) return os::set_done(*p.head);
      return count_down(p, w);
    default: return os::set_done(*p.head);
  }
}

void export_step(world::Person& p, world::World& w, people::PeopleRun& run) {
  if (!p.head) return;
  if (os::has(*p.head, fl::DONE)) return order_steps::next_order(p, w, run);
  switch (os::phase(*p.head)) {
    case 0:
      if (!on_docks(w, p.head->pos_14)) return fail(p, w);
      order_steps::walk_to_target(p, w, run);
      if (p.head) os::set_phase(*p.head, 1);
      return;
    case 1:
      if (os::has(*p.head, fl::WAIT)) {
        os::set_flags(*p.head, static_cast<std::uint16_t>(os::flags(*p.head) & ~(fl::WAIT | fl::DONE)));
        return wait_order(p, w, run);
      }
      say(w, p, people::sounds::phrase_code(PH_AT_DOCKS));
      return export_take(p, w, run);
    case 2: return export_unload(p, w, run);
    default: return;
  }
}

}  // namespace sim::orders::order_steps4

// ---- recruiting ----

namespace sim::orders::order_steps4 {

namespace {

namespace rec = formats::save::objects::person;
namespace hoods = people::hoods;

constexpr std::uint64_t PH_YES = people::sounds::phrase_code(49, 3), PH_REFUSED = people::sounds::phrase_code(67, 2);
constexpr std::uint8_t PH_OFFER = 13, LINGER_ROW = 15;
constexpr std::uint16_t WATCH_TIME = 300;
constexpr std::uint32_t RECRUIT_MARK = 0x100000, RECRUIT_CLEAR = 0x200000;

std::uint8_t record_type(const world::World& w, ObjId id) {
  const auto* e = id < w.objects.size() ? w.obj(id).data.entity() : nullptr;
  return e ? e->kind : 0;
}

const rec::HoodBase* hood_base(const world::World& w, ObjId id) { return w.obj(id).data.part<rec::HoodBase>(); }

bool heard(const world::World& w, ObjId id) {
  const auto gang = order_business::my_gang(w, id);
  return gang && gang == gangs::player_pointer::local_gang(w);
}

// The offer and its answer in the given voice: the answer's variant is drawn.
void offer_speech(world::World& w, const world::Person& p, std::uint64_t answer, std::uint8_t voice) {
  people::sounds::human_say(
      w, heard(w, p.id), p.id, p.pos,
      [answer](const std::function<std::uint32_t()>& draw) {
        const auto base = static_cast<std::uint8_t>(answer >> 8);
        const auto n = static_cast<std::uint32_t>(answer >> 32);
        return std::pair<std::uint8_t, std::uint8_t>{PH_OFFER, static_cast<std::uint8_t>(base + draw() % n)};
      },
      voice);
}

std::uint8_t hostility_to(const world::World& w, ObjId id, std::uint8_t g) {
  const auto* a = w.obj(id).data.actor();
  return g <= 7 && a ? a->hostility[g] : 0;
}

void clear_cell(formats::save::objects::BitGrid& g, std::int64_t x, std::int64_t y) {
  if (x < 0 || y < 0 || x >= g.w || y >= g.h) return;
  const auto i = static_cast<std::size_t>(x + y * std::int64_t{g.w});
  if (i / 8 >= g.data.size()) return;
  g.data.make_mut()[i / 8] &= static_cast<std::uint8_t>(~(0x80u >> (i % 8)));
}

// A rival gangster or gang: another gang slot than the recruiter's (slot 0
// read for an object without a hood base).
bool rival_holder(const world::World& w, std::uint8_t g, ObjId id) {
  const std::uint8_t t = record_type(w, id);
  if (t != 0x1C && t != 0x1E) return false;
  const auto* hb = hood_base(w, id);
  return (hb ? hb->flags & 0x1F : 0u) != g;
}

// ---- candidate mode ----

void follow(world::Person& p, world::World& w, people::PeopleRun& run, ObjId candidate) {
  auto g = world::goals::Goal::make(world::goals::kind::COMPOUND);
  g.set_u32(8, candidate + 1);
  g.set_pos(16, p.head->pos_14);
  g.set_u16(24, 36);
  p.goals.push_front(std::move(g));
  if (people::hood_goals::search(p, w, run, true, candidate)) {
    auto& head = p.goals.front();
    head.set_u16(24, static_cast<std::uint16_t>(head.u16(24) + 0x40));
    p.head->f_20 = p.head->f_20 + 1;
  }
  os::set_phase(*p.head, 1);
}

void walk_stored(world::World& w, people::PeopleRun& run, ObjId id, combat::arrest_marker::Spot& spot, ObjId target) {
  auto q = run.load(w, id);
  if (!q) return;
  walk_and_back(*q, w, run, spot, target);
  run.store(w, *q);
}

void offer(world::Person& p, world::World& w, people::PeopleRun& run, ObjId candidate) {
  const auto* cb = hood_base(w, candidate);
  const std::uint32_t m = cb && os::linked(w, candidate, "+0x74") ? cb->loyalty : 0;
  const auto* rb = hood_base(w, p.id);
  const std::uint32_t want = 128 + (rb ? rb->intelligence >> 1 : 0);
  const std::uint8_t g = os::gang_slot(p);
  const std::uint32_t o = hostility_to(w, candidate, g);
  const std::uint8_t voice = people::sounds::gender(w, candidate);
  if (m + o >= want) {
    offer_speech(w, p, PH_REFUSED, voice);
    order_business::report_failed(w, p, g);
    return os::set_done(*p.head);
  }
  offer_speech(w, p, PH_YES, voice);
  if (const auto gang = order_business::my_gang(w, p.id)) add_candidate(w, *gang, candidate);
  add_found_report(w, candidate);
  if (auto* hb = w.obj_mut(candidate).data.part<rec::HoodBase>()) hb->flags = (hb->flags | RECRUIT_MARK) & ~RECRUIT_CLEAR;
  if (const auto v = law::patrol::officer::view(w, candidate)) {
    const auto& map = *run.tables.map;
    combat::arrest_marker::Spot spot;
    spot.sign = (w.rng.next() & 1) != 0 ? -1 : 1;
    world::Pos at = world::Pos::from_saved(v->pos);
    map::path::spiral_to_street(map, w.rng, at);
    spot.pos = at;
    walk_and_back(p, w, run, spot, candidate);
    const auto mine = w.obj(p.id).child_list("hoods");
    for (ObjId m2 : std::vector<ObjId>(mine.begin(), mine.end()))
      if (!w.is_dead(m2)) walk_stored(w, run, m2, spot, candidate);
    walk_stored(w, run, candidate, spot, candidate);
    const std::uint8_t ct = record_type(w, candidate);
    if (ct == 0x1C || ct == 0x1F) {
      const auto theirs = w.obj(candidate).child_list("hoods");
      for (ObjId m2 : std::vector<ObjId>(theirs.begin(), theirs.end()))
        if (!w.is_dead(m2)) walk_stored(w, run, m2, spot, candidate);
    }
  }
  if (!p.head) return;
  os::set_phase(*p.head, 2);
  os::set_done(*p.head);
}

// ---- searching mode ----

// A building of the area still to be searched that can be entered.
bool worth_a_visit(world::World& w, map::behaviour::StreetMap& streets, const formats::save::objects::BitGrid& grid,
                   std::int32_t x, std::int32_t y) {
  if (x < 0 || y < 0 || !map::territory::cell(grid, x, y) || !w.on_map(x, y)) return false;
  const auto k = order_business::kind(w, x, y);
  return (k == 9 || k == 3) && map::behaviour::building_enterable(w.rng, streets, x, y);
}

// The nearest building to search, in rings around the recruiter.
std::optional<std::pair<std::int32_t, std::int32_t>> next_building(world::World& w, const world::map::Map& map,
                                                                   const world::Person& p) {
  const std::int32_t x = p.pos.x, y = p.pos.y;
  const std::int64_t mw = std::int64_t{w.city_width()} * 5, mh = std::int64_t{w.city_height()} * 5;
  const auto& grid = p.head->grid_28;
  map::behaviour::MapStreets streets(map);
  std::optional<std::pair<std::int32_t, std::int32_t>> found;
  const auto take = [&](std::int32_t u, std::int32_t v) {
    if (!found && worth_a_visit(w, streets, grid, u, v)) found = std::pair{u, v};
    return found.has_value();
  };
  for (std::int32_t t = 1;; ++t) {
    if (x - t < 0 && x + t >= mw && y - t < 0 && y + t >= mh) return std::nullopt;
    if (take(x, y + t) || take(x, y - t) || take(x + t, y) || take(x - t, y)) return found;
    for (std::int32_t k = 1; k < t; ++k)
      if (take(x + k, y + t) || take(x + k, y - t) || take(x - k, y + t) || take(x - k, y - t) ||
          take(x + t, y + k) || take(x - t, y + k) || take(x + t, y - k) || take(x - t, y - k))
        return found;
    if (take(x + t, y + t) || take(x + t, y - t) || take(x - t, y + t) || take(x - t, y - t)) return found;
  }
}

void choose(world::Person& p, world::World& w, people::PeopleRun& run) {
  const auto at = next_building(w, *run.tables.map, p);
  if (at)
    p.head->pos_14 = {static_cast<std::int16_t>(at->first), static_cast<std::int16_t>(at->second), 48, 48};
  else
    p.head->pos_14 = p.pos;
  const auto& t = p.head->pos_14;
  if (t.x != p.pos.x || t.y != p.pos.y || t.f_4 != p.pos.f_4 || t.f_5 != p.pos.f_5) return walk_to_building(p, w, run);
  os::set_phase(*p.head, 5);
  os::set_done(*p.head);
}

void arrive(world::Person& p, world::World& w, people::PeopleRun& run) {
  if (os::has(*p.head, fl::WAIT)) {
    os::set_flags(*p.head, static_cast<std::uint16_t>(os::flags(*p.head) & ~(fl::WAIT | fl::DONE)));
    return wait_order(p, w, run);
  }
  if (!ready_or_wait(p, w, run)) return;
  const auto t = p.head->pos_14;
  const auto k = tile_kind(w, t.x, t.y);
  if (order_business::street_tile_near(w, run, os::gang_slot(p), t.x, t.y) && k && *k >= 1 && *k <= 10) {
    const auto block = static_cast<std::uint32_t>(w.city_width() * (t.y / 5) + t.x / 5);
    const auto cell = static_cast<std::uint32_t>(t.x % 5 + 5 * (t.y % 5));
    const auto* link = w.tile_links.find(block, cell);
    const auto held = link ? link->f_2c.to() : std::nullopt;
    if (held && *held < w.objects.size() && rival_holder(w, os::gang_slot(p), *held)) return recruit_next_tile(p);
    if (order_business::rivals_ok(w, *run.tables.map, p, t.x, t.y)) {
      order_steps::walk_squad_n(p, w, run, 1);
      squad_enter::arrival_alarm(p, w, run);
      if (p.head) os::set_phase(*p.head, 2);
      return;
    }
  }
  say(w, p, PH_NO_WAY);
  recruit_next_tile(p);
}

// Nobody accepts: the recruit terms have no known source, so each
// candidate is refused without asking recruit_accepts, and noted.
void sign_up(world::Person& p, world::World& w, people::PeopleRun& run) {
  const auto t = p.head->pos_14;
  const auto k = tile_kind(w, t.x, t.y);
  if (!k || *k < 1 || *k > 10) {
    offer_speech(w, p, PH_REFUSED, people::sounds::gender(w, p.id));
    return os::set_phase(*p.head, 4);
  }
  const auto here = w.tile_people.at(t.x, t.y);
  const std::vector<ObjId> people(here.begin(), here.end());
  for (ObjId f : people) {
    const std::uint8_t ft = record_type(w, f);
    const auto* fb = hood_base(w, f);
    if ((ft != 0x1A && ft != 0x1B && ft != 0x1D) || !fb || (fb->flags & 0x1F) != os::NO_GANG) continue;
    if (!hoods::abilities(w, f)) continue;
    if (run.stubs) run.stubs->hit(NOTE_NO_RECRUIT_TERMS);
  }
  offer_speech(w, p, PH_REFUSED, people::sounds::gender(w, p.id));
  os::set_phase(*p.head, 4);
}

void linger(world::Person& p, const world::World& w) {
  if (p.head->f_08 > 0) return count_down(p, w);
  recruit_next_tile(p);
  const auto& rows = w.tables.crime_types;
  p.head->f_08 = rows.size() > LINGER_ROW ? static_cast<std::int16_t>(rows[LINGER_ROW].value1) : 0;
}

}  // namespace

void recruit_next_tile(world::Person& p) {
  if (!p.head) return;
  clear_cell(p.head->grid_28, p.head->pos_14.x, p.head->pos_14.y);
  os::set_phase(*p.head, 0);
}

void walk_and_back(world::Person& p, world::World& w, people::PeopleRun& run, combat::arrest_marker::Spot& spot,
                   ObjId target) {
  if (!p.head) p.head = people::fresh_route_head(people::new_order(run));
  const auto& map = *run.tables.map;
  const world::Pos b = map::spot::next_spot(spot, map, w.rng);
  const world::Pos c = os::pos_of(p);
  people::route_steps().plan_path(map, w.rng, p, b, c, 1, 0);
  law::patrol::officer::push_watch(p.goals, 0, WATCH_TIME, target);
  people::route_steps().plan_path(map, w.rng, p, c, b, 1, 0);
  people::messages::start_goal(p, w, run);
}

void recruit_step(world::Person& p, world::World& w, people::PeopleRun& run) {
  if (!p.head) return;
  const auto linked = os::linked(w, p.id, "route.+0x1C");
  const bool candidate = linked && *linked < w.objects.size() && !w.is_dead(*linked);
  if (os::has(*p.head, fl::DONE)) return order_steps::next_order(p, w, run);
  const std::uint16_t ph = os::phase(*p.head);
  if (candidate) {
    if (ph == 0) return follow(p, w, run, *linked);
    if (ph == 1) return offer(p, w, run, *linked);
    return order_steps::next_order(p, w, run);
  }
  switch (ph) {
    case 0: return choose(p, w, run);
    case 1: return arrive(p, w, run);
    case 2:
      os::set_phase(*p.head, 3);
      squad_enter::enter(p, w, run);
      return;
    case 3: return sign_up(p, w, run);
    case 4: return linger(p, w);
    default: return order_steps::next_order(p, w, run);
  }
}

}  // namespace sim::orders::order_steps4
