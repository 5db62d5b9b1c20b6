/*
 * Gets people who are lying down back on their feet, one person or a whole squad at a time.
 * `begin` settles the mode in `flags64` and puts a pause at the front of the goals, the goal is
 * then started, and `finish` fixes the pose and marks the person as done. That order matters,
 * since `finish` overrides whatever pose starting the goal left behind. `in_ctx` does this inside
 * an existing context, while `stand_up_squad` works from a run and picks the goal starter by kind.
 */
#include "sim/people/stand_up.hpp"

#include <vector>

#include "sim/law/patrol/officer/start_goal.hpp"
#include "sim/people/goals/engine.hpp"
#include "sim/people/hood_goals/hood_goals.hpp"
#include "sim/people/gang_ticks.hpp"
#include "sim/people/people_run.hpp"
#include "sim/world/person.hpp"
#include "sim/people/services.hpp"
#include "sim/people/stubs.hpp"
#include "sim/people/world_ctx.hpp"
#include "sim/world/world.hpp"

namespace sim::people::stand_up {

namespace {

constexpr std::uint8_t GANGSTER = 0x1C, HOOD = 0x1D, LIEUTENANT = 0x1F;

std::uint32_t mode_of(const world::Person& p) { return (p.flags64 & MODE_BITS) >> MODE_SHIFT; }
bool lying(std::uint8_t action) { return (action >= 17 && action <= 23) || action == 28; }
std::uint32_t lying_mode(std::uint8_t action) {
  switch (action) {
    case 17:
    case 20:
    case 21: return QUICK;
    case 18:
    case 19:
    case 22:
    case 23:
    case 28: return SLOW;
    default: return 0;
  }
}
bool squad_head(std::uint8_t kind) { return kind == GANGSTER || kind == LIEUTENANT; }

// The live members of the person's "hoods" list.
std::vector<world::object::ObjId> live_hoods(const world::World& w, world::object::ObjId id) {
  std::vector<world::object::ObjId> out;
  for (auto h : w.obj(id).child_list(world::link_names::HOODS))
    if (!w.is_dead(h)) out.push_back(h);
  return out;
}

}  // namespace

// The done mark wins even if the action is still a lying one, so nobody is raised twice on the
// same mark. A mode set beforehand counts even if the person isn't lying.
bool needs(const world::Person& p) {
  const std::uint32_t m = mode_of(p);
  if (m == DONE) return false;
  return m != 0 || lying(p.action);
}

std::optional<std::uint8_t> begin(world::Person& p, world::goals::GoalList& goals, goals::GoalCtx& ctx) {
  // A mode that is already set takes precedence; the action is consulted just when there is none.
  // Action 18, for example, gives SLOW.
  if (mode_of(p) == 0 && lying(p.action)) p.flags64 |= lying_mode(p.action) << MODE_SHIFT;
  const std::uint32_t m = mode_of(p);
  if (m != QUICK && m != SLOW) return std::nullopt;
  const std::uint8_t action = m == QUICK ? 20 : 19;
  const std::uint32_t mask = m == QUICK ? 31 : 63, base = m == QUICK ? 32 : 64;
  p.action = action;
  p.anim = static_cast<std::uint8_t>(ctx.anim_index(p.look, action));
  // Needs the animation chosen on the line above, since the frame count depends on it.
  const std::uint32_t n = ctx.frame_count(p.anim, p.heading);
  const std::uint32_t d = ctx.rng().next();
  auto pause = world::goals::Goal::make(world::goals::kind::STAND);
  // The pause is a random part, a base and the animation's length. With d = 77 and n = 10, QUICK
  // gives 13 + 32 + 10 = 55 and SLOW gives 13 + 64 + 10 = 87.
  pause.set_u16(8, static_cast<std::uint16_t>((d & mask) + base + n));
  pause.set_u8(10, 0);
  // Goes in front so that it runs before the goals the person already had.
  goals.push_front(std::move(pause));
  return action;
}

void finish(world::Person& p, std::uint8_t action, goals::GoalCtx& ctx) {
  p.action = action;
  p.anim = static_cast<std::uint8_t>(ctx.anim_index(p.look, action));
  p.frame = 0;
  p.flags64 |= MODE_BITS;
}

void person_in_ctx(people::WorldCtx& ctx, world::Person& p) {
  if (!needs(p)) return;
  // Without a route head this path leaves the person unchanged and records a note, whereas
  // `person_stand_up` creates a head.
  if (!p.head) {
    if (ctx.run().stubs) ctx.run().stubs->hit(NOTE_NO_ORDER);
    return;
  }
  const auto action = begin(p, p.goals, ctx);
  if (!action) return;
  goals::start_goal(p, p.goals, true, ctx);
  finish(p, *action, ctx);
}

void in_ctx(people::WorldCtx& ctx, world::Person& p) {
  person_in_ctx(ctx, p);
  if (!squad_head(p.kind)) return;
  auto& w = ctx.world();
  const auto hoods = live_hoods(w, p.id);
  if (hoods.empty()) return;
  // The head is stored before its members are handled and loaded again after them. With no live
  // hoods neither happens, and the changes stay in `p`.
  ctx.store(p);
  for (auto h : hoods) {
    auto member = ctx.load(h);
    if (!member) continue;
    person_in_ctx(ctx, *member);
    ctx.store(*member);
  }
  ctx.run().load_into(w, p.id, p);
}

void person_stand_up(world::Person& p, world::World& w, people::PeopleRun& run) {
  if (!needs(p)) return;
  if (!p.head) p.head = people::fresh_route_head(people::new_order(run));
  people::WorldCtx ctx = run.ctx(w);
  const auto action = begin(p, p.goals, ctx);
  if (!action) return;
  // Gang members and kinds 0x11 to 0x14 have goal starters of their own; other kinds use the
  // general one.
  if (p.kind == GANGSTER || p.kind == HOOD || p.kind == LIEUTENANT) {
    hood_goals::start_goal(p, w, run);
  } else if (p.kind >= 0x11 && p.kind <= 0x14) {
    law::patrol::officer::start_goal(p, w, run);
  } else {
    people::WorldCtx start = run.ctx(w);
    goals::start_goal(p, p.goals, true, start);
  }
  finish(p, *action, ctx);
}

void stand_up_squad(world::Person& p, world::World& w, people::PeopleRun& run) {
  person_stand_up(p, w, run);
  // For anyone but a squad head the result stays in `p` and isn't stored here.
  if (!squad_head(p.kind)) return;
  run.store(w, p);
  for (auto h : w.obj(p.id).child_list(world::link_names::HOODS)) {
    if (w.is_dead(h)) continue;
    auto member = run.load(w, h);
    if (!member) continue;
    person_stand_up(*member, w, run);
    run.store(w, *member);
  }
  run.load_into(w, p.id, p);
}

}  // namespace sim::people::stand_up
