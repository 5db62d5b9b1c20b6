/*
 * Finds a marked body on or beside a tile and turns a person into its onlooker. find_marked_body
 * yields the body with its marker, and join_body_marker takes that pair, adds the person to the
 * marker and replaces his goals with a watch and a path to a spot. The second relies on the first
 * having found run.markers, and also needs the map. Both draw from the world's generator, so the
 * order of their steps affects later random results.
 */
#include "sim/people/onlookers.hpp"

#include <array>

#include "sim/world/map.hpp"
#include "sim/map/spot.hpp"
#include "sim/combat/arrest_marker.hpp"
#include "sim/people/goals/engine.hpp"
#include "sim/people/civilian.hpp"
#include "sim/people/people_run.hpp"
#include "sim/world/person.hpp"
#include "sim/people/services.hpp"
#include "sim/people/world_ctx.hpp"
#include "sim/map/tile_virtuals.hpp"
#include "sim/world/world.hpp"

namespace sim::people {

std::optional<MarkedBody> find_marked_body(world::World& w, PeopleRun& run, const world::Pos& at) {
  // Drawn before the test for no bodies, so each call uses three numbers whatever it finds.
  const std::uint32_t d1 = w.rng.next(), d2 = w.rng.next(), d3 = w.rng.next();
  const auto& bodies = w.tile_people.bodies;
  if (bodies.empty()) return std::nullopt;
  const std::int32_t x = at.x, y = at.y;
  // With x = 10 an even draw gives the columns 11, 10, 9 and an odd one 9, 10, 11; the rows work
  // the same way.
  const std::int32_t x1 = d1 % 2 == 0 ? x + 1 : x - 1, x2 = 2 * x - x1;
  const std::int32_t y1 = d2 % 2 == 0 ? y + 1 : y - 1, y2 = 2 * y - y1;
  const std::array<std::int32_t, 3> xs{x1, x, x2}, ys{y1, y, y2};
  for (std::size_t i = 0; i < 9; ++i) {
    const std::size_t outer = i / 3, inner = i % 3;
    // An even third draw goes through the rows within each column, an odd one through the columns
    // within each row.
    const std::int32_t cx = d3 % 2 == 0 ? xs[outer] : xs[inner];
    const std::int32_t cy = d3 % 2 == 0 ? ys[inner] : ys[outer];
    auto it = bodies.find(world::tile_people::Tile{static_cast<std::int16_t>(cx), static_cast<std::int16_t>(cy)});
    if (it == bodies.end() || it->second.empty()) continue;
    const auto kind = map::tile_virtuals::kind_20_world(w, static_cast<std::int16_t>(cx), static_cast<std::int16_t>(cy));
    if (!kind || *kind != 0) continue;
    const auto body = it->second.front();
    if (!run.markers) return std::nullopt;
    auto m = run.markers->person_marker.find(body);
    // A body without a marker ends the search; the remaining tiles are not tried.
    if (m == run.markers->person_marker.end()) return std::nullopt;
    return MarkedBody{body, m->second};
  }
  return std::nullopt;
}

void join_body_marker(world::Person& p, world::World& w, PeopleRun& run, const MarkedBody& body) {
  auto& markers = *run.markers;
  // A person belongs to one marker at a time, and one who already has a marker keeps his goals
  // too.
  if (markers.person_marker.contains(p.id)) return;
  markers.person_marker[p.id] = body.marker;
  auto& marker = markers.markers[body.marker];
  if (marker.squad)
    markers.squad_add(w, body.marker, p.id);
  else
    marker.add_opt(w, p.id, markers.whole_squads ? 1 : 0);
  const world::map::Map& map = *run.tables.map;
  const auto spot = map::spot::next_spot(marker.spot, map, w.rng);
  p.goals.clear();
  if (p.head) {
    const std::uint16_t f = order_flags(*p.head);
    set_order_flags(*p.head, static_cast<std::uint16_t>(f & ~(MODE_MASK << MODE_SHIFT)));
  }
  auto watch = world::goals::Goal::make(world::goals::kind::WATCH);
  // Gives 127 to 254; a draw of 300 leaves 44 and so 171.
  watch.set_u16(8, static_cast<std::uint16_t>(WATCH_BASE + w.rng.next() % WATCH_SPREAD));
  watch.set_ref(body.body + 1);
  p.goals.push_front(std::move(watch));
  // Taken before plan_path, which uses the same generator.
  const std::uint32_t r2 = w.rng.next();
  plan_path(map, w.rng, p, world::Pos::from_saved(p.pos), spot, r2 % 8 == 0 ? 1 : 0, 0, w.faults.gm2);
  WorldCtx ctx = run.ctx(w);
  ctx.set_own_order(p.head ? 1 : 0);
  goals::start_goal_for_order(p, p.goals, ctx);
}

}  // namespace sim::people
