/*
 * Runs one tick of a gang member's gunfight as a small state machine kept in his head goal.
 * shoot_tick first settles the target through check_target, then acts on the phase: ready leads to
 * draw or move, draw to aim, aim to fire, and a finished firing cycle back to aim, on to move, or
 * to the next enemy. Putting away ends in a chase if there is a target and in standing down if
 * there is none. Calls such as find_enemy are followed by a new test of the head goal, because the
 * phase, target and step count live in that goal's bytes.
 */
#include "sim/people/hood_goals/shoot.hpp"

#include <algorithm>
#include <optional>

#include "sim/combat/crime_commit.hpp"
#include "sim/combat/puffs.hpp"
#include "sim/combat/rules.hpp"
#include "sim/core/arith.hpp"
#include "sim/law/patrol/engine.hpp"
#include "sim/law/patrol/messages.hpp"
#include "sim/map/path/network.hpp"
#include "sim/orders/plan_finish.hpp"
#include "sim/orders/squad/squad_enter.hpp"
#include "sim/people/goals/engine.hpp"
#include "sim/people/hood_goals/hood_goals.hpp"
#include "sim/people/hood_goals/member_steps.hpp"
#include "sim/people/hood_goals/sight.hpp"
#include "sim/people/messages/messages.hpp"
#include "sim/people/people_run.hpp"
#include "sim/people/world_ctx.hpp"
#include "sim/world/map.hpp"
#include "sim/world/person.hpp"
#include "sim/world/world.hpp"
#include "sim/world/person_links.hpp"

namespace sim::people::hood_goals {

namespace {

namespace rec = formats::save::objects::person;
namespace rules = combat::rules;
using goals::GoalCtx;
using world::goals::Pos;

constexpr std::uint32_t ALT_LOOK = 0x40000;
constexpr std::uint8_t SHOT_MESSAGE = 4;
constexpr std::uint8_t ASSAULT = 24, KILLING = 26;

// A speed of 0 counts as 1, so frames and steps still advance.
std::uint8_t speed_of(const world::World& w) { return w.speed == 0 ? 1 : w.speed; }

// The shooter's Hood part: plain members, lieutenants and bosses.
const rec::Hood* hood_record(const world::World& w, ObjId id) {
  const auto& o = w.obj(id);
  using world::object::Class;
  if (o.cls != Class::Hood && o.cls != Class::Gangster && o.cls != Class::Lieutenant) return nullptr;
  return o.data.part<rec::Hood>();
}

std::uint8_t weapon_of(const world::World& w, ObjId id) {
  const auto* h = hood_record(w, id);
  return h ? h->weapon : 0;
}

// The look without a weapon in hand is 7 or 0. move() relies on these two values to tell whether
// the weapon is already out.
std::uint8_t rest_look(const world::Person& p) { return (p.flags64 & ALT_LOOK) != 0 ? 7 : 0; }

std::int32_t fine_distance(const Pos& a, const Pos& b) {
  return core::arith::hypot_i32(goals::fine_x(b) - goals::fine_x(a), goals::fine_y(b) - goals::fine_y(a));
}

world::goals::Goal& head(world::Person& p) { return p.goals.front(); }
bool shooting(const world::Person& p) { return !p.goals.empty() && p.goals.front().kind() == SHOOT_KIND; }

// The reference holds the id plus one so that 0 can mean no target: id 0 is stored as 1. The goal
// list must not be empty here.
std::optional<ObjId> target_of(const world::Person& p) {
  const std::uint32_t r = p.goals.front().ref();
  return r == 0 ? std::nullopt : std::optional<ObjId>(r - 1);
}
void set_target(world::Person& p, std::optional<ObjId> t) { head(p).set_ref(t ? *t + 1 : 0); }

const formats::save::objects::Entity* entity_of(const world::World& w, ObjId id) {
  return id < w.objects.size() ? w.obj(id).data.entity() : nullptr;
}

// The row of the look and action, and the frame count at a facing.
void set_row(world::Person& p, GoalCtx& ctx, std::uint8_t action) { goals::set_action(p, action, ctx); }

void stand_down(world::Person& p, world::World& w, PeopleRun& run) {
  auto ctx = run.ctx(w);
  // The look is set before the row, since the row is chosen from the look and the action together.
  p.look = rest_look(p);
  set_row(p, ctx, 2);
  p.frame = 0;
  end_goal(p, w, run);
}

// Advances the frame by the speed; true when it reached the frame count.
bool advance(world::Person& p, GoalCtx& ctx, std::uint8_t speed) {
  p.frame = static_cast<std::uint8_t>(p.frame + speed);
  return p.frame >= ctx.frame_count(p.anim, p.heading);
}


// The phase after finding an enemy, or false when the goal ended.
bool after_found(world::Person& p, world::World& w, PeopleRun& run) {
  // A new enemy sends a firing or moving shooter back to aim, and one putting his weapon away back
  // to draw. Ready, draw and aim go on unchanged, as they have not yet committed to the old
  // target.
  const std::uint8_t ph = head(p).u8(SHOOT_PHASE);
  if (ph == FIRE || ph == MOVE) set_shoot_phase(p, w, run, AIM);
  else if (ph == PUT_AWAY) set_shoot_phase(p, w, run, DRAW);
  else if (ph > PUT_AWAY) {
    end_goal(p, w, run);
    return false;
  }
  return true;
}

// Every eighth tick a lost or hidden target is looked for again; without
// one an enemy is looked for on every tick. False when the goal ended.
bool check_target(world::Person& p, world::World& w, PeopleRun& run) {
  std::optional<std::uint32_t> search;  // the find_enemy mode
  if (const auto t = target_of(p)) {
    // A known target is trusted for seven ticks out of eight. On those ticks the phases may still
    // meet an id that has gone stale, which is why they look it up through entity_of.
    if (p.tick_counter % 8 != 0) return true;
    if (*t >= w.objects.size() || w.is_dead(*t) || !alive(w, *t)) {
      // The game id may now belong to another live object, in which case the goal follows it
      // there. If that object is not alive, a search starts from it; if there is none, the target
      // is cleared and the next tick searches with mode 0.
      const auto gid = *t < w.objects.size() ? w.obj(*t).game_id : std::nullopt;
      const auto live = gid ? w.lookup_live(*gid) : std::nullopt;
      if (live && alive(w, *live)) set_target(p, *live);
      else if (live) search = *live + 1;
      else set_target(p, std::nullopt);
    } else if (!can_see(p, w, run, *t)) {
      search = *t + 1;
    }
  } else {
    search = 0;
  }
  if (!search) return true;
  const auto found = find_enemy(p, w, run, *search);
  // set_target writes into the front goal, so that must still be the shooting goal after the
  // search.
  if (!shooting(p)) return false;
  set_target(p, found);
  return found ? after_found(p, w, run) : true;
}

// The shot of a finished firing cycle; false when the tick ends here.
void resolve_shot(world::Person& p, world::World& w, PeopleRun& run, ObjId t) {
  const std::uint8_t weapon = weapon_of(w, p.id);
  messages::send_holding(p, w, run, t, p.id, SHOT_MESSAGE);
  if (!shooting(p)) return;
  const auto* te = entity_of(w, t);
  const auto* hood = hood_record(w, p.id);
  // Without an entity the distance stays 0 and no shot is rolled; only the phase choice at the end
  // then uses it.
  const std::int32_t dist = te ? rules::range_tiles(world::Pos::from_saved(p.pos), world::Pos::from_saved(te->pos)) : 0;
  if (hood && te) {
    // The distance is clamped before it is narrowed to a byte: 300 becomes 255 instead of wrapping
    // to 44.
    const auto d8 = static_cast<std::uint8_t>(std::clamp(dist, 0, 255));
    const rules::Shot shot = rules::shoot(w.tables.hit_table, w.tables.damage_table, hood->weapon, hood->skills[7],
                                          defence_of(w, t, te->kind), d8, te->pos.sx,
                                          te->pos.sy, w.rng);
    if (shot.puff)
      combat::puffs::add(w, te->pos.x, te->pos.y,
                         std::uint32_t{shot.at.frame} | std::uint32_t{shot.at.sx} << 8 | std::uint32_t{shot.at.sy} << 16);
    if (shot.kill) {
      const std::uint8_t target_kind = te->kind;
      if (alive(w, t)) {
        // The order type reads KILLING only while the crime is committed, then the squad head gets
        // its own order back. This must come before die(), as it applies only to a target still
        // alive.
        const std::uint8_t saved = p.head ? p.head->order_type : 0;
        if (p.head) p.head->order_type = KILLING;
        combat::crime_commit::commit_crime(p, w, run, true, t);
        if (p.head) p.head->order_type = saved;
      }
      if ((target_kind >= 0x1A && target_kind <= 0x1D) || target_kind == 0x1F) {
        const auto g = world::person_links::gang_link(w.obj(t));
        if (g && g->to() && !w.is_dead(*g->to())) orders::plan_finish::attitude_hit(w, *g->to(), gang_of(w, p.id), 33);
      }
      // The shooter is a working copy: it is written to the world before die() runs and read back
      // afterwards, so that neither side's changes are lost. The goal may differ after the reload.
      run.store(w, p);
      people::hood_goals::die(w, run, t);
      run.load_into(w, p.id, p);
      if (!shooting(p)) return;
      const auto next = find_enemy(p, w, run, t + 1);
      if (!shooting(p)) return;
      set_target(p, next);
      // With no next enemy the phase stays at fire and the target is empty. The next tick searches
      // once more and, if that fails too, puts the weapon away.
      if (!next) return;
      const auto* ne = entity_of(w, *next);
      // An enemy out of reach gets the put-away phase, which turns into a chase when its frames
      // are done, because the target is set.
      set_shoot_phase(p, w, run, ne && can_shoot(p, w, run, ne->pos) ? AIM : PUT_AWAY);
      return;
    }
  }
  set_shoot_phase(p, w, run, rules::keeps_shooting(weapon, dist) ? AIM : MOVE);
}

void fire(world::Person& p, world::World& w, PeopleRun& run, ObjId t, GoalCtx& ctx, std::uint8_t speed) {
  p.frame = static_cast<std::uint8_t>(p.frame + speed);
  if (p.tick_counter % 16 == 0)
    orders::squad::alarm_area(w, run, p.id, world::Pos::from_saved(p.pos), 10, 3, 0);
  if (p.frame >= ctx.frame_count(p.anim, p.heading)) p.frame = 0;
  // The frame is tested after wrapping, so a shot that belongs to frame 0 is counted as well. This
  // counts shots; hits are rolled once per cycle below.
  if (law::patrol::engine::fire_frame(p.look, p.action, p.frame)) {
    ++p.throws;
    w.count_shot(p.id);
  }
  // Frame 0 marks the end of a cycle. With 8 frames and speed 3 the frame goes 3, 6, then 9 wraps
  // to 0 and the shot is resolved.
  if (p.frame != 0) return;
  resolve_shot(p, w, run, t);
}

void move(world::Person& p, world::World& w, PeopleRun& run, ObjId t, const Pos& at, std::uint8_t speed) {
  const Pos step = moved(run.tables.sin, p.pos, p.pos, at, 4 * speed);
  if (run.tables.map && map::path::walkable(*run.tables.map, step.x, step.y, false)) {
    run_to(p, w, run, step, speed);
    auto& g = head(p);
    // The count set to 10 on entering this phase makes him run a little before he may aim again.
    // At speed 3 it goes 7, 4, 1, 0, so he can aim on the fourth tick.
    g.set_u8(SHOOT_STEPS, static_cast<std::uint8_t>(std::max(0, g.u8(SHOOT_STEPS) - speed)));
  } else {
    // The way is blocked, so another enemy is sought. Getting the same target back ends the goal,
    // since he could neither reach him nor choose anyone else.
    const auto found = find_enemy(p, w, run, t + 1);
    if (!shooting(p)) return;
    if (!found) {
      set_target(p, std::nullopt);
      return;
    }
    if (*found == t) {
      end_goal(p, w, run);
      return;
    }
    set_target(p, found);
    t = *found;
  }
  const auto* te = entity_of(w, t);
  auto& g = head(p);
  if (te && can_shoot(p, w, run, te->pos)) {
    // A look other than 0 and 7 means the weapon is still out, so drawing is skipped.
    if (g.u8(SHOOT_STEPS) == 0) set_shoot_phase(p, w, run, p.look != 0 && p.look != 7 ? AIM : DRAW);
  } else {
    // A target out of reach cancels the remaining steps, so he aims as soon as the shot opens up.
    g.set_u8(SHOOT_STEPS, 0);
  }
}

// Phase 0: a member standing on his gangster first steps off him.
void get_ready(world::Person& p, world::World& w, PeopleRun& run, const Pos& at, std::uint8_t speed) {
  auto ctx = run.ctx(w);
  // Losing the line drops the target but not the goal; the next tick's check_target searches
  // afresh.
  if (!goals::line_of_sight(ctx, p.pos, at, false)) {
    set_target(p, std::nullopt);
    return;
  }
  if (p.kind == 0x1D) {
    const auto l = world::person_links::squad_leader_link(w.obj(p.id));
    const auto* le = l && l->to() ? entity_of(w, *l->to()) : nullptr;
    if (le && fine_distance(le->pos, p.pos) <= 15) {
      // The direction runs from the leader to the member, so the step leads away from him. The
      // phase stays at ready and this repeats each tick until they are more than 15 fine units
      // apart or the pavement ends.
      const Pos away = moved(run.tables.sin, p.pos, le->pos, p.pos, 4 * speed);
      if (run.tables.map && run.tables.map->on_pavement(away.x, away.y, away.sx, away.sy)) {
        run_to(p, w, run, away, speed);
        return;
      }
    }
  }
  set_shoot_phase(p, w, run, can_shoot(p, w, run, at) ? DRAW : MOVE);
}

}  // namespace

combat::rules::DefenceWord defence_of(const world::World& w, ObjId id, std::uint8_t kind) {
  if (kind > 0x1F) return rules::defence_word(2);
  // Gang kinds defend with skill 4, the same value sight.cpp uses as stealth. Kinds 0x11 and 0x13
  // use their grade and dodge, and the remaining kinds get the plain form 2.
  if (kind == 0x1C || kind == 0x1D || kind == 0x1F) {
    const auto* h = w.obj(id).data.part<rec::Hood>();
    return rules::defence_word(1, h ? h->skills[4] : 0);
  }
  if (kind == 0x11 || kind == 0x13) {
    const auto& d = w.obj(id).data;
    if (const auto* a = d.part<rec::Type11>()) return rules::defence_word(0, a->grade, a->dodge);
    if (const auto* b = d.part<rec::Type13>()) return rules::defence_word(0, b->grade, b->dodge);
    return rules::defence_word(0);
  }
  return rules::defence_word(2);
}

bool can_shoot(const world::Person& s, world::World& w, const PeopleRun& run, const Pos& at) {
  auto ctx = run.ctx(w);
  const bool clear = goals::line_of_sight(ctx, s.pos, at, false);
  const std::int32_t d = fine_distance(s.pos, at);
  if (s.head && s.head->order_type == ASSAULT) return clear && d < 48;
  const auto row = rules::shot_row(weapon_of(w, s.id));
  if (!row || !clear) return false;
  // Fine units are turned into table steps of 96: 95 gives step 0 and 96 gives step 1. A chance of
  // zero at that step counts as out of reach.
  return rules::hit_chance(w.tables.hit_table, *row, static_cast<std::uint8_t>(d / 96)) > 0;
}

Pos moved(std::span<const std::int32_t> sin, const Pos& a, const Pos& from, const Pos& to, std::int32_t e) {
  const std::uint8_t t = goals::angle_to(sin, from, to);
  // Reads outside the table give 0, and the 64-bit value keeps the product with e from overflowing
  // before the shift by 16.
  auto s = [&](std::int32_t j) -> std::int64_t {
    return j >= 0 && static_cast<std::size_t>(j) < sin.size() ? sin[static_cast<std::size_t>(j)] : 0;
  };
  auto part = [&](std::int32_t j) { return static_cast<std::int32_t>((s(j) * e) >> 16); };
  // A full turn is 256 units and only entries 0 to 128 are read; the other half is the same
  // entries negated. For t = 192, dx is -part(64), and u is 0, so dy is -part(0).
  const std::int32_t dx = t <= 128 ? part(t) : -part(t - 128);
  const std::int32_t u = (t + 64) % 256;
  const std::int32_t dy = u <= 128 ? -part(u) : part(t - 64);
  return goals::pos_add(a, dx, dy);
}

void run_to(world::Person& p, world::World& w, PeopleRun& run, const Pos& at, std::uint8_t speed) {
  // The tile change is announced while the person still has his old position. The facing below
  // needs that old position too, which is why it is overwritten last.
  if (at.x != p.pos.x || at.y != p.pos.y) w.walk_onto_tile(p.id);
  auto ctx = run.ctx(w);
  set_row(p, ctx, 1);
  std::tie(p.heading, p.back_heading) = goals::face_dirs(ctx.dir_count(p.anim), p.pos, at);
  p.frame = static_cast<std::uint8_t>(p.frame + speed);
  if (p.frame >= ctx.frame_count(p.anim, p.heading)) p.frame = 0;
  p.pos = at;
}

void set_shoot_phase(world::Person& p, world::World& w, PeopleRun& run, std::uint8_t phase) {
  auto ctx = run.ctx(w);
  if (shooting(p)) {
    auto& g = head(p);
    const std::uint8_t old = g.u8(SHOOT_PHASE);
    p.frame = 0;
    p.throws = 0;
    // Aim and fire use 16 facings and the other phases 8, so the heading is halved or doubled on
    // the way across. Heading 10 becomes 5 with back heading 1, and 5 becomes 10 with back heading
    // 2.
    if ((old == AIM && phase == PUT_AWAY) || (old == FIRE && (phase == MOVE || phase == PUT_AWAY))) {
      p.heading = static_cast<std::uint8_t>(p.heading / 2 % 8);
      p.back_heading = p.heading ^ 4;
    } else if ((old == DRAW || old == MOVE) && phase == AIM) {
      p.heading = static_cast<std::uint8_t>(p.heading * 2 % 16);
      p.back_heading = p.heading ^ 8;
    }
    g.set_u8(SHOOT_PHASE, phase);
    const std::uint8_t weapon = weapon_of(w, p.id);
    switch (phase) {
      case READY: p.look = rest_look(p), p.action = 1; break;
      case DRAW: p.look = weapon, p.action = 6; break;
      case AIM: p.look = weapon, p.action = 8; break;
      case FIRE: p.look = weapon, p.action = 7; break;
      // The look is left alone here, so the run shows whether the weapon was out before.
      case MOVE: p.action = 1, g.set_u8(SHOOT_STEPS, 10); break;
      case PUT_AWAY: p.look = weapon, p.action = 10; break;
      default: break;
    }
    set_row(p, ctx, p.action);
  }
  // This also runs when the head goal is not shooting, so heading and frame are brought into range
  // for whatever row the person has.
  const std::uint8_t dirs = ctx.dir_count(p.anim);
  if (p.heading >= dirs || p.back_heading >= dirs) {
    p.heading = static_cast<std::uint8_t>(p.heading / 2 % 8);
    p.back_heading = p.heading ^ 4;
  }
  if (p.frame >= ctx.frame_count(p.anim, p.heading) || p.frame >= ctx.frame_count(p.anim, p.back_heading)) p.frame = 0;
}

void end_goal(world::Person& p, world::World& w, PeopleRun& run) {
  if (!p.goals.empty()) p.goals.pop_front();
  law::patrol::officer::replan_to_first_walk(p, w, run);
  start_goal(p, w, run);
}

void shoot_tick(world::Person& p, world::World& w, PeopleRun& run) {
  // Each gang's mark on this person fades by one per tick, so a fresh mark of 166 is gone after
  // 166 ticks unless renewed.
  for (auto& b : p.seen_by_gang)
    if (b > 0) --b;
  ++p.tick_counter;
  if (!shooting(p) || !check_target(p, w, run) || !shooting(p)) return;
  const std::uint8_t speed = speed_of(w);
  auto ctx = run.ctx(w);
  const auto t = target_of(p);
  std::uint8_t phase = head(p).u8(SHOOT_PHASE);
  if (!t) {
    // Without a target a drawn weapon is put away, starting in this same tick. In ready or move
    // the goal simply ends. Fire therefore cannot reach the switch without a target, and *t is
    // valid there.
    if (phase == DRAW || phase == AIM || phase == FIRE) {
      set_shoot_phase(p, w, run, PUT_AWAY);
      phase = PUT_AWAY;
    } else if (phase != PUT_AWAY) {
      end_goal(p, w, run);
      return;
    }
  }
  const auto* te = t ? entity_of(w, *t) : nullptr;
  switch (phase) {
    case READY:
      if (te) get_ready(p, w, run, te->pos, speed);
      return;
    case DRAW:
      if (advance(p, ctx, speed)) set_shoot_phase(p, w, run, AIM);
      return;
    case AIM:
      if (te && goals::turn_step(p, ctx.dir_count(p.anim), te->pos)) set_shoot_phase(p, w, run, FIRE);
      return;
    case FIRE: fire(p, w, run, *t, ctx, speed); return;
    case MOVE:
      if (te) move(p, w, run, *t, te->pos, speed);
      return;
    case PUT_AWAY:
      if (!advance(p, ctx, speed)) return;
      if (t) set_shoot_phase(p, w, run, MOVE);
      else stand_down(p, w, run);
      return;
    default: stand_down(p, w, run); return;
  }
}

}  // namespace sim::people::hood_goals
