/*
 * Moves a burning person along the heading in its front goal, which must exist, and kills it when
 * the burn time is up or the next cell is no open street.
 */
#include "sim/people/hood_goals/civilian_goals.hpp"

#include "base/fatal.hpp"
#include "sim/people/civilian.hpp"
#include "sim/people/goals/engine.hpp"
#include "sim/people/people_run.hpp"
#include "sim/people/world_ctx.hpp"
#include "sim/world/map.hpp"
#include "sim/world/person.hpp"
#include "sim/world/world.hpp"
#include "sim/people/hood_goals/member_steps.hpp"

namespace sim::people::hood_goals {

namespace {

// The burning goal: heading dx, dy and the burn time, a signed byte.
constexpr std::size_t BURN_DX = 0x0C, BURN_DY = 0x0D, BURN_TIME = 0x0E;
// The time grows by the speed: from 0 at speed 2, the fifty-first tick reads 100 and the person
// dies.
constexpr std::int8_t BURNED_OUT = 100;
constexpr std::uint8_t LAST_STREET_KIND = 54;

// Death works on the world object, so the copy is stored before and reloaded after, which
// invalidates references into its goals.
void burn_to_death(world::Person& p, world::World& w, PeopleRun& run) {
  run.store(w, p);
  people::hood_goals::die(w, run, p.id);
  run.load_into(w, p.id, p);
}

}  // namespace

void fire_tick(world::Person& p, world::World& w, people::PeopleRun& run) {
  auto& g = p.goals.front();
  const auto burn = static_cast<std::int8_t>(g.u8(BURN_TIME));
  if (burn >= BURNED_OUT) return burn_to_death(p, w, run);
  const std::uint8_t speed = w.speed == 0 ? 1 : w.speed;
  g.set_u8(BURN_TIME, static_cast<std::uint8_t>(g.u8(BURN_TIME) + speed));
  const std::int32_t s = step_length(run, p);
  auto ctx = run.ctx(w);
  p.frame = static_cast<std::uint8_t>((p.frame + speed) % ctx.frame_count(p.anim, p.heading));
  const std::int32_t step = speed * s;
  const auto next = goals::pos_add(p.pos, step * g.i8(BURN_DX), step * g.i8(BURN_DY));
  // Within the same cell only the sub-cell position changes, so no tile check is needed.
  if (next.x == p.pos.x && next.y == p.pos.y) {
    p.pos = next;
    return;
  }
  const auto* t = run.tables.map ? run.tables.map->tile(next.x, next.y) : nullptr;
  if (!t || t->kind != 0 || t->street_kind > LAST_STREET_KIND) return burn_to_death(p, w, run);
  w.walk_onto_tile(p.id);
  p.pos = next;
}

}  // namespace sim::people::hood_goals
