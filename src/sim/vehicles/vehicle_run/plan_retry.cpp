/*
 * Works on the caller's PlanState by copying its values into a request or record, letting the plan
 * or parking code change that copy, and then writing the results back through the references. The
 * two steps meet in bit 0x40 of b1_word: the retry runs only while it is set, and parking clears
 * it for a vehicle whose flag 4 is set. When a waypoint list comes back changed, each step either
 * marks it as replaced or treats it as a shortened old list and lowers the skip count. TickSlots
 * lets the parking code change the driving step's own slot set.
 */
#include "sim/vehicles/vehicle_run/plan_retry.hpp"

#include <algorithm>

#include "sim/world/map.hpp"
#include "sim/law/police_car/go_to_map.hpp"
#include "sim/law/police_car/go_to_plan.hpp"
#include "sim/people/stubs.hpp"
#include "sim/vehicles/vehicle_route/park.hpp"

namespace sim::vehicles::vehicle_run {

namespace {

constexpr std::string_view RUNAWAY = "Vehicle_route: runaway search (GR1-GR3)";

bool same_goals(const std::vector<world::Waypoint>& a, const std::vector<world::Waypoint>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].pos != b[i].pos || a[i].kind != b[i].kind || a[i].dx != b[i].dx || a[i].dy != b[i].dy) return false;
  return true;
}

// Stops at zero because the count is unsigned and would wrap: skip 5 lowered by 2 gives 3, skip 1
// lowered by 2 gives 0.
void lower(std::uint32_t& skip, std::size_t by) { skip = by >= skip ? 0 : static_cast<std::uint32_t>(skip - by); }

// Kinds 0 to 3, 8 to 11 and 54 pass for every vehicle; 37 and 38 pass only without the plan flag.
bool park_lane(std::uint8_t k, bool plan) {
  if (k <= 3 || (k >= 8 && k <= 11) || k == 54) return true;
  return !plan && (k == 37 || k == 38);
}

}  // namespace

void TickSlots::release(world::map::Map& map, const Pos& pos, const std::vector<world::Waypoint>& route) {
  vehicle::slots::slot0_release(set_, pos, route, map);
}

// The last argument is ignored; the refill works from the position and route alone. It may also
// take the vehicle out of a junction's queue.
void TickSlots::fill(world::map::Map& map, core::rng::GameRng& rng, const Pos& pos, const std::vector<world::Waypoint>& route,
                     std::uint8_t) {
  vehicle_slots_run::refill(set_, pos, route, map, lists_, jw_, rng, v_);
}

void go_to_plan_retry(world::map::Map& map, std::span<const world::TileMark> changes, core::rng::GameRng& rng,
                      std::map<world::object::ObjId, Pos>& go_to_positions, world::object::ObjId id, const Pos& pos,
                      PlanState& s) {
  if ((s.b1_word & 0x40) == 0) return;
  const auto stored_it = go_to_positions.find(id);
  const Pos stored = stored_it == go_to_positions.end() ? Pos::none() : stored_it->second;
  // Declared at function level so that a plan_map referring into it stays valid through the
  // search.
  std::optional<world::map::Map> copy;
  const world::map::Map& plan_map = law::police_car::go_to_map(map, changes, s.dest, copy);
  auto& mv = s.mover;
  law::police_car::PlanRequest req;
  req.path = mv.waypoints;
  if (const world::map::Tile* t = plan_map.tile(pos.x, pos.y)) req.tile = *t;
  req.b0_word = mv.flags;
  req.b1_word = s.b1_word;
  req.b158_word = mv.flags2;
  req.go_to = stored;
  req.pos = pos;
  req.dest = s.dest;
  req.mode = s.mode;
  req.has_plan = s.plan.present;
  req.plan_kind = s.plan.kind;
  req.dir = mv.dir;
  req.dirs = mv.dir_count;
  const auto marks = law::police_car::go_to_plan(plan_map, rng, req);
  // Both flag words are kept even when the search yields no marks; path, destination, mode and
  // stored position then stay as they were.
  s.b1_word = req.b1_word;
  mv.flags2 = req.b158_word;
  if (marks.empty()) return;
  const auto& old = mv.waypoints;
  bool same = same_goals(old, req.path);
  // A differing path that is not longer counts as the rest of the old one if that began with kind
  // 0. With 8 old and 6 new waypoints, skip drops by 2 and replaced stays untouched.
  if (!same && !old.empty() && old[0].kind == 0 && !req.path.empty() && req.path.size() <= old.size()) {
    same = true;
    lower(s.skip, old.size() - req.path.size());
  }
  mv.waypoints = std::move(req.path);
  s.dest = req.dest;
  s.mode = req.mode;
  s.plan = Plan{req.has_plan, req.plan_kind};
  if (!same) s.replaced = true;
  go_to_positions.erase(id);
  // The marks go to the real map, since plan_map may be a copy.
  for (const auto& m : marks) vehicle_route::write_flags2c(map, m.x, m.y, m.clear, m.set);
}

std::optional<world::Waypoint> deferred_park(ParkCtx& ctx, const Pos& pos, PlanState& s) {
  auto& mv = s.mover;
  vehicle_route::ParkRecord r;
  r.route = mv.waypoints;
  r.vehicle_bits = mv.flags;
  r.state_bits = s.b1_word;
  r.flags158 = mv.flags2;
  r.pos = pos;
  r.stop = s.dest;
  r.heading = mv.dir;
  r.dirs = mv.dir_count;
  r.stop_code = s.mode;
  std::optional<world::Waypoint> answer;
  const bool plan_flag = (r.vehicle_bits & 4) != 0;
  const world::map::Tile* here = ctx.map.tile(pos.x, pos.y);
  // Bit 0 of flags158 means the tile is no parking lane; off the map it keeps its old value.
  auto recompute = [&] {
    if (!here) return;
    if (park_lane(here->street_kind, plan_flag)) r.flags158 &= ~1u;
    else r.flags158 |= 1u;
  };
  bool park_now = false, parked_ok = false;
  if (!plan_flag) {
    if (ctx.entity_kind != 8 && !r.route.empty() && r.route[0].kind != 2) {
      recompute();
      park_now = (r.flags158 & 3) == 0 && (r.vehicle_bits & 2) == 0 && r.route[0].kind == 0;
    }
  } else {
    r.state_bits &= ~0x40u;
    if (!r.route.empty() && r.route[0].kind != 2) {
      recompute();
      if ((r.flags158 & 3) == 0) {
        // With the lane fit but parking ruled out by flag 2 or the first waypoint's kind, bit 0 is
        // set again.
        if ((r.vehicle_bits & 2) == 0 && r.route[0].kind == 0) park_now = true;
        else r.flags158 |= 1u;
      }
    }
  }
  if (park_now) {
    const auto out = plan_flag ? vehicle_route::park_with(ctx.map, ctx.game, ctx.rng, r, ctx.slots)
                               : vehicle_route::park_ownerless_with(ctx.map, ctx.game, ctx.rng, r, ctx.slots,
                                                                    ctx.entity_kind);
    if (out.failed) ctx.notes.hit(RUNAWAY);
    answer = out.log.head_after();
    parked_ok = out.routes > 0;
  }
  // An unchanged route leaves skip and replaced alone.
  if (r.route.size() == mv.waypoints.size() && r.route == mv.waypoints) {
    mv.flags2 = r.flags158;
    s.b1_word = r.state_bits;
    s.mode = r.stop_code;
    s.dest = r.stop;
    return answer;
  }
  // Testing for a longer route first also keeps the subtraction below from wrapping.
  if (parked_ok || r.route.size() > mv.waypoints.size()) s.replaced = true;
  else lower(s.skip, mv.waypoints.size() - r.route.size());
  mv.waypoints = std::move(r.route);
  mv.flags2 = r.flags158;
  s.b1_word = r.state_bits;
  s.mode = r.stop_code;
  s.dest = r.stop;
  return answer;
}

}  // namespace sim::vehicles::vehicle_run
