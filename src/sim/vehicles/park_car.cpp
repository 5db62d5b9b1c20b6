/*
 * Reroutes one car to a parking place. park copies the vehicle's fields into a search record, runs
 * the search on a scratch map with the car's lane slots, then writes route, flags and slots back
 * to the vehicle. The scratch map itself is thrown away: its changed tile flags survive as marks
 * in vehicle_places, which a later call applies to its own map before searching. The two public
 * forms differ in where the map comes from and whether a runaway search is noted.
 */
#include "sim/vehicles/park_car.hpp"

#include <algorithm>

#include "sim/people/people_run.hpp"
#include "sim/people/stubs.hpp"
#include "sim/vehicles/vehicle/flag_bytes.hpp"
#include "sim/vehicles/vehicle_route/park.hpp"
#include "sim/vehicles/vehicle_run/plan_retry.hpp"
#include "sim/vehicles/vehicle_slots_run.hpp"
#include "sim/vehicles/vehicle_week.hpp"
#include "sim/world/map.hpp"
#include "sim/world/world.hpp"
#include "sim/world/block_grid.hpp"

namespace sim::vehicles::park_car {

namespace {

namespace fb = vehicles::vehicle::flag_bytes;
namespace vsr = vehicles::vehicle_slots_run;
namespace vr = vehicles::vehicle_route;
using world::object::Class;
using world::object::ObjId;

constexpr std::string_view RUNAWAY = "Vehicle_route: runaway search (GR1-GR3)";
constexpr std::uint32_t GO_TO_PLAN = 0x40;
constexpr std::uint32_t GAP_BITS = 15u << 3;  // saved `flags` bits 1 to 4

// The car's lane slots as the route search takes and gives them up; it
// notes whether the search touched them.
class PeopleSlots final : public vr::SetDestSlots {
 public:
  PeopleSlots(vsr::SlotSet& set, const world::tile_people::TileLists& lists, vsr::JWorld& jw, const vsr::Driven& v)
      : slots_(set, lists, jw, v) {}
  void release(world::map::Map& map, const world::Pos& pos, const std::vector<world::Waypoint>& route) override {
    // Set by release and fill alike; park writes the slots back only when one of them ran.
    used_ = true;
    slots_.release(map, pos, route);
  }
  void fill(world::map::Map& map, core::rng::GameRng& rng, const world::Pos& pos,
            const std::vector<world::Waypoint>& route, std::uint8_t code) override {
    used_ = true;
    slots_.fill(map, rng, pos, route, code);
  }
  bool used() const { return used_; }

 private:
  vehicles::vehicle_run::TickSlots slots_;
  bool used_ = false;
};

world::Pos pos_of(const formats::save::objects::Pos& p) {
  return world::Pos{p.x, p.y, static_cast<std::int8_t>(p.sx), static_cast<std::int8_t>(p.sy)};
}

// Appends a tile mark for every tile whose first word the search changed.
void mark_changes(world::World& w, const world::map::Map& before, const world::map::Map& after) {
  // At least 1, because the tile index is divided by it below.
  const std::int64_t cols = std::max<std::int64_t>(world::tiles_across(std::int64_t{after.width}), 1);
  const std::size_t n = std::min(before.tiles.size(), after.tiles.size());
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t a = before.tiles[i].flags2c, b = after.tiles[i].flags2c;
    if (a == b) continue;
    // Flags going from 6 to 3 give clear 4 and set 1. With 100 columns, index 205 is x 5, y 2.
    w.vehicle_places.push_back(world::TileMark{a & ~b, b & ~a, static_cast<std::int16_t>(std::int64_t(i) % cols),
                                               static_cast<std::int16_t>(std::int64_t(i) / cols)});
  }
}

void park(world::World& w, const world::map::Map* base, people::Stubs* notes, ObjId car) {
  // An id out of range, another class or a missing vehicle record ends the call before anything is
  // changed.
  if (car >= w.objects.size() || w.obj(car).cls != Class::Car) return;
  const auto* v = w.obj(car).data.vehicle();
  if (!v) return;
  vr::ParkRecord r;
  vsr::working_route(v->waypoints, r.route);
  r.vehicle_bits = fb::widen(v->flags, fb::B0);
  r.state_bits = fb::widen(v->state_bits, fb::B1);
  r.flags158 = fb::widen(v->bits_158, fb::B158);
  r.pos = vsr::entity_pos(v->base);
  r.stop = pos_of(v->pos);
  r.heading = v->motion[2];
  r.stop_code = v->motion[7];
  r.dirs = vehicles::vehicle_week::kind_entry(w, w.obj(car).data).value_or(vehicles::vehicle_week::KindEntry{}).dirs;
  std::optional<vsr::SlotSet> slots;
  world::TurnCodes codes{};
  // The search needs a route whose first waypoint is not of kind 2; an empty route must be ruled
  // out before route[0] is read.
  if (!r.route.empty() && r.route[0].kind != 2) {
    world::map::Map map = base ? *base : w.place_map();
    for (const auto& m : w.vehicle_places) vr::write_flags2c(map, m.x, m.y, m.clear, m.set);
    // Taken after the pending marks are applied, so that mark_changes records just what the search
    // changed and does not add the older marks again.
    const world::map::Map before = map;
    // Turn codes still pending for this car are used in loading its slots; otherwise the codes are
    // the default ones.
    if (w.drive_kit && car < w.drive_kit->leaves.size() && w.drive_kit->leaves[car].present)
      codes = w.drive_kit->leaves[car].codes;
    vsr::SlotSet set = vsr::load_slots(*v, w.obj(car).links, map, codes);
    const auto game = w.game;
    w.tile_people.sync.all_dirty = true;
    w.tile_people.sync.marked = {};
    vsr::JWorld jw{w.game, w.game_links, w.objects};
    PeopleSlots people(set, w.tile_people.lists, jw, vsr::Driven{car, v->base.kind, v->motion[7]});
    const auto out = vr::park_with(map, game, w.rng, r, people);
    // `set` ends with this block, so a changed one is copied out for the write-back.
    if (people.used()) slots = set;
    mark_changes(w, before, map);
    if (out.failed && notes) notes->hit(RUNAWAY);
  } else {
    // Without a search the plan bit is still cleared, and the route is written back as it was
    // read.
    r.state_bits &= ~GO_TO_PLAN;
  }
  // The record is fetched for writing only now, after the search; `v` is not used from here on.
  auto& o = w.obj_mut(car);
  auto& rec = *o.data.vehicle();
  if (slots) {
    // Only the four gap bits come from the slots; the other flag bits keep the record's values.
    rec.flags = fb::narrow((fb::widen(rec.flags, fb::B0) & ~GAP_BITS) | (slots->b0_word & GAP_BITS), fb::B0);
    codes = vsr::store_slots(*slots, rec, o.links);
    if (w.drive_kit) {
      auto& leaves = w.drive_kit->leaves;
      // Car 12 with 5 entries grows the list to 13, the new ones between being default entries.
      if (leaves.size() <= car) leaves.resize(car + 1);
      leaves[car] = world::PendingLeave{1, codes};
    }
  }
  rec.state_bits = fb::narrow(r.state_bits, fb::B1);
  rec.bits_158 = fb::narrow(r.flags158, fb::B158);
  rec.motion[7] = r.stop_code;
  rec.pos = r.stop.to_saved();
  std::vector<formats::save::objects::vehicle::Waypoint> saved;
  saved.reserve(r.route.size());
  for (std::size_t i = 0; i < r.route.size(); ++i) {
    const auto& g = r.route[i];
    formats::save::objects::vehicle::Waypoint s;
    // This field is carried over from the old waypoint at the same index when the kinds agree;
    // otherwise it keeps its default. The old list must therefore stay in place until the loop is
    // done.
    if (i < rec.waypoints.size() && rec.waypoints[i].head.kind == g.kind) s.head.f_0c = rec.waypoints[i].head.f_0c;
    s.head.pos = g.pos.to_saved();
    s.head.kind = g.kind;
    s.head.dx = static_cast<std::uint8_t>(g.dx);
    s.head.dy = static_cast<std::uint8_t>(g.dy);
    // Waypoints of kind 3 and above are saved without these two bytes.
    if (g.kind < 3) s.f_08 = std::array<std::uint8_t, 2>{g.b8, g.b9};
    saved.push_back(s);
  }
  rec.waypoints = std::move(saved);
}

}  // namespace

void park_car(world::World& w, people::PeopleRun& run, ObjId car) { park(w, run.tables.map, run.stubs, car); }

// With no base map the search starts from the world's place_map, and a failed search goes unnoted.
void park_car(world::World& w, ObjId car) { park(w, nullptr, nullptr, car); }

}  // namespace sim::vehicles::park_car
