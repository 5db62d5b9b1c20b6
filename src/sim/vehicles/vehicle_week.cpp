/*
 * Resets road vehicles for a new week on a lent map. vehicle_week takes one vehicle through the
 * numbered steps: slots released, moved onto a lane, slots refilled, speeds and flag bytes reset.
 * free_vehicles_week does this for the vehicles of two object lists; pool_cars_week first puts
 * each car at a stop near a given place and retires it afterwards. Records are changed as copies
 * and stored at the end of each vehicle's turn, while tile flags change on the lent map and are
 * recorded once after the loop.
 */
#include "sim/vehicles/vehicle_week.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/fatal.hpp"
#include "base/text.hpp"
#include "sim/core/traces.hpp"
#include "sim/law/police_car/go_to_plan.hpp"
#include "sim/map/path/grid.hpp"
#include "sim/map/path/lanes.hpp"
#include "sim/vehicles/vehicle/flag_bytes.hpp"
#include "sim/vehicles/vehicle_leave/week_map.hpp"
#include "sim/vehicles/vehicle_slots_run.hpp"
#include "sim/core/trig.hpp"
#include "sim/vehicles/vehicle_retire.hpp"
#include "sim/vehicles/vehicle_route/park.hpp"
#include "sim/world/world.hpp"

namespace sim::vehicles::vehicle_week {

namespace {

namespace fb = vehicle::flag_bytes;
namespace slots_run = vehicle_slots_run;
using world::Pos;
using world::World;
using world::object::Class;
using world::object::ObjData;

constexpr std::uint8_t TRUCK_KIND = 12, CAR_KIND = 13;
constexpr std::uint32_t STANDS = 0x80, MARKS = 0xE0;  // flags2c bits 7 and 5 to 7
constexpr std::uint32_t JUNCTION_TILE = 0x10;
constexpr std::uint8_t DEPTH = 12;

// The range test must come first, as is_dead and obj take the id as an index.
bool road_vehicle(const World& w, ObjId id) {
  if (id >= w.objects.size() || w.is_dead(id)) return false;
  const auto& d = w.obj(id).data;
  return d.get_if<rec::Car>() || d.get_if<rec::Truck>();
}

// Needs a car or truck record, because the truck pointer is used without a test; callers check
// road_vehicle first.
rec::Vehicle& vehicle_of(ObjData& d) {
  if (auto* c = d.get_if<rec::Car>()) return c->base;
  return d.get_if<rec::Truck>()->base;
}

world::map::Tile* week_tile(world::map::Map& week, std::int32_t x, std::int32_t y) { return week.tile_mut(x, y).tile; }


bool tramway_at(const world::map::Map& m, std::int32_t x, std::int32_t y) {
  return map::path::tramway_block(map::path::block_type(m, x, y));
}

// The header's tile and lane offsets, on the new tile's list.
void seat_header(World& w, ObjId id, rec::Vehicle& v, const Pos& at, const std::optional<Lane>& lane) {
  v.base.pos.x = at.x;
  v.base.pos.y = at.y;
  v.base.pos.sx = static_cast<std::uint8_t>(lane ? lane->sx : at.sx);
  v.base.pos.sy = static_cast<std::uint8_t>(lane ? lane->sy : at.sy);
  // Leaves the old list before joining the new one, so the vehicle is not listed on two tiles.
  w.tile_people.leave(id);
  w.tile_people.join(id, v.base.pos.x, v.base.pos.y);
}

// With 16 directions a facing of 12 gives heading 12 and back heading (12 + 8) % 16 = 4. Zero
// directions would divide by zero, so both then take the raw facing.
void facing_pair(rec::Vehicle& v, std::uint8_t dirs) {
  const std::uint8_t f = v.motion[2];
  if (dirs == 0) {
    v.base.heading = v.base.back_heading = f;
    return;
  }
  v.base.heading = static_cast<std::uint8_t>(f % dirs);
  v.base.back_heading = static_cast<std::uint8_t>((f % dirs + dirs / 2) % dirs);
}

std::string game_id_text(const rec::Vehicle& v) { return v.course.size() > 7 ? base::cat(v.course[7]) : "none"; }

std::string hex(std::uint32_t v) {
  char b[16];
  std::snprintf(b, sizeof b, "0x%X", v);
  return b;
}

bool trace_on() { return core::traces::VEHICLE.on(); }

}  // namespace

// The copy follows the tile order of the map, and record_marks pairs the two by index, so both
// must come from the same map.
std::vector<world::map::Flags2c> snapshot(const world::map::Map& week) {
  std::vector<world::map::Flags2c> out;
  out.reserve(week.tiles.size());
  for (const auto& t : week.tiles) out.push_back(t.flags2c);
  return out;
}

std::size_t record_marks(World& w, const world::map::Map& week, std::span<const world::map::Flags2c> before) {
  // A block is 5 tiles wide. On a map 10 blocks wide a row has 50 tiles, so tile 123 is x 23, y 2.
  // A width of zero or less gives row 0, which stops the loop before it divides.
  const std::size_t row = static_cast<std::size_t>(std::max(0, week.width)) * 5;
  std::size_t n = 0;
  for (std::size_t i = 0; i < week.tiles.size() && i < before.size() && row > 0; ++i) {
    const world::map::Flags2c old = before[i], now = week.tiles[i].flags2c;
    if (old == now) continue;
    // The bits lost come first, then the bits gained: a change from 0x60 to 0x80 is stored as 0x60
    // and 0x80. Bits that stayed are not mentioned.
    w.vehicle_places.push_back(world::TileMark{old & ~now, now & ~old, static_cast<std::int16_t>(i % row),
                                                    static_cast<std::int16_t>(i / row)});
    ++n;
  }
  return n;
}


std::optional<KindEntry> kind_entry(const World& w, const ObjData& d) {
  std::size_t entry = 3;
  if (const auto* c = d.get_if<rec::Car>()) {
    // Cars of kind 7 and up have no entry, and callers then fall back on a default KindEntry.
    // Trucks use entry 3, the same one as cars of kind 3.
    if (c->kind >= 7) return std::nullopt;
    entry = c->kind;
  } else if (!d.get_if<rec::Truck>()) {
    return std::nullopt;
  }
  const auto& table = w.chunk_values.chunk14_head;
  // Entry 3 starts at byte 33 and reads bytes 33, 37 and 40. The shift is cut to 0 to 31.
  const std::size_t at = entry * 11;
  return KindEntry{table[at], table[at + 4], static_cast<std::uint8_t>(table[at + 7] & 31)};
}

// Facings are quarter turns of the kind's direction count: with 16 directions the four cases face
// 8, 0, 12 and 4. The offset sits 4 to one side of 48, across the direction of travel.
std::optional<Lane> lane_of(std::uint8_t street_kind, std::uint8_t dirs) {
  switch (street_kind) {
    case 0: case 8: return Lane{static_cast<std::uint8_t>(dirs / 2), 52, 48};
    case 1: case 9: return Lane{0, 44, 48};
    case 2: case 10: return Lane{static_cast<std::uint8_t>(3 * dirs / 4), 48, 52};
    case 3: case 11: return Lane{static_cast<std::uint8_t>(dirs / 4), 48, 44};
    default: return std::nullopt;
  }
}

Motion motion(std::uint8_t facing, std::uint8_t shift) {
  static const core::trig::Tables trig = core::trig::Tables::build();
  // The cast wraps the angle to 0 to 255. Facing 5 with shift 4 gives 80: both signs are 1, the
  // nearest axis is 64, so k is 16, mx is 65536 and my is tangents[16].
  const std::int32_t a = static_cast<std::uint8_t>(static_cast<std::uint32_t>(facing) << shift);
  Motion m;
  m.sx = a == 0 || a == 128 ? 0 : a < 128 ? 1 : -1;
  m.sy = a < 64 ? -1 : a == 64 ? 0 : a < 192 ? 1 : a == 192 ? 0 : -1;
  std::int32_t k = 32;
  // The list includes 256 so that angles just below a full turn measure to it: 250 gives 6. The
  // result is at most 32, which bounds the table index.
  for (std::int32_t axis : {0, 64, 128, 192, 256}) k = std::min(k, std::abs(a - axis));
  const std::int32_t t = trig.tangents[static_cast<std::size_t>(k)];
  const bool along_x = (a >= 32 && a < 96) || (a >= 160 && a < 224);
  m.mx = along_x ? 65536 : t;
  m.my = along_x ? t : 65536;
  m.minor = m.mx < m.my ? m.sx : m.sy;
  m.b8 = m.mx == m.my ? 3 : 4;
  return m;
}

std::vector<world::Waypoint> to_path(std::span<const rec::Waypoint> saved) {
  std::vector<world::Waypoint> out;
  vehicle_slots_run::working_route(saved, out);
  return out;
}

std::vector<rec::Waypoint> to_saved(std::span<const world::Waypoint> route) {
  std::vector<rec::Waypoint> out;
  out.reserve(route.size());
  for (const auto& p : route) {
    rec::Waypoint s;
    s.head.pos = p.pos.to_saved();
    s.head.kind = p.kind;
    s.head.dx = static_cast<std::uint8_t>(p.dx);
    s.head.dy = static_cast<std::uint8_t>(p.dy);
    s.head.f_0c = 0;
    // Only kinds below 3 store b8 and b9; for other kinds the two values are dropped on saving.
    if (p.kind < 3) s.f_08 = std::array<std::uint8_t, 2>{p.b8, p.b9};
    out.push_back(s);
  }
  return out;
}

void go_to_plan_week(World& w, world::map::Map& week, ObjId id, rec::Vehicle& v, std::uint32_t b0_word,
                     std::uint32_t& b1_word, std::uint32_t& b158_word, std::uint8_t dirs) {
  law::police_car::PlanRequest r;
  const auto stored = w.car_targets.find(id);
  // With no stored target the request carries Pos::none(), and the planner is still asked.
  r.go_to = stored != w.car_targets.end() ? stored->second : Pos::none();
  r.path = to_path(v.waypoints);
  if (const world::map::Tile* t = week.tile(v.pos.x, v.pos.y)) r.tile = *t;
  r.b0_word = b0_word;
  r.b1_word = b1_word;
  r.b158_word = b158_word;
  r.pos = Pos::from_saved(v.base.pos);
  r.dest = Pos::from_saved(v.pos);
  r.mode = v.motion[7];
  r.has_plan = v.drive_plan.has_value();
  r.plan_kind = v.drive_plan ? v.drive_plan->kind : 0;
  r.dir = v.motion[2];
  r.dirs = dirs;
  const auto marks = law::police_car::go_to_plan(week, w.rng, r);
  // The two flag words go back to the caller even when the planner returns no marks. The route,
  // position, mode and plan are taken over only when there are marks.
  b1_word = r.b1_word;
  b158_word = r.b158_word;
  if (marks.empty()) return;
  for (const auto& m : marks)
    if (world::map::Tile* t = week_tile(week, m.x, m.y)) t->flags2c = (t->flags2c & ~m.clear) | m.set;
  // The planner cleared the target, so the stored one must go too or the next request would carry
  // it again.
  if (r.go_to == Pos::none()) w.car_targets.erase(id);
  v.waypoints = to_saved(r.path);
  v.pos = r.dest.to_saved();
  v.motion[7] = r.mode;
  if (!v.drive_plan && r.has_plan) v.drive_plan = rec::DrivePlan{0, std::nullopt};
}

void vehicle_week(World& w, world::map::Map& week, ObjId id) {
  if (!road_vehicle(w, id)) return;
  // Record and links are copies until the last step. Calls below that go through the world's
  // objects still see the old record.
  ObjData data = w.obj(id).data;
  std::vector<world::object::Link> links = w.obj(id).links;
  rec::Vehicle& v = vehicle_of(data);
  const bool truck = data.get_if<rec::Truck>() != nullptr;

  // 1. The kind entry.
  const KindEntry kind = kind_entry(w, data).value_or(KindEntry{});
  // Read now because step 9 may change motion[7] and step 12 clears it; the refill needs the old
  // value.
  const std::uint8_t mark = v.motion[7];
  // 2. The slot set, without its tile link.
  slots_run::SlotSet set = slots_run::load_slots(v, links, week, slots_run::TurnCodes{});
  set.blocked = false;
  // 3. The first waypoint's slot 0 goes with the whole list.
  {
    const auto first = to_path(std::span(v.waypoints).first(std::min<std::size_t>(1, v.waypoints.size())));
    // The release needs the first waypoint, so it comes before the list is cleared.
    vehicle::slots::slot0_release(set, Pos::from_saved(v.base.pos), first, week);
    v.waypoints.clear();
  }
  // 4. The flag words.
  std::uint32_t b1_word = fb::widen(v.state_bits, fb::B1);
  std::uint32_t b158_word = set.b158_word;
  const bool plan_flag = (v.flags & 0x20) != 0;
  bool tramway = (v.flags & 0x80) != 0;

  // A vehicle off the map skips steps 5 to 10, but still gets its slots, speeds and flag bytes
  // reset.
  if (v.pos.x != -1 && v.pos.y != -1) {
    // 5. Onto a lane.
    Pos at = Pos::from_saved(v.pos);
    map::path::lane_spot(week, w.rng, at);
    v.pos = at.to_saved();
    // 6. Facing and lane offsets from the street kind.
    std::optional<Lane> lane;
    if (world::map::Tile* t = week_tile(week, at.x, at.y)) {
      lane = lane_of(t->street_kind, kind.dirs);
      if (lane) v.motion[2] = lane->facing;
      t->flags2c = (t->flags2c & ~MARKS) | STANDS;
    }
    // 7. A junction held with a granted lane is left off its tile.
    if (set.junction >= 0 && (set.lane_word & vehicle::slots::lane::GRANTED) != 0) {
      const world::map::Tile* t = week.tile(at.x, at.y);
      // The junction is told first, with the lane word still intact; step 13 clears both fields
      // for every vehicle.
      if (!t || (t->flags2c & JUNCTION_TILE) == 0) {
        slots_run::JWorld jw{w.game, w.game_links, w.objects};
        jw.call(1, set.junction, id, set.lane_word);
        set.junction = -1;
      }
    }
    // 8. Tramway flag, header and tile list.
    tramway = tramway_at(week, at.x, at.y);
    seat_header(w, id, v, at, lane);
    // 9. A pending go-to plan.
    if ((v.state_bits & 0x02) != 0) go_to_plan_week(w, week, id, v, set.b0_word, b1_word, b158_word, kind.dirs);
    // 10. Fresh part lists.
    const auto& parts = w.assets ? w.assets->vehicle_parts : std::nullopt;
    const std::size_t type = v.base.sprite & 0xFF;
    // The part count comes from the assets when they list the type; otherwise the lists keep their
    // present length.
    const std::size_t n = parts && type < parts->size() ? (*parts)[type] : v.list_a.size();
    v.list_a.assign(n, 0xFF);
    v.list_b.assign(n, 0);
    v.f_24 = 0;
  }
  // 11. The lane slots again.
  set.b158_word = b158_word;
  {
    // Step 3 emptied the list, so this route has points only if the go-to plan supplied a new one.
    const auto route = to_path(v.waypoints);
    slots_run::JWorld jw{w.game, w.game_links, w.objects};
    slots_run::refill(set, Pos::from_saved(v.base.pos), route, week, w.tile_people.lists, jw, w.rng,
                      slots_run::Driven{id, truck ? TRUCK_KIND : CAR_KIND, mark});
  }
  // 12. The halted flag.
  v.motion[7] = 0;
  // Drawn even when the plan flag rules out halting, so the flag does not shift the random
  // sequence. About one vehicle in seven halts: 14 does, 15 does not.
  const std::uint32_t d = w.rng.next();
  const bool halted = d % 7 == 0 && !plan_flag;
  // 13. Speeds and the lane state of a vehicle starting a week.
  const std::uint8_t speed = static_cast<std::uint8_t>(kind.speed + ((b158_word >> 2) & 1));
  v.motion[0] = v.motion[1] = v.motion[8] = speed;
  v.motion[3] = v.motion[6] = 0;
  set.lane_word = 0;
  set.junction = -1;
  set.depth = DEPTH;
  // 14. Stored; the junction queue neighbours go.
  slots_run::store_slots(set, v, links);
  // Clears the queue links in this vehicle's copy only; links held by other objects are not
  // touched here.
  for (auto& l : links)
    if (l.field == slots_run::QUEUE_NEXT || l.field == slots_run::QUEUE_PREV) l.target = world::object::Null{};
  // 15. The flag bytes.
  const std::uint8_t filled = fb::narrow(set.b0_word, fb::B0);
  // Bits 0 and 5 stay, bits 1 to 4 come from the slot set, bit 7 is the tramway and bit 6 is
  // dropped. Old flags 0x61, filled 0x06 and a tramway give 0xA7.
  v.flags = static_cast<std::uint8_t>((v.flags & 0x21) | (filled & 0x1E) | (tramway ? 0x80 : 0));
  // Also clears bit 1, the pending go-to request that step 9 looks at, so the request does not
  // last beyond this pass.
  v.state_bits = static_cast<std::uint8_t>((fb::narrow(b1_word, fb::B1) & 0xFC) | (halted ? 1 : 0));
  v.bits_158 = static_cast<std::uint8_t>(fb::narrow(b158_word, fb::B158) & 0x1F);
  facing_pair(v, kind.dirs);
  // 16. Written back.
  auto& o = w.obj_mut(id);
  o.links = std::move(links);
  // Moves the copy away, so `v` must not be used after this.
  if (o.data.get_if<rec::Car>() || o.data.get_if<rec::Truck>()) o.data = std::move(data);
}

WeekCounts free_vehicles_week(World& w) {
  const auto lent = vehicle_leave::lend_week_map(w);
  world::map::Map& week = *lent;
  // The ids are copied out of the two lists, so changes to the lists during the loop do not
  // disturb it.
  std::vector<ObjId> ids = w.lists.rows[13];
  ids.insert(ids.end(), w.lists.rows[14].begin(), w.lists.rows[14].end());
  WeekCounts c;
  for (ObjId id : ids) {
    if (id >= w.objects.size() || w.is_dead(id)) continue;
    // Counts living objects, including one that vehicle_week then leaves alone because it holds no
    // car or truck record.
    ++c.vehicles;
    vehicle_week(w, week, id);
  }
  c.marks = lent.record_marks(w);
  return c;
}

void take_stop_route(std::vector<rec::Waypoint>& saved, std::span<const world::Waypoint> found) {
  // Keeps the saved points up to the found route's length and rewrites only the last. With 5 saved
  // and 3 found, the first two stay as they were and the third gets the found end. An empty side
  // empties the result, so back() is not reached.
  saved.resize(std::min(saved.size(), found.size()));
  if (saved.empty()) return;
  auto& last = saved.back();
  last.head.pos = found.back().pos.to_saved();
  if (last.f_08) (*last.f_08)[1] = found.back().b9;
}

void place_pool_car(World& w, world::map::Map& week, ObjId id, const Pos& place) {
  if (!road_vehicle(w, id)) return;
  ObjData data = w.obj(id).data;
  rec::Vehicle& v = vehicle_of(data);
  // The new vehicle number goes into course[7], so eight values must be there.
  if (v.course.size() < 8) base::fatal(base::cat("vehicle ", id, ": course holds ", v.course.size(), " values, not 8"));
  // 1, 2.
  const KindEntry kind = kind_entry(w, data).value_or(KindEntry{});
  // Done while v.pos still names the old tile; step 8 overwrites it with the stop.
  if (world::map::Tile* t = week_tile(week, v.pos.x, v.pos.y)) t->flags2c &= ~MARKS;
  // 3. The stop request.
  const std::uint32_t flags158 = fb::widen(v.bits_158, fb::B158);
  const Pos header = Pos::from_saved(v.base.pos);
  vehicle_route::StopVehicle sv{header, v.motion[2], kind.dirs, week.tile(header.x, header.y), flags158};
  // A working copy for the stop search. The saved route changes only if a stop route is found.
  std::vector<world::Waypoint> route = to_path(v.waypoints);
  // 4 to 6. The stop, traced.
  if (trace_on())
    std::fputs(base::cat("VEHICLE_STOP pre id=", game_id_text(v), " at=", place.debug(), " pos=", header.debug(),
                         " old=", Pos::from_saved(v.pos).debug(), " flags158=", hex(flags158), " q=",
                         world::debug(route), "\n")
                   .c_str(),
               stderr);
  const vehicle_route::StopFound stop = vehicle_route::find_stop(week, w.rng, route, sv, place, true);
  if (trace_on())
    std::fputs(base::cat("VEHICLE_STOP post id=", game_id_text(v), " stop=", stop.pos.debug(),
                         " route=", stop.found ? "true" : "false", " q=", world::debug(route), "\n")
                   .c_str(),
               stderr);
  // 7. The record's route takes the found one's end.
  if (stop.found) take_stop_route(v.waypoints, route);
  // 8. At the stop.
  v.pos = stop.pos.to_saved();
  std::optional<Lane> lane;
  if (world::map::Tile* t = week_tile(week, stop.pos.x, stop.pos.y)) {
    lane = lane_of(t->street_kind, kind.dirs);
    if (lane) v.motion[2] = lane->facing;
    // Adds the standing bit and keeps the tile's other marks, where vehicle_week replaces all
    // three.
    t->flags2c |= STANDS;
  }
  // 9, 10, 11.
  v.course[7] = w.take_vehicle_ids();
  v.flags = static_cast<std::uint8_t>((v.flags & 0x7F) | (tramway_at(week, stop.pos.x, stop.pos.y) ? 0x80 : 0));
  seat_header(w, id, v, stop.pos, lane);
  // 12, 13. Standing, with the motion of its facing.
  v.motion[7] = 0;
  v.motion[1] = 4;
  const Motion m = motion(v.motion[2], kind.shift);
  const std::array<std::int32_t, 6> words{m.mx, m.my, m.sx, m.sy, 0, m.minor};
  // Six words fill course[0] to course[5]; course[6] is left alone and course[7] already holds the
  // new number.
  for (std::size_t i = 0; i < words.size(); ++i) v.course[i] = static_cast<std::uint32_t>(words[i]);
  v.motion[8] = m.b8;
  // 14, 15.
  v.junction = static_cast<std::uint32_t>(-1);
  v.bits_140 = 0;
  v.depth = DEPTH;
  v.bits_158 &= 0x1F;
  const std::uint32_t d = w.rng.next();
  // Bit 0 is drawn at random and bit 1 is cleared, so the vehicle_week call that follows in
  // pool_cars_week finds no pending go-to plan.
  v.state_bits = static_cast<std::uint8_t>((v.state_bits & 0xFC) | (d & 1));
  // 16.
  auto& o = w.obj_mut(id);
  if (o.data.get_if<rec::Car>() || o.data.get_if<rec::Truck>()) o.data = std::move(data);
  // Must follow the store, because the new number was only in the copy until then.
  w.sync_game_id(id);
}

std::size_t pool_cars_week(World& w, std::span<const ObjId> ids, const Pos& place) {
  if (ids.empty()) return 0;
  const auto lent = vehicle_leave::lend_week_map(w);
  world::map::Map& week = *lent;
  std::size_t n = 0;
  // Walks a copy of the ids, as the span may view a list that retiring a vehicle changes.
  for (ObjId id : std::vector<ObjId>(ids.begin(), ids.end())) {
    if (id >= w.objects.size() || w.is_dead(id)) continue;
    place_pool_car(w, week, id, place);
    vehicle_week(w, week, id);
    if (road_vehicle(w, id)) {
      const auto& d = w.obj(id).data;
      const auto& pos = d.get_if<rec::Car>() ? d.get_if<rec::Car>()->base.pos : d.get_if<rec::Truck>()->base.pos;
      // vehicle_week has just marked this tile as stood on; the marks go before the car is
      // retired, or they would be recorded for a car that is gone.
      if (world::map::Tile* t = week_tile(week, pos.x, pos.y)) t->flags2c &= ~MARKS;
    }
    w.tile_people.leave(id);
    w.facing_set.erase(id);
    vehicle_retire::retire_vehicle(w, id, true);
    ++n;
  }
  // Runs once after the loop, so marks set and cleared again within it leave no net change to
  // record.
  lent.record_marks(w);
  return n;
}

}  // namespace sim::vehicles::vehicle_week
