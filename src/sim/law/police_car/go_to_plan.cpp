/*
 * Turns a request to go somewhere into a stop, a goal on the vehicle's path and tile marks for the
 * caller to apply. go_to stores the target and, unless the vehicle is arriving, hands over to
 * go_to_plan, which gives up early for a busy vehicle or an unsuitable street. A finished plan
 * empties r.go_to; an early return leaves it set, so the caller can tell that the place is still
 * waiting.
 */
#include "sim/law/police_car/go_to_plan.hpp"

#include "sim/law/police_car/go_to.hpp"
#include "sim/map/path/doors.hpp"
#include "sim/map/path/lanes.hpp"
#include "sim/vehicles/vehicle_route/park.hpp"

namespace sim::law::police_car {

namespace {

constexpr std::uint32_t BUSY = 1u << 1;          // flag and look words: the car is busy
constexpr std::uint32_t STOP_MARKS = 0x60, STOP = 0x40;
constexpr std::uint32_t MARK_BOTH = 1u << 2;     // look word: mark the stop with both bits
constexpr std::uint32_t WAITS = 1u << 6;         // state word: a street the plan cannot start from
constexpr std::uint8_t DRIVE = 0, STOP_GOAL = 2;
constexpr std::uint8_t DOOR_STEP_MODE = 2;
constexpr std::uint8_t ARRIVING = 4;  // the drive plan's state byte while it arrives

// Kinds 0 to 3, 8 to 11 and 54 are ordinary; 4, 12 and 53 are special.
bool special_street(std::uint8_t k) { return (k >= 4 && k <= 7) || (k >= 12 && k != 54); }

world::TileMark mark(const world::Pos& at, std::uint32_t clear, std::uint32_t set) {
  return world::TileMark{clear, set, at.x, at.y};
}

}  // namespace

std::vector<world::TileMark> go_to_plan(const world::map::Map& map, core::rng::GameRng& rng, PlanRequest& r) {
  std::vector<world::TileMark> marks;
  const bool planned = !r.path.empty();
  const std::uint8_t first = planned ? r.path.front().kind : 0;
  if ((r.b158_word & BUSY) != 0 || (r.b0_word & BUSY) != 0 || (planned && first != DRIVE && first != STOP_GOAL))
    return marks;
  r.b158_word &= ~3u;
  // Without a tile the wait bit from an earlier call decides.
  if (r.tile) {
    if (special_street(r.tile->street_kind)) {
      r.b1_word |= WAITS;
      return marks;
    }
    r.b1_word &= ~WAITS;
  } else if ((r.b1_word & WAITS) != 0) {
    return marks;
  }
  // Made before r.dest is overwritten below, so the old stop loses its marks.
  marks.push_back(mark(r.dest, STOP_MARKS, 0));
  const vehicles::vehicle_route::StopVehicle v{r.pos, r.dir, r.dirs, r.tile ? &*r.tile : nullptr, r.b158_word};
  const auto found = vehicles::vehicle_route::find_stop(map, rng, r.path, v, r.go_to, true);
  world::Pos stop = found.pos;
  sim::map::path::door_step(map, rng, stop, DOOR_STEP_MODE);
  sim::map::path::lane_spot(map, rng, stop);
  r.dest = stop;
  marks.push_back(mark(stop, 0, (r.b0_word & MARK_BOTH) != 0 ? STOP_MARKS : STOP));
  if (!planned) {
    world::Waypoint g;
    g.pos = r.pos;
    g.kind = STOP_GOAL;
    g.b8 = g.b9 = 1;
    r.path.push_back(g);
  } else if (first == STOP_GOAL && !r.path.empty()) {
    r.path.front().b8 = r.path.front().b9 = 1;
  } else if (first == DRIVE && !found.on_route) {
    // The new stop is off the old route, so the old legs are dropped and the driving mode becomes
    // 1.
    r.path.clear();
    r.mode = 1;
  }
  if (!r.has_plan) {
    r.has_plan = true;
    r.plan_kind = 0;
  }
  r.go_to = world::Pos::none();
  return marks;
}

std::vector<world::TileMark> go_to(const world::map::Map& map, core::rng::GameRng& rng, PlanRequest& r,
                                   world::Pos& target) {
  r.go_to = target;
  if (r.has_plan && r.plan_kind == ARRIVING) {
    if (!r.path.empty()) r.path.erase(r.path.begin());
    // The only place here that changes target; a new plan leaves its stop in r.dest.
    target = r.dest;
    return {};
  }
  return go_to_plan(map, rng, r);
}

}  // namespace sim::law::police_car
