/*
 * Gives an officer his shooting goal, moves it between phases, and works out his single steps, his
 * pace beside the boss and his shots. fire_slot chooses between one officer and a squad; both
 * paths end in open_fire, which rebuilds the order and goal list and then calls start_goal. Later
 * calls find the goal through shoot_goal, so it has to stay first in the list with an order in
 * head.
 */
#include "sim/law/patrol/officer/shoot.hpp"

#include <algorithm>

#include "sim/law/patrol/engine.hpp"
#include "sim/law/patrol/officer/links.hpp"
#include "sim/law/patrol/officer/officer.hpp"
#include "sim/law/patrol/officer/push_stop.hpp"
#include "sim/law/patrol/officer/start_goal.hpp"
#include "sim/law/patrol/orders.hpp"
#include "sim/law/patrol/squad.hpp"
#include "sim/people/gang_ticks.hpp"
#include "sim/people/goals/engine.hpp"
#include "sim/people/pace.hpp"
#include "sim/people/services.hpp"
#include "sim/people/world_ctx.hpp"
#include "sim/world/life_state.hpp"
#include "sim/world/map.hpp"
#include "sim/world/person_links.hpp"
#include "sim/world/world.hpp"

namespace sim::law::patrol::officer {

namespace {

using Pos = formats::save::objects::Pos;
namespace rec = formats::save::objects::person;

constexpr Pos NONE{-1, -1, 0x30, 0x30};
constexpr std::uint8_t WALK_ACTION = 1;
constexpr std::uint16_t HALT_TICKS = 20;

std::int32_t sine(const people::PeopleRun& run, std::uint32_t a) {
  return a < run.tables.sin.size() ? run.tables.sin[a] : 0;
}

// Fixed-point product with 16 fraction bits: step 96 and s 32768 give 48. It is formed in 64 bits
// so that it cannot overflow before the shift.
std::int32_t part(std::int32_t step, std::int32_t s) {
  return static_cast<std::int32_t>((std::int64_t{step} * s) >> 16);
}

bool shooting(const world::Person& p) {
  return p.head && !p.goals.empty() && p.goals.front().kind() == SHOOT_GOAL && p.goals.front().u32(8) != 0;
}

}  // namespace

// The pointer goes into p.goals, so it is good only until that list changes.
world::goals::Goal* shoot_goal(world::Person& p) {
  if (!p.head || p.goals.empty() || p.goals.front().kind() != SHOOT_GOAL) return nullptr;
  return &p.goals.front();
}

void set_phase(world::Person& p, world::World& w, people::PeopleRun& run, std::uint8_t phase) {
  auto ctx = run.ctx(w);
  engine::set_shoot_phase(p, shoot_goal(p), phase, record_weapon(w, p.id), ctx);
}

// Phases 0 to 2 stay as they are, 3 and 4 go back to 2, and 5 goes back to 1.
bool retarget_phase(world::Person& p, world::World& w, people::PeopleRun& run) {
  auto* g = shoot_goal(p);
  if (!g) return false;
  switch (g->u8(12)) {
    case 0:
    case 1:
    case 2: return false;
    case 3:
    case 4: set_phase(p, w, run, 2); return false;
    case 5: set_phase(p, w, run, 1); return false;
    default: finish_goal(p, w, run); return true;
  }
}

void open_fire(world::Person& p, world::World& w, people::PeopleRun& run, std::uint8_t fire, world::object::ObjId target) {
  // An order number is taken even when the test below returns early.
  const std::uint16_t n = people::new_order(run);
  rec::RouteHead order = people::fresh_route_head(n);
  order.countdown = 0;
  if (fire != 1 || world::life_state(p) != 0 || shooting(p)) return;
  *run.route_counter = static_cast<std::uint16_t>(*run.route_counter + 1);
  order.g_79d59c = static_cast<std::int16_t>(*run.route_counter);
  order.order_type = SHOOT_GOAL;
  p.goals.clear();
  // This has to run while p.head still holds the former order, which is overwritten two lines
  // down.
  queue_push_front(p, w, run);
  world::person_links::set_route_target(w, p.id, target);
  p.head = order;
  world::goals::Goal g = world::goals::Goal::make(SHOOT_GOAL);
  // Stored as id + 1 so that 0 can mean no target, which shooting() tests: id 41 is kept as 42.
  g.set_u32(8, target + 1);
  g.set_u8(12, 0);
  g.set_pos(14, NONE);
  p.goals.push_back(std::move(g));
  start_goal(p, w, run);
}

void squad_open_fire(world::Person& b, world::World& w, people::PeopleRun& run, std::uint8_t fire,
                     world::object::ObjId target) {
  if (fire == 0) return;
  open_fire(b, w, run, fire, target);
  // Members get fire 1 whatever non-zero value the boss was given. Each is loaded, changed and
  // stored here, while the boss is the caller's own record and is not stored.
  for (const auto m : squad::members(w, b.id)) {
    auto member = run.load(w, m);
    if (!member) continue;
    open_fire(*member, w, run, 1, target);
    run.store(w, *member);
  }
  people::squad_cursor_set(run, b.id, std::nullopt);
}

void fire_slot(world::Person& p, world::World& w, people::PeopleRun& run, std::uint8_t fire, world::object::ObjId target) {
  if (p.kind == 0x12 || p.kind == 0x14)
    squad_open_fire(p, w, run, fire, target);
  else
    open_fire(p, w, run, fire, target);
}

// A full turn is 256, and the sine table is read at 0 to 128 with the signs supplied here. For t =
// 200, x is minus the entry at 72 and y minus the entry at 8, since (200 + 64) % 256 = 8.
Pos moved(const people::PeopleRun& run, const Pos& from, const Pos& a, const Pos& b, std::int32_t step) {
  const std::uint32_t t = people::goals::angle_to(run.tables.sin, a, b);
  const std::int32_t x = t <= 128 ? part(step, sine(run, t)) : -part(step, sine(run, t - 128));
  const std::int32_t y = t > 64 && t < 192 ? part(step, sine(run, t - 64)) : -part(step, sine(run, (t + 64) % 256));
  return people::goals::pos_add(from, x, y);
}

void step_to(world::Person& p, world::World& w, people::PeopleRun& run, const Pos& to) {
  auto ctx = run.ctx(w);
  p.action = WALK_ACTION;
  p.anim = static_cast<std::uint8_t>(people::anim_index(run.tables.anim_index, p.look, WALK_ACTION));
  // Needs the anim set above and the old position; once p.pos is `to`, there is no direction left
  // to face.
  std::tie(p.heading, p.back_heading) = people::goals::face_dirs(ctx.dir_count(p.anim), p.pos, to);
  p.frame = static_cast<std::uint8_t>(p.frame + std::max<std::uint8_t>(1, w.speed));
  if (p.frame >= ctx.frame_count(p.anim, p.heading)) p.frame = 0;
  p.pos = to;
}

void keep_pace(world::Person& p, world::World& w, people::PeopleRun& run) {
  const auto [live_boss, b] = boss(w, p.id);
  if (!live_boss) return;
  const auto leader = run.load(w, b);
  if (!leader) return;
  const bool marked = run.tables.map != nullptr && run.tables.map->on_pavement(p.pos.x, p.pos.y, p.pos.sx, p.pos.sy);
  const auto& goals = world::goals::drive_list(p.goals);
  const auto& lgoals = world::goals::drive_list(leader->goals);
  const auto answer = people::pace::escort_pace(world::life_state(p) == 0 && p.head.has_value(), p.action, p.pos,
                                                goals.empty() ? nullptr : &goals.front(), leader->pos, leader->head.has_value(),
                                                lgoals.empty() ? nullptr : &lgoals.front(), marked);
  // Answer 1 changes just the action and its animation, 2 puts a 20-tick stand goal in front, and
  // any other value leaves the member as he is.
  if (answer.action == 1) {
    p.action = static_cast<std::uint8_t>(answer.value);
    p.anim = static_cast<std::uint8_t>(people::anim_index(run.tables.anim_index, p.look, p.action));
  } else if (answer.action == 2) {
    push_stop(p.goals, 0, HALT_TICKS);
    start_goal(p, w, run);
  }
}

namespace {

constexpr std::size_t SHOT_ROWS = 7;  // rows 0 to 6 name the firearms

}  // namespace

// The target must have an entity, as its position is read directly. With short tables the empty
// result comes back before w.rng is used.
combat::rules::Shot rule_shot(world::World& w, world::object::ObjId officer, world::object::ObjId target,
                              combat::rules::DefenceWord defence, std::uint8_t tiles) {
  if (w.tables.hit_table.rows.size() < SHOT_ROWS || w.tables.damage_table.rows.size() < SHOT_ROWS) return {};
  const auto& at = w.obj(target).data.entity()->pos;
  return combat::rules::shoot(w.tables.hit_table, w.tables.damage_table, record_weapon(w, officer),
                              record_aim(w, officer), defence, tiles, at.sx, at.sy, w.rng);
}

}  // namespace sim::law::patrol::officer
