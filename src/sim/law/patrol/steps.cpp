/*
 * Tests the target's record first, then its distance and map tile, and traces a line of sight only
 * when all of those pass.
 */
#include "sim/law/patrol/steps.hpp"

#include <cstdlib>

#include "sim/law/patrol/officer/sight.hpp"
#include "sim/people/goals/engine.hpp"
#include "sim/people/people_run.hpp"
#include "sim/people/world_ctx.hpp"
#include "sim/world/map.hpp"
#include "sim/world/world.hpp"

namespace sim::law::patrol::steps {

bool find_near(world::Person& o, world::World& w, people::PeopleRun& run, world::object::ObjId t) {
  if (!officer::live(w, t) || !officer::gang_type(officer::record_type(w, t)) || officer::life_state(w, t) != 0)
    return false;
  const auto& at = w.obj(t).data.entity()->pos;
  // The window is a square: offsets of 9 and 9 pass, while 10 and 0 fail.
  if (std::abs(at.x - o.pos.x) > 9 || std::abs(at.y - o.pos.y) > 9) return false;
  if (!run.tables.map || !w.on_map(at.x, at.y)) return false;
  const auto* tile = run.tables.map->tile(at.x, at.y);
  // Only a target on a tile of kind 0 can be seen.
  if (!tile || tile->kind != 0) return false;
  auto ctx = run.ctx(w);
  ctx.set_speed(w.speed);
  return people::goals::line_of_sight(ctx, o.pos, at, false);
}

}  // namespace sim::law::patrol::steps
