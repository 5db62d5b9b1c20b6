#include "sim/vehicles/vehicle_run/drive.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <optional>

#include "base/fatal.hpp"
#include "base/scratch.hpp"
#include "base/text.hpp"
#include "sim/world/map.hpp"
#include "sim/map/path/doors.hpp"
#include "sim/map/path/lanes.hpp"
#include "sim/people/stubs.hpp"
#include "sim/people/tick_state.hpp"
#include "sim/vehicles/vehicle_tick.hpp"
#include "sim/vehicles/vehicle/core.hpp"
#include "sim/vehicles/vehicle/flag_bytes.hpp"
#include "sim/vehicles/vehicle_stop.hpp"
#include "sim/vehicles/vehicle_run/draw_count.hpp"
#include "sim/vehicles/vehicle_run/plan_retry.hpp"
#include "sim/vehicles/vehicle_slots_run.hpp"
#include "sim/vehicles/vehicle_route/dest.hpp"
#include "sim/vehicles/vehicle_route/road_map.hpp"
#include "sim/world/game_fields.hpp"
#include "sim/world/world.hpp"

namespace sim::vehicles::vehicle_run {

namespace {

namespace vh = vehicle;
namespace vsr = vehicle_slots_run;
namespace vr = vehicle_route;
using world::Pos;
using world::object::Class;
using SavedWaypoint = formats::save::objects::vehicle::Waypoint;
using vehicle_move::MovePos;
using world::object::ObjId;

constexpr std::string_view EIGHTH_ROUND = "Vehicle_move: an 8th round in one tick (the original has no cap)";
constexpr std::string_view NO_CRUISE = "Vehicle_move cruise: no destination found (the original loops for ever)";
constexpr std::string_view FOLLOW_PLAN = "Vehicle_move drive plan 2 / 3 (follow)";
constexpr std::string_view RUNAWAY = "Vehicle_route: runaway search (GR1-GR3)";
constexpr std::string_view CRUISE_CAP = "Vehicle_move cruise: draw cap reached";
constexpr std::size_t ROUNDS = 8;
// A fill of the lane slots reads the route up to its first drive point and
// at most one more drive point for each slot.
constexpr std::size_t FILL_GOALS = vh::slots::SLOTS + 1;
constexpr std::uint64_t CRUISE_DRAWS = 2000000;

enum class Outcome : std::uint8_t { Exhausted, Waiting, StopGoal, Spent };

bool road_class(Class c) { return c == Class::Tram || c == Class::Truck || c == Class::Car; }

// A goal as the saved route holds it, with the f_0c it keeps.
void saved_goal(const world::Waypoint& g, std::uint32_t f_0c, SavedWaypoint& s) {
  s.head.pos = {g.pos.x, g.pos.y, static_cast<std::uint8_t>(g.pos.sx), static_cast<std::uint8_t>(g.pos.sy)};
  s.head.kind = g.kind;
  s.head.dx = static_cast<std::uint8_t>(g.dx);
  s.head.dy = static_cast<std::uint8_t>(g.dy);
  s.head.f_0c = f_0c;
  if (g.kind < 3) s.f_08 = std::array<std::uint8_t, 2>{g.b8, g.b9};
  else s.f_08.reset();
}

// Writes the goals over the saved route: goal i keeps the f_0c of saved
// entry skip + i - fresh (none for the first `fresh`, put in front).
// Rewritten in place, so a long route keeps its own buffer: goal i reads
// its entry before the write order reaches it.
void write_route(std::span<const world::Waypoint> goals, std::vector<SavedWaypoint>& out, std::size_t fresh,
                 std::size_t skip) {
  const std::size_t n = goals.size(), old_n = out.size();
  if (n > old_n) out.resize(n);
  SavedWaypoint* saved = out.data();
  auto put = [&](std::size_t i) {
    std::uint32_t f_0c = 0;
    if (i >= fresh && skip + (i - fresh) < old_n) f_0c = saved[skip + (i - fresh)].head.f_0c;
    saved_goal(goals[i], f_0c, saved[i]);
  };
  if (skip >= fresh)
    for (std::size_t i = 0; i < n; ++i) put(i);
  else
    for (std::size_t i = n; i-- > 0;) put(i);
  if (n < old_n) out.resize(n);
}

// The slot set as load_slots gave it, kept for the store's test of what the
// drive changed: its fields, its first slots and, once read, the later ones.
struct LoadedSlots {
  explicit LoadedSlots(const vsr::SlotSet& s)
      : blocked(s.blocked), blocker(s.blocker), lane_word(s.lane_word), junction(s.junction), depth(s.depth) {
    std::copy_n(s.slots.begin(), vsr::HEAD_SLOTS, slots.begin());
  }
  bool blocked;
  ObjId blocker;
  std::uint32_t lane_word;
  std::int32_t junction;
  std::uint8_t depth;
  vh::slots::Slots slots;  // the first HEAD_SLOTS until the later ones are read
};

// Whether store_slots writes the same record fields for the set as for the
// one loaded, of which the first `read` slots were read. The slots compare
// bytewise: a difference in padding only sends a set to the full store,
// which writes what the record holds.
bool stores_alike(const vsr::SlotSet& a, const LoadedSlots& b, std::size_t read) {
  constexpr std::size_t SLOT = sizeof a.slots[0];
  if (std::memcmp(a.slots.data(), b.slots.data(), vsr::HEAD_SLOTS * SLOT) != 0 || a.depth != b.depth ||
      a.lane_word != b.lane_word || a.junction != b.junction || a.blocked != b.blocked || a.blocker != b.blocker)
    return false;
  const std::size_t h = vsr::HEAD_SLOTS;
  return read <= h || std::memcmp(a.slots.data() + h, b.slots.data() + h, (read - h) * SLOT) == 0;
}

vh::KindRecord kind_record(const world::World& w, const world::object::ObjData& d) {
  vh::KindRecord k{};
  std::size_t entry;
  if (const auto* car = d.get_if<formats::save::objects::vehicle::Car>()) {
    if (car->kind > 6) return k;
    entry = car->kind;
  } else {
    entry = d.cls() == Class::Truck ? 3 : 4;
  }
  // The entry's bytes the table holds; a short table leaves the rest 0.
  const auto& table = w.chunk_values.chunk14_head;
  const std::size_t at = entry * k.size();
  if (at < table.size())
    std::copy_n(table.begin() + static_cast<std::ptrdiff_t>(at), std::min(k.size(), table.size() - at), k.begin());
  return k;
}

// The turn codes kept for the vehicle, none when it has no pending leave.
world::TurnCodes kept_codes(const DriveCtx& ctx, ObjId id) {
  if (ctx.leaves && id < ctx.leaves->size() && (*ctx.leaves)[id].present) return (*ctx.leaves)[id].codes;
  return {};
}

class Drive {
 public:
  // `started`, when given, is the vehicle's road state after a road_start
  // that answered true.
  Drive(world::World& w, DriveCtx& ctx, ObjId id, world::object::Object& obj,
        formats::save::objects::vehicle::Vehicle& v, vh::VehicleCore* started)
      : started_(started),
        w_(w),
        ctx_(ctx),
        id_(id),
        links_(obj.links),
        v_(v),
        map_(*ctx.map),
        notes_(*ctx.notes),
        jw_{w.game, w.game_links, w.objects},
        kind_(kind_record(w, obj.data)),
        ghost_(ctx.lod_level == 1),
        codes_(kept_codes(ctx, id)),
        set_(vsr::load_slots(v_, links_, map_, codes_, clears_wait_, vsr::HEAD_SLOTS)),
        loaded_(set_) {}

  void run();

 private:
  // ---- the working state ----
  vh::VehicleCore* started_;
  world::World& w_;
  DriveCtx& ctx_;
  ObjId id_;
  // The driven object's links, its write counted when the drive began.
  std::vector<world::object::Link>& links_;
  formats::save::objects::vehicle::Vehicle& v_;
  world::map::Map& map_;
  people::Stubs& notes_;
  vsr::JWorld jw_;
  vh::KindRecord kind_;
  bool ghost_;
  // Whether the load found a waiting link that a store clears.
  bool clears_wait_ = false;
  // The turn codes kept for the vehicle, which its slots are loaded with.
  world::TurnCodes codes_;
  // The lane slots: only the first HEAD_SLOTS until whole_slots() reads the
  // rest. Slot 0 and 1 and the other fields are read directly; every other
  // use goes through whole_slots().
  vsr::SlotSet set_;
  // The set as load_slots gave it from the record.
  LoadedSlots loaded_;
  bool whole_set_ = false;
  vh::VehicleCore core_;
  vehicle_move::Mover mv_;
  Pos pos_;
  Pos dest_;
  Plan plan_;
  std::uint8_t mode_ = 0;
  std::int32_t d_ = 0;
  std::size_t round_ = 0;
  bool entered_ = false;
  bool path_done_ = false;
  bool replaced_ = false;
  std::uint32_t skip_ = 0;
  std::size_t front_ = 0;  // goals put in front during the tick
  // The working path holds the goals of the saved entries before tail_, as
  // the drive changed them; the saved entries from tail_ on follow it
  // unchanged and are converted only when a step reads that far.
  std::size_t tail_ = 0;

  // The slot set with all its slots read; the later slots are the record's
  // in both copies, as nothing changed them before.
  vsr::SlotSet& whole_slots() {
    if (!whole_set_) {
      whole_set_ = true;
      vsr::load_rest_slots(set_, v_, map_, codes_, vsr::HEAD_SLOTS);
      std::copy(set_.slots.begin() + vsr::HEAD_SLOTS, set_.slots.end(), loaded_.slots.begin() + vsr::HEAD_SLOTS);
    }
    return set_;
  }
  vsr::Driven driven() const { return vsr::Driven{id_, v_.base.kind, v_.motion[7]}; }
  bool plan_flag() const { return (mv_.flags & 4) != 0; }
  const std::vector<world::Waypoint>& path() const { return mv_.waypoints; }
  std::vector<world::Waypoint>& path() { return mv_.waypoints; }
  std::span<const std::int32_t> tangents() const { return ctx_.tangents; }
  const world::Maneuvers& scripts() const {
    static const world::Maneuvers none;
    return ctx_.scripts ? *ctx_.scripts : none;
  }
  vr::RoadMap road_map() const { return vr::RoadMap::make(map_, w_.game); }
  void consumed(std::size_t n) { front_ = n >= front_ ? 0 : front_ - n; }
  bool tail_left() const { return tail_ < v_.waypoints.size(); }
  void take_one() { path().push_back(vsr::working_waypoint(v_.waypoints[tail_++])); }
  // At least n goals in the working path, or the whole route.
  void ensure(std::size_t n) {
    while (path().size() < n && tail_left()) take_one();
  }
  // As many goals as a fill of the lane slots reads, or the whole route.
  void ensure_fill() {
    std::size_t points = 0;
    for (const auto& g : path()) points += g.kind == 0;
    while (points < FILL_GOALS && tail_left()) {
      take_one();
      points += path().back().kind == 0;
    }
  }
  void whole() {
    path().reserve(path().size() + (v_.waypoints.size() - tail_));
    while (tail_left()) take_one();
  }
  // The working path with the rest of the saved route.
  std::vector<world::Waypoint> whole_copy() const {
    std::vector<world::Waypoint> all = path();
    for (std::size_t i = tail_; i < v_.waypoints.size(); ++i) all.push_back(vsr::working_waypoint(v_.waypoints[i]));
    return all;
  }
  // A move of the mover, on the whole route as well under QZ_ROUTE_VERIFY.
  template <class Move>
  std::int32_t move(MovePos& mp, Move go) {
    ensure(2);
    if (!ROUTE_VERIFY.on() || !tail_left()) return go(mv_, mp);
    vehicle_move::Mover plain = mv_;
    plain.waypoints = whole_copy();
    MovePos plain_mp = mp;
    const std::int32_t want = go(plain, plain_mp);
    const std::int32_t got = go(mv_, mp);
    vehicle_move::Mover short_form = mv_;
    short_form.waypoints = whole_copy();
    if (got != want || !(plain_mp == mp) || !(plain == short_form))
      base::fatal(base::cat("QZ_ROUTE_VERIFY: vehicle ", id_, " moves differently on the first ", path().size(),
                            " goals of its route than on all of it"));
    return got;
  }

  PlanState plan_state() { return PlanState{mv_, core_.b1_word, mode_, dest_, plan_, replaced_, skip_}; }
  void plan_retry() {
    if ((core_.b1_word & 0x40) == 0) return;
    whole();
    auto s = plan_state();
    go_to_plan_retry(map_, w_.vehicle_places, w_.rng, w_.car_targets, id_, pos_, s);
  }
  std::optional<world::Waypoint> park() {
    whole();
    TickSlots slots(whole_slots(), w_.tile_people.lists, jw_, driven());
    vr::NoSlots none;
    ParkCtx c{map_, w_.game, w_.rng, notes_, ghost_ ? static_cast<vr::SetDestSlots&>(none) : slots, v_.base.kind};
    auto s = plan_state();
    return deferred_park(c, pos_, s);
  }

  // The road tick's junction approach, which reads the whole slot set only
  // when it looks past the first slots.
  class SlotsApproach final : public vh::Approach, vsr::RestSlots {
   public:
    explicit SlotsApproach(Drive& d) : d_(d), x_(d.pos_.x), y_(d.pos_.y) {}
    std::uint8_t decide(vh::VehicleCore& core, std::int32_t& d, std::int32_t b, std::uint8_t top,
                        std::optional<std::uint8_t> leader) override {
      return vsr::junction_approach(core, d, b, top, leader.has_value(), leader.value_or(0), d_.set_, d_.map_, x_, y_,
                                    d_.v_.waypoints, d_.jw_, d_.id_, this);
    }
    void read() override { d_.whole_slots(); }

   private:
    Drive& d_;
    std::int16_t x_, y_;
  };

  // The level of detail's change to the loaded slots: a ghost (level 1)
  // releases them, a higher level fills an empty set.
  void thin_slots();
  void step_loop_pass(Outcome& out);
  Outcome step_loop();
  void enter_tile(const Pos& to);
  std::optional<std::uint32_t> slot1_flags() const;
  bool next_round() const { return round_ + 1 < ROUNDS; }
  bool path_exhausted();
  bool route_to(Pos target);
  bool cruise();
  void arrived() { w_.rider_words.push_back(id_); }
  void write_back(bool moved);
  void store_route();
};

void Drive::thin_slots() {
  if (ctx_.lod_level == 1) {
    if (set_.slots[0].x != -1) {
      ensure(1);
      auto& set = whole_slots();
      vh::slots::slot0_release(set, pos_, path(), map_);
      vh::slots::count_slots(set, map_, false);
      for (auto& s : set.slots) s = vh::slots::Slot{};
      set.blocked = false;
      set.depth = 0;
    }
  } else if (ctx_.lod_level >= 2 && set_.slots[0].x == -1) {
    ensure_fill();
    vsr::refill(whole_slots(), pos_, path(), map_, w_.tile_people.lists, jw_, w_.rng, driven());
  }
}

std::optional<std::uint32_t> Drive::slot1_flags() const {
  const auto& s = set_.slots[1];
  if (!s.on_road) return std::nullopt;
  const world::map::Tile* t = map_.tile(s.x, s.y);
  if (!t || t->kind != 0) return std::nullopt;
  return t->flags2c;
}

void Drive::enter_tile(const Pos& to) {
  entered_ = true;
  ensure(1);
  if (!ghost_) vh::slots::slot0_release(whole_slots(), to, path(), map_);
  w_.tile_people.leave(id_);
  w_.tile_people.join(id_, to.x, to.y);
  pos_ = to;
  plan_retry();
  if (mv_.flags2 & 1) park();
  if (!ghost_) {
    ensure_fill();
    vsr::refill(whole_slots(), pos_, path(), map_, w_.tile_people.lists, jw_, w_.rng, driven());
  }
  if (v_.base.kind != 8 && !plan_flag()) w_.rng.next();
}

Outcome Drive::step_loop() {
  while (d_ > 0) {
    // a. A vehicle stopped on the tile ahead: drive to the tile's edge.
    std::optional<world::Waypoint> goal;
    ensure(2);
    if (!path().empty()) goal = path()[0];
    if (const auto f = slot1_flags(); f && (*f & 0x80)) {
      const auto& s1 = set_.slots[1];
      const bool along_x = mv_.step_x == 65536;
      std::int8_t& o = along_x ? pos_.sx : pos_.sy;
      const bool fwd = (along_x ? mv_.sign_x : mv_.sign_y) > 0;
      const std::int32_t e = fwd ? 95 - o : o;
      if (d_ >= e) {
        d_ -= e;
        o = static_cast<std::int8_t>(fwd ? 95 : 0);
        const auto script5 = scripts().steps(5);
        if (!path().empty() && scripts().scripts.size() >= 6 && !script5.empty() && path()[0].kind == 0 &&
            (path()[0].pos.x != s1.x || path()[0].pos.y != s1.y)) {
          const world::Waypoint in{pos_, 1, 5, 0, path()[0].dx, path()[0].dy};
          path().insert(path().begin(), in);
          ++front_;
          goal = in;
        }
      }
    }
    // b, c. The plan retry and the deferred parking.
    plan_retry();
    if (mv_.flags2 & 1) {
      if (auto a = park(); a && goal) {
        goal->kind = a->kind;
        goal->b8 = a->b8;
        goal->b9 = a->b9;
        goal->dx = a->dx;
        goal->dy = a->dy;
      }
    }
    if (!goal) return Outcome::Exhausted;
    // e. The wait counter.
    if (mv_.wait != 0) {
      if (mv_.wait > ctx_.speed) {
        mv_.wait = static_cast<std::uint8_t>(mv_.wait - ctx_.speed);
        return Outcome::Waiting;
      }
      mv_.wait = 0;
    }
    // f, g. One step of the current goal.
    const std::int32_t step = ctx_.speed >= 11 ? std::min(d_, 96) : d_;
    std::int32_t rest = d_ - step;
    MovePos mp = MovePos::from(pos_);
    ensure(2);
    const std::size_t before = path().size();
    switch (goal->kind) {
      case 0:
      case 4: {
        mv_.flags2 = (mv_.flags2 & ~(0xFu << 3)) | (static_cast<std::uint32_t>(goal->dx) & 3) << 3 |
                     (static_cast<std::uint32_t>(goal->dy) & 3) << 5;
        const auto f = slot1_flags();
        const std::int32_t left = move(mp, [&](vehicle_move::Mover& m, MovePos& p) {
          return m.drive_straight(step, p, f.has_value(), static_cast<std::uint8_t>(f.value_or(0)));
        });
        if (left == 0) {
          d_ = rest;
        } else {
          d_ = std::max(left, 0) + rest;
          consumed(1);
          if (!path().empty() && path()[0].kind == 0 && (path()[0].b9 & 3) == 3) {
            whole();
            path().erase(path().begin());
            consumed(1);
            // The stop wait.
            mode_ = 6;
            skip_ += 2;
            std::uint8_t ticks = 0;
            if (!plan_flag()) ticks = static_cast<std::uint8_t>((w_.rng.next() & 127) + 64);
            const Pos here = mp.pos();
            map::path::add_stop(path(), here, plan_flag() ? 0 : 1, ticks, here);
            if (!path().empty()) {
              path()[0].b8 = 8;
              path()[0].b9 = 0;
            }
          }
        }
        break;
      }
      case 1: {
        if ((mv_.flags & 2) == 0)
          mv_.script_start(static_cast<std::uint16_t>(goal->b8 | goal->b9 << 8), scripts(), tangents());
        const std::int32_t left = move(mp, [&](vehicle_move::Mover& m, MovePos& p) {
          return m.drive_script(step, p, ctx_.speed, scripts(), tangents());
        });
        if (path().size() < before) consumed(before - path().size());
        if (mv_.wait != 0) rest = 0;
        d_ = left + rest;
        break;
      }
      case 3:
        d_ = 0;
        break;
      default:
        return Outcome::StopGoal;
    }
    // h. The new place.
    const Pos to = mp.pos();
    if (!to.same_tile(pos_)) {
      enter_tile(to);
    } else {
      pos_ = to;
    }
  }
  return Outcome::Spent;
}

bool Drive::route_to(Pos target) {
  whole();
  const world::map::Tile* here = map_.tile(pos_.x, pos_.y);
  const std::uint8_t street = here ? here->street_kind : 0;
  const bool moved = !target.same_tile(pos_);
  std::vector<world::Waypoint> old;
  if (moved) old = path();
  vr::DriveRecord rec;
  rec.route = std::move(path());
  rec.flags158 = mv_.flags2;
  rec.dest = dest_;
  rec.heading = mv_.dir;
  rec.dirs = mv_.dir_count;
  rec.tile_kind = street;
  const auto rm = road_map();
  const bool ok = vr::set_destination(rm, w_.rng, rec, pos_, target);
  path() = std::move(rec.route);
  if (ok) {
    if (moved) {
      vr::dest_marks(map_, dest_.x, dest_.y, rec.dest.x, rec.dest.y, plan_flag());
      dest_ = rec.dest;
    }
    if (here && here->kind == 0 && (here->flags2c & 0x80)) mode_ = 4;
  } else {
    notes_.hit(RUNAWAY);
    d_ = std::numeric_limits<std::int32_t>::min();
  }
  if (moved && !ghost_)
    vsr::set_destination_slots(whole_slots(), pos_, old, path(), map_, w_.tile_people.lists, jw_, w_.rng, driven());
  return ok && next_round();
}

bool Drive::cruise() {
  const std::uint32_t river = world::game_fields::river_word(w_.game);
  const std::int32_t first = static_cast<std::int32_t>(river & 0xFFFF), last = static_cast<std::int32_t>(river >> 16);
  const bool side_rule = ctx_.far != 0 && (pos_.y <= first - 5 || pos_.y >= last + 5);
  const world::map::Tile* here = map_.tile(pos_.x, pos_.y);
  const std::uint32_t start = w_.rng.state;
  for (std::uint32_t attempt = 0; attempt < 1000; ++attempt) {
    if (draws_between(start, w_.rng.state) >= CRUISE_DRAWS) {
      notes_.hit(CRUISE_CAP);
      return false;
    }
    auto c = map::path::random_vehicle_destination(map_, w_.rng, map::path::Xy{pos_.x, pos_.y}, 100000);
    if (!c) break;
    if (side_rule && attempt != 999 && c->y > first - 5 && c->y < last + 5) continue;
    map::path::road_door(map_, w_.rng, *c);
    map::path::lane_spot(map_, w_.rng, *c);
    const auto stop = map::path::find_stop_spiral(map_, w_.rng, mv_.dir, mv_.dir_count, here, *c);
    if (!stop || stop->x == pos_.x || stop->y == pos_.y) continue;
    const world::map::Tile* t = map_.tile(stop->x, stop->y);
    if (!t || (t->flags2c & 0xE0)) continue;
    return route_to(*stop);
  }
  notes_.hit(NO_CRUISE);
  return false;
}

bool Drive::path_exhausted() {
  whole();
  path_done_ = true;
  if (!plan_.present) return false;
  if (plan_.kind != 0 && plan_.kind != 4) {
    notes_.hit(FOLLOW_PLAN);
    return false;
  }
  const world::map::Tile* here = map_.tile(pos_.x, pos_.y);
  switch (mode_) {
    case 0: {
      const auto rm = road_map();
      if (plan_flag() && vr::at_dest(rm, dest_, pos_)) {
        dest_ = pos_;
        arrived();
        return false;
      }
      path().push_back(world::Waypoint{dest_, 1, 3, 0, 0, 0});
      const std::uint32_t f = mv_.dir, n = mv_.count();
      Pos front = pos_;
      if (f == 0) --front.y;
      else if (f == n / 4) ++front.x;
      else if (f == n / 2) ++front.y;
      else if (f == 3 * n / 4) --front.x;
      if (const world::map::Tile* t = map_.tile(front.x, front.y); t && t->kind == 0) {
        const std::uint32_t mask = plan_.kind == 4 ? 0x0F : 0x8F;
        const bool free_marks = plan_.kind != 4 || (t->flags2c & 0xC0) == 0;
        const std::uint8_t k = t->street_kind;
        if (free_marks && (t->flags2c & mask) == 0 && (k < 4 || (k >= 8 && k <= 11))) {
          path()[0].b8 = 9;
          path()[0].b9 = 0;
        }
      }
      mode_ = 1;
      if (here && here->kind == 0) vr::write_flags2c(map_, pos_.x, pos_.y, 0x80, 0);
      [[fallthrough]];
    }
    case 1: {
      if (plan_.kind == 4) return route_to(dest_);
      if (!plan_flag()) return cruise();
      const auto rm = road_map();
      if (vr::at_dest(rm, dest_, pos_)) {
        if (here && here->kind == 0) vr::write_flags2c(map_, pos_.x, pos_.y, 0x60, 0);
        dest_ = pos_;
        arrived();
        return false;
      }
      if (dest_.x == -1 && dest_.y == -1) return false;
      return route_to(dest_);
    }
    case 4: {
      const auto rm = road_map();
      bool test = true;
      if (here && here->kind == 0) {
        if (here->flags2c & 0x80) {
          mode_ = 1;
          test = false;
        } else if (here->flags2c & 0x20) {
          test = false;
          mode_ = 1;
          if (plan_flag() && vr::at_dest(rm, dest_, pos_)) {
            map::path::add_stop(path(), dest_, 0, 0, pos_);
            mode_ = 6;
          }
        }
      }
      if (test) {
        if (vr::at_dest(rm, dest_, pos_)) {
          if (!plan_flag()) {
            const std::uint32_t v = w_.rng.next();
            map::path::add_stop(path(), dest_, 1, static_cast<std::uint8_t>((v & 127) + 64), pos_);
          } else {
            map::path::add_stop(path(), dest_, 0, 0, pos_);
          }
          mode_ = 6;
        } else {
          mode_ = 1;
        }
      }
      return next_round();
    }
    case 6:
      mode_ = 0;
      return next_round();
    default:
      return false;
  }
}

void Drive::store_route() {
  auto& out = v_.waypoints;
  const std::size_t m = path().size(), old_n = out.size(), n = m + (old_n - tail_);
  std::size_t skip, fresh;
  if (path_done_ || replaced_) {
    fresh = 0;
    skip = skip_;
  } else {
    fresh = std::min(front_, n);
    const std::size_t old = n - fresh;
    skip = skip_ > old ? skip_ - old : 0;
  }
  // The saved entries after the working path keep their place behind it when
  // each would take its own f_0c: only the working path is written.
  if (tail_left() && fresh <= m && skip + m == tail_ + fresh) {
    std::vector<SavedWaypoint> plain;
    if (ROUTE_VERIFY.on()) {
      plain = out;
      write_route(whole_copy(), plain, fresh, skip);
    }
    if (m == tail_) {
      // Goal i takes the f_0c of its own entry (skip is fresh), which it
      // reads before it writes it: the working path is written in place.
      for (std::size_t i = 0; i < m; ++i) saved_goal(path()[i], i >= fresh ? out[i].head.f_0c : 0, out[i]);
    } else {
      base::Scratch<std::vector<SavedWaypoint>> kept;
      auto& head = *kept;
      head.resize(m);
      for (std::size_t i = 0; i < m; ++i) {
        const std::uint32_t f_0c = i >= fresh ? out[skip + (i - fresh)].head.f_0c : 0;
        saved_goal(path()[i], f_0c, head[i]);
      }
      if (m < tail_) out.erase(out.begin() + static_cast<std::ptrdiff_t>(m), out.begin() + static_cast<std::ptrdiff_t>(tail_));
      else out.insert(out.begin() + static_cast<std::ptrdiff_t>(tail_), m - tail_, SavedWaypoint{});
      std::copy(head.begin(), head.end(), out.begin());
    }
    if (ROUTE_VERIFY.on() && plain != out) {
      std::size_t at = 0;
      while (at < plain.size() && at < out.size() && plain[at] == out[at]) ++at;
      base::fatal(base::cat("QZ_ROUTE_VERIFY: vehicle ", id_, "'s saved route differs from the whole route's at entry ",
                            at, " (", out.size(), " entries written, ", plain.size(), " wanted)"));
    }
    return;
  }
  whole();
  write_route(path(), out, fresh, skip);
}

void Drive::write_back(bool moved) {
  if (moved) {
    if (!v_.drive_plan && plan_.present) v_.drive_plan = formats::save::objects::vehicle::DrivePlan{};
    v_.pos = {dest_.x, dest_.y, static_cast<std::uint8_t>(dest_.sx), static_cast<std::uint8_t>(dest_.sy)};
    store_route();
  }
  // d. The gap value comes from the slot set, which a fill may have redrawn.
  mv_.flags = (mv_.flags & ~(15u << 3)) | (set_.b0_word & (15u << 3));
  // e. The lane slots.
  // A set read only in part holds the record's later slots.
  world::TurnCodes codes;
  if (whole_set_)
    codes = stores_alike(set_, loaded_, vh::slots::SLOTS) ? vsr::store_loaded_slots(set_, v_, links_, clears_wait_)
                                                          : vsr::store_slots(set_, v_, links_);
  else
    codes = stores_alike(set_, loaded_, vsr::HEAD_SLOTS)
                ? vsr::store_loaded_slots(set_, v_, links_, clears_wait_, vsr::HEAD_SLOTS, codes_)
                : vsr::store_slots(set_, v_, links_, vsr::HEAD_SLOTS, codes_);
  if (ctx_.leaves) {
    if (ctx_.leaves->size() <= id_) ctx_.leaves->resize(id_ + 1);
    (*ctx_.leaves)[id_] = world::PendingLeave{1, codes};
  }
  // f. The record, through a local reference the byte stores cannot alias.
  auto& v = v_;
  const auto& mv = mv_;
  v.base.pos = {pos_.x, pos_.y, static_cast<std::uint8_t>(pos_.sx), static_cast<std::uint8_t>(pos_.sy)};
  v.motion[0] = core_.wanted_speed;
  v.motion[1] = mv.speed;
  v.motion[2] = mv.dir;
  v.motion[3] = mv.aux;
  v.motion[7] = mode_;
  v.motion[8] = mv.eff_speed;
  namespace fb = vh::flag_bytes;
  v.flags = fb::narrow(mv.flags, fb::B0);
  v.state_bits = fb::narrow(core_.b1_word, fb::B1);
  v.bits_158 = fb::narrow(mv.flags2, fb::B158);
  v.wait = mv.wait;
  v.script = static_cast<std::int16_t>(mv.script);
  v.script_step = static_cast<std::int16_t>(mv.step);
  v.script_action = static_cast<std::int16_t>(mv.action);
  std::uint32_t* course = &v.course[0];
  const std::int32_t words[7] = {mv.step_x, mv.step_y, mv.sign_x, mv.sign_y, mv.frac, mv.minor_sign, mv.step_left};
  for (std::size_t i = 0; i < 7; ++i) course[i] = static_cast<std::uint32_t>(words[i]);
  const auto& parts = core_.parts;
  const std::size_t n = std::min({parts.size(), v.list_a.size(), v.list_b.size()});
  for (std::size_t i = 0; i < n; ++i) {
    v.list_a[i] = parts[i].first;
    v.list_b[i] = parts[i].second;
  }
}

void Drive::run() {
  if (v_.course.size() < 7)
    base::fatal(base::cat("vehicle ", id_, " with ", v_.course.size(), " heading words"));
  pos_ = vsr::entity_pos(v_.base);
  auto& spare = w_.drive_spare;
  // The working path is built in thin_slots only for the slot passes that
  // read it; the mover's path starts again after the road tick.
  mv_.waypoints = std::move(spare.path);
  thin_slots();

  // The leader: the vehicle waited behind, when it is another with a record.
  std::optional<std::uint8_t> leader;
  if (!ghost_ && set_.blocked && set_.blocker != id_) {
    if (const auto* b = w_.objects.get(set_.blocker); b && b->data.cls() >= Class::Tram && b->data.cls() <= Class::Car)
      if (const auto* bv = b->data.vehicle()) leader = bv->motion[0];
  }

  if (started_) {
    core_ = std::move(*started_);
  } else {
    core_.parts = std::move(spare.parts);
    vh::VehicleCore::from_into(v_, core_);
  }
  std::optional<vh::FirstWaypoint> first;
  if (!v_.waypoints.empty()) {
    const auto& h = v_.waypoints[0];
    first = vh::FirstWaypoint{h.head.kind, h.f_08 ? (*h.f_08)[0] : std::uint8_t{0}};
  }
  const std::size_t saved_len = v_.waypoints.size();
  const world::map::Tile* under = map_.tile(pos_.x, pos_.y);
  vh::NoApproach no_approach;
  SlotsApproach approach(*this);
  vh::Approach& decide = ghost_ ? static_cast<vh::Approach&>(no_approach) : approach;
  const auto road =
      started_ ? vh::road_on(core_, kind_, ctx_.speed, leader, first ? &*first : nullptr, under != nullptr,
                             under ? under->flags2c : 0, w_.rng, decide)
               : vh::tick_road(core_, kind_, *ctx_.frames, ctx_.speed, leader, first ? &*first : nullptr,
                               under != nullptr, under ? under->flags2c : 0, w_.rng, decide);
  if (first && v_.waypoints.size() == saved_len && v_.waypoints[0].f_08) (*v_.waypoints[0].f_08)[0] = first->b8;
  set_.b0_word = core_.b0_word;
  pos_.sx = static_cast<std::int8_t>(core_.sx);
  pos_.sy = static_cast<std::int8_t>(core_.sy);

  // The mover, from the record as the road tick left it; its path is
  // converted as the drive reads it.
  path().clear();
  tail_ = 0;
  mv_.flags = core_.b0_word;
  mv_.flags2 = core_.b158_word;
  const std::uint32_t* course = &v_.course[0];
  mv_.step_x = static_cast<std::int32_t>(course[0]);
  mv_.step_y = static_cast<std::int32_t>(course[1]);
  mv_.sign_x = static_cast<std::int32_t>(course[2]);
  mv_.sign_y = static_cast<std::int32_t>(course[3]);
  mv_.frac = static_cast<std::int32_t>(course[4]);
  mv_.minor_sign = static_cast<std::int32_t>(course[5]);
  mv_.step_left = static_cast<std::int32_t>(course[6]);
  mv_.script = static_cast<std::uint16_t>(v_.script);
  mv_.step = static_cast<std::uint16_t>(v_.script_step);
  mv_.action = static_cast<std::uint16_t>(v_.script_action);
  mv_.fast_limits = {kind_[4], kind_[5]};
  mv_.dir = v_.motion[2];
  mv_.aux = v_.motion[3];
  mv_.speed = core_.speed;
  mv_.eff_speed = core_.eff_speed;
  mv_.wait = v_.wait;
  mv_.dir_count = kind_[0];
  mv_.dir_shift = kind_[7];
  dest_ = Pos{v_.pos.x, v_.pos.y, static_cast<std::int8_t>(v_.pos.sx), static_cast<std::int8_t>(v_.pos.sy)};
  plan_ = Plan{v_.drive_plan.has_value(), v_.drive_plan ? v_.drive_plan->kind : std::uint8_t{0}};
  mode_ = core_.mode;
  skip_ = static_cast<std::uint32_t>(saved_len);

  const bool moving = road.code == 1;
  if (moving) {
    if (mode_ == 1) mode_ = 4;
    if (kind_[0] != 0) {
      d_ = road.d;
      for (round_ = 0; round_ < ROUNDS; ++round_) {
        if (round_ == ROUNDS - 1) notes_.hit(EIGHTH_ROUND);
        entered_ = false;
        const Outcome out = step_loop();
        if (entered_ && v_.base.kind != 8) {
          const auto* b = map_.on_map(pos_.x, pos_.y) ? map_.block_of(pos_.x, pos_.y) : nullptr;
          const bool tram = b && b->block_type >= 34 && b->block_type <= 37;
          mv_.flags = tram ? (mv_.flags | 1u) : (mv_.flags & ~1u);
        }
        bool again = false;
        if (out == Outcome::StopGoal && !ghost_) {
          whole();
          const auto r = vehicle_stop::stop_step(mv_, pos_, whole_slots(), map_, core_.b1_word, mode_, plan_.present, plan_.kind,
                                                 ctx_.speed, d_);
          if (r & vehicle_stop::APPENDED) ++skip_;
          if (r & vehicle_stop::ARRIVED) arrived();
          d_ = vehicle_stop::pass_of(r);
          again = d_ > 0 && next_round();
        } else if (out == Outcome::Exhausted) {
          again = path_exhausted();
        }
        if (!again) break;
      }
    }
  }
  core_.sx = static_cast<std::uint8_t>(pos_.sx);
  core_.sy = static_cast<std::uint8_t>(pos_.sy);
  write_back(moving);
  spare.path = std::move(mv_.waypoints);
  spare.path.clear();
  spare.parts = std::move(core_.parts);
  spare.parts.clear();
}

// At the full level of detail, a road tick that ends in its first half: the
// record takes that half's changes, and the lane slots, which no step reads
// or changes then, are stored as loaded without being read. False, with
// `core` the started road state, when the vehicle goes on.
bool idle_tick(world::World& w, DriveCtx& ctx, ObjId id, world::object::Object& obj,
               formats::save::objects::vehicle::Vehicle& v, vh::VehicleCore& core) {
  if (v.course.size() < 7) base::fatal(base::cat("vehicle ", id, " with ", v.course.size(), " heading words"));
  auto& spare = w.drive_spare;
  core.parts = std::move(spare.parts);
  vh::VehicleCore::from_into(v, core);
  if (vh::road_start(core, *ctx.frames)) return false;
  const world::TurnCodes codes = vsr::store_unread_slots(v, obj.links, *ctx.map, kept_codes(ctx, id));
  if (ctx.leaves) {
    if (ctx.leaves->size() <= id) ctx.leaves->resize(id + 1);
    (*ctx.leaves)[id] = world::PendingLeave{1, codes};
  }
  core.store(v);
  spare.parts = std::move(core.parts);
  spare.parts.clear();
  return true;
}

}  // namespace

world::object::Object* drive_with(world::World& world, DriveCtx& ctx, world::object::ObjId id) {
  if (id >= world.objects.size())
    base::fatal(base::cat("drive_with: object ", id, " outside the store of ", world.objects.size()));
  const auto& data = world.objects[id].data;
  if (!road_class(data.cls()) || !data.entity() || !data.vehicle()) {
    world.objects.at_mut(id);  // not driven; the slot still counts a write
    return nullptr;
  }
  if (!ctx.map || !ctx.notes || !ctx.frames) base::fatal("drive_with: a driving context without its map, notes or frames");
  // One counted write with its tile-sync mark covers the whole drive: nothing
  // reads the slot's stamp or mark before the drive ends. The record stays in
  // its slot while driven; what the drive reads of the world takes the driven
  // vehicle from the working state, never from it. The drive adds no
  // objects, so the slot stays put until the end.
  auto& obj = world.obj_mut(id);
  auto& v = *obj.data.vehicle();
  vh::VehicleCore started;
  const bool full = ctx.lod_level == 0;
  if (full && idle_tick(world, ctx, id, obj, v, started)) return &obj;
  Drive(world, ctx, id, obj, v, full ? &started : nullptr).run();
  return &obj;
}

void drive(world::World& world, people::TickState& tick, world::object::ObjId id) {
  auto ctx = sim::vehicles::vehicle_tick::drive_ctx(tick);
  drive_with(world, ctx, id);
}

}  // namespace sim::vehicles::vehicle_run
