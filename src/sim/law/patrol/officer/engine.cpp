/*
 * Steps one law officer by one tick. The entry function at the end mends the facing, leaves out
 * the dead, and hands the officer to one handler chosen by the kind of his head goal. Handlers
 * keep their progress in the raw bytes of that goal and use the officer's tick counter to spread
 * scans, pacing and message delivery over different ticks. Many calls they make can drop or
 * replace the head goal, so a handler tests it again before going on.
 */
#include "sim/law/patrol/officer/engine.hpp"

#include <algorithm>
#include <cstdlib>

#include "sim/combat/puffs.hpp"
#include "sim/combat/rules.hpp"
#include "sim/law/force_links.hpp"
#include "sim/law/patrol/car_doors.hpp"
#include "sim/law/patrol/engine.hpp"
#include "sim/law/patrol/officer/deliver.hpp"
#include "sim/law/patrol/officer/links.hpp"
#include "sim/law/patrol/officer/officer.hpp"
#include "sim/law/patrol/officer/push_stop.hpp"
#include "sim/law/patrol/officer/shoot.hpp"
#include "sim/law/patrol/officer/sight.hpp"
#include "sim/law/patrol/officer/start_goal.hpp"
#include "sim/law/patrol/orders.hpp"
#include "sim/map/gang_bits/wide.hpp"
#include "sim/map/path/network.hpp"
#include "sim/orders/squad/squad_enter.hpp"
#include "sim/people/civilian.hpp"
#include "sim/people/goal_pool.hpp"
#include "sim/people/goals/engine.hpp"
#include "sim/people/messages/messages.hpp"
#include "sim/people/pace.hpp"
#include "sim/people/world_ctx.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/life_state.hpp"
#include "sim/world/map.hpp"
#include "sim/world/person_links.hpp"
#include "sim/world/world.hpp"
#include "sim/people/hood_goals/member_steps.hpp"

namespace sim::law::patrol::officer {

namespace {

using Pos = formats::save::objects::Pos;
using world::goals::Goal;
using world::object::Class;
using world::object::ObjId;
namespace rec = formats::save::objects::person;

constexpr std::uint8_t STAND = 1, WALK = 2, SHOOT = 3, FALL = 4, TAIL = 6, VEHICLE = 10;
constexpr std::uint8_t ORDER_STANDS = 4;
constexpr std::uint8_t FALLEN_ACTION = 13, PUT_AWAY_ACTION = 2;
constexpr std::uint32_t ARMED_LOOK = 0x40000;
constexpr std::uint8_t GRAVEYARD = 11;
// Used as the distance in tiles when the target has no usable position; it is larger than any real
// distance.
constexpr std::int32_t UNLIMITED = 0x7FFFFFFF;

bool fbi(const world::Person& p) { return p.kind == 0x13 || p.kind == 0x14; }
bool boss_kind(const world::Person& p) { return p.kind == 0x12 || p.kind == 0x14; }
// At least 1, so that frames still advance and steps keep a length when the world's speed is 0.
std::uint8_t speed(const world::World& w) { return std::max<std::uint8_t>(1, w.speed); }

// Works in fine units, 96 to a tile, so callers divide by 96 for tiles. On one axis, from tile 2
// offset 90 to tile 3 offset 6 is 96 + (6 - 90) = 12 units.
std::int32_t fine_distance(const Pos& a, const Pos& b) {
  return people::pace::fine_distance((std::int32_t{b.x} - a.x) * 96 + (b.sx - a.sx),
                                     (std::int32_t{b.y} - a.y) * 96 + (b.sy - a.sy));
}

// The entity pointer is dereferenced directly, so callers first check that the id names a live
// object.
const Pos& pos_of(const world::World& w, ObjId id) { return w.obj(id).data.entity()->pos; }

// The target of the head shooting goal; none for field 0.
std::optional<ObjId> target_of(const world::Person& p) {
  const std::uint32_t f = p.goals.front().u32(8);
  return f == 0 ? std::nullopt : std::optional<ObjId>{f - 1};
}
// Stores the id plus one, so that object 0 (stored as 1) stays distinct from no target (stored as
// 0). The goal list must not be empty.
void set_target(world::Person& p, std::optional<ObjId> t) { p.goals.front().set_u32(8, t ? *t + 1 : 0); }
bool still_shooting(const world::Person& p) { return !p.goals.empty() && p.goals.front().kind() == SHOOT; }

// The animation is derived from the look and the action together, so a new look must be set before
// this call.
void set_action(world::Person& p, const people::PeopleRun& run, std::uint8_t action) {
  p.action = action;
  p.anim = static_cast<std::uint8_t>(people::anim_index(run.tables.anim_index, p.look, action));
}

// The weapon goes away: the look of the record's weapon (or the FBI's
// armed look) and the goal ends.
void put_away(world::Person& p, world::World& w, people::PeopleRun& run, std::uint8_t weapon) {
  p.look = weapon;
  set_action(p, run, PUT_AWAY_ACTION);
  p.frame = 0;
  finish_goal(p, w, run);
}

// The look an FBI officer takes once his shooting goal is over; it depends on a flag of the
// person, not on the weapon in his record.
std::uint8_t fbi_look(const world::Person& p) { return (p.flags64 & ARMED_LOOK) != 0 ? 7 : 0; }

void generic(world::Person& p, world::World& w, people::PeopleRun& run) { people::civilian_tick(p, w, run); }

// An FBI officer remembers the areas of the gangs he walks through.
void area_bits(world::Person& p, world::World& w) {
  const auto* r = w.obj(p.id).data.part<rec::Type13>();
  if (!r || p.pos.x < 0 || p.pos.y < 0) return;
  // The three record bytes form one word, low byte first. It starts from the bits already held, so
  // this function adds gangs and does not forget them.
  std::uint32_t bits = std::uint32_t{r->bits_90[0]} | std::uint32_t{r->bits_90[1]} << 8 |
                       std::uint32_t{r->bits_90[2]} << 16;
  // Blocks are numbered row by row and the grid keeps the highest bit first. In a city 40 blocks
  // wide, block (3, 2) is bit 2 * 40 + 3 = 83, found in byte 10 by a shift of 7 - 3 = 4.
  const std::uint32_t bit = static_cast<std::uint32_t>(world::block_of(p.pos.x)) +
                            static_cast<std::uint32_t>(std::max(w.city_width(), 0)) * static_cast<std::uint32_t>(world::block_of(p.pos.y));
  std::vector<std::uint32_t> wide;
  for (std::uint32_t g = 0; g < w.gang_count(); ++g) {
    const ObjId gang = w.gang_slots[g].gang;
    if (gang >= w.objects.size()) continue;
    const auto* rec = w.obj(gang).data.get<Class::Gang>();
    if (!rec || bit / 8 >= rec->grid_a.data.size() || ((rec->grid_a.data[bit / 8] >> (7 - bit % 8)) & 1) == 0) continue;
    // The first four gangs have bits in the record's word; later ones are gathered and set one by
    // one after that word is written.
    if (g < 4)
      bits |= 1u << g;
    else
      wide.push_back(g);
  }
  set_bits_90(w, p.id, bits);
  for (const auto g : wide) map::gang_bits::set_officer_bit(w, p.id, g, true);
}

// Covers a square of 2 * radius + 1 tiles a side: radius 1 alarms 9 tiles, radius 10 alarms 441.
void alarm_around(world::World& w, people::PeopleRun& run, ObjId id, std::int32_t x, std::int32_t y,
                  std::int32_t radius, std::uint8_t mode, std::uint8_t flag) {
  for (std::int32_t dx = -radius; dx <= radius; ++dx)
    for (std::int32_t dy = -radius; dy <= radius; ++dy)
      orders::squad::alarm_tile_mode(w, run, id, static_cast<std::int16_t>(x + dx),
                                     static_cast<std::int16_t>(y + dy), mode, flag, false);
}

// ---- goal kinds -------------------------------------------------------------

void stand(world::Person& p, world::World& w, people::PeopleRun& run, std::uint8_t& scratch, std::uint32_t options) {
  // The count picks the work: 8, 24, 40 and so on deliver messages, multiples of 32 scan and then
  // take the generic step, and the other counts take the clamped generic step alone.
  ++p.tick_counter;
  if (p.tick_counter % 16 != 8) {
    // Without a scan the facing is as the engine clamped it.
    if (p.tick_counter % 32 != 0) return people::civilian_tick_clamped(p, w, run);
    prune_and_scan(p, w, run, options);
    return generic(p, w, run);
  }
  // No scan ran at this count: the head is still the step's first.
  const Goal copy = p.goals.front();
  auto previous = people::goal_pool::watch(run.goal_watch, p.id);
  deliver(p, w, run, scratch, options);
  const bool reused = people::goal_pool::finish(run.goal_watch, std::move(previous));
  if (p.goals.empty()) return;
  const bool head_stands = p.goals.front().kind() == STAND;
  // Delivery may have changed the goals. A policeman or detective goes on only if the head goal
  // still equals the copy, or, when the watch reports reuse, if he still has a head; an FBI
  // officer goes on with whatever standing goal is now in front.
  if (!fbi(p)) {
    if (reused ? p.head.has_value() : head_stands && p.goals.front() == copy && p.head.has_value()) generic(p, w, run);
  } else if (p.head && head_stands) {
    generic(p, w, run);
  }
}

void walk(world::Person& p, world::World& w, people::PeopleRun& run, std::uint8_t& scratch, std::uint32_t options) {
  // Read once, so that the schedules below agree even if a call changes the counter. Unlike
  // standing and shooting, this function does not advance it.
  const std::uint8_t c = p.tick_counter;
  if (c % 32 == 16) prune_and_scan(p, w, run, options);
  if (c % engine::pace_period(w.speed) == 0) keep_pace(p, w, run);
  if (fbi(p) ? c % 18 == 0 : c % 16 == 0) deliver(p, w, run, scratch, options);
  if (c % 64 == 0)
    if (const auto x = pick_target(p, w, run, std::nullopt, fbi(p), options)) {
      const std::uint8_t type = record_type(w, *x);
      // An armed response needs a gang type other than 0x1E with status bit 0x20 set. A boss
      // brings in his squad, others fire alone, and the walking step is skipped because the
      // shooting takes over.
      if (gang_type(type) && type != 0x1E && (status_word(w, *x) & 0x20) != 0) {
        if (boss_kind(p))
          squad_open_fire(p, w, run, 1, *x);
        else
          open_fire(p, w, run, 1, *x);
        return;
      }
      if (!fbi(p) && report(p, w, run, scratch, *x)) return;
    }
  const std::int16_t x = p.pos.x, y = p.pos.y;
  generic(p, w, run);
  // Raised only when the generic step has brought him onto another tile; movement inside a tile
  // alarms nobody.
  if (p.pos.x != x || p.pos.y != y) alarm_around(w, run, p.id, p.pos.x, p.pos.y, 1, 9, 1);
}

// Phase 2: one direction step toward the target, or fire when facing it.
void turn(world::Person& p, world::World& w, people::PeopleRun& run, const Pos& at) {
  auto ctx = run.ctx(w);
  // An animation whose direction count is not 8 is treated as having 16.
  const std::int32_t n = ctx.dir_count(p.anim) == 8 ? 8 : 16;
  const std::uint8_t wanted = people::goals::face_dirs(static_cast<std::uint8_t>(n), p.pos, at).first;
  if (p.heading == wanted) return set_phase(p, w, run, 3);
  const std::int32_t d = std::int32_t{p.heading} - wanted;
  // Takes the shorter way round. With 8 directions, heading 7 and wanted 1 give d = 6, more than
  // 4, so he steps +1 to 0; heading 3 and wanted 1 give d = 2, so he steps -1 to 2. An exact half
  // turn goes +1 when d is negative and -1 when it is positive.
  const std::int32_t by = d > n / 2 || (d >= -n / 2 && d <= -1) ? 1 : -1;
  p.heading = static_cast<std::uint8_t>((p.heading + by + n) % n);
  // Flipping the top bit gives the opposite direction: 6 becomes 2 of 8, and 5 becomes 13 of 16.
  p.back_heading = static_cast<std::uint8_t>(p.heading ^ (n == 8 ? 4 : 8));
}

// The shot rule's class of the one shot at, with its combat bytes.
combat::rules::DefenceWord defence_of(const world::World& w, ObjId t) {
  // Types 0x12 and 0x14 get the last class, like everyone not listed, and so does a 0x11 or 0x13
  // without its record part. A hood without one stays in class 1 with skill 0.
  const std::uint8_t type = record_type(w, t);
  const auto& d = w.obj(t).data;
  if (type == 0x11)
    if (const auto* r = d.part<rec::Type11>()) return combat::rules::defence_word(0, r->grade, r->dodge);
  if (type == 0x13)
    if (const auto* r = d.part<rec::Type13>()) return combat::rules::defence_word(0, r->grade, r->dodge);
  if (type == 0x1C || type == 0x1D || type == 0x1F) {
    const auto* h = d.part<rec::Hood>();
    return combat::rules::defence_word(1, h ? h->skills[4] : 0);
  }
  return combat::rules::defence_word(2);
}

// Runs one frame step of the firing animation. Shots are counted on the firing frames, but the hit
// is settled once per cycle, when the frame returns to 0. `at` is null when the target is no
// longer live.
void fire(world::Person& p, world::World& w, people::PeopleRun& run, std::optional<ObjId> t, const Pos* at,
          std::uint32_t options) {
  const std::uint8_t s = speed(w);
  auto ctx = run.ctx(w);
  p.frame = static_cast<std::uint8_t>(p.frame + s);
  if (p.tick_counter % 16 == 0) alarm_around(w, run, p.id, p.pos.x, p.pos.y, 10, 0, 3);
  // Wraps to exactly 0 instead of keeping the remainder, because the test below waits for frame 0.
  // With 12 frames at speed 5, frame 10 goes to 15 and then to 0.
  if (p.frame >= ctx.frame_count(p.anim, p.heading)) p.frame = 0;
  if (engine::fire_frame(p.look, p.action, p.frame)) w.count_shot(p.id);
  if (p.frame != 0) return;
  bool killed = false;
  if (t && *t < w.objects.size()) {
    people::messages::send_holding(p, w, run, *t, p.id, 4);
    // Sending the message can change the target and the shooter's own goals, so both are tested
    // after it and before the shot is worked out.
    if (live(w, *t) && still_shooting(p)) {
      const auto tiles = static_cast<std::uint8_t>(fine_distance(p.pos, pos_of(w, *t)) / 96);
      const auto shot = rule_shot(w, p.id, *t, defence_of(w, *t), tiles);
      if (shot.puff) {
        const Pos& tp = pos_of(w, *t);
        // Packs the frame into the low byte, then sx, then sy: frame 2 at offset (40, 10) gives
        // 0x0A2802.
        combat::puffs::add(w, tp.x, tp.y,
                           std::uint32_t{shot.at.frame} | std::uint32_t{shot.at.sx} << 8 | std::uint32_t{shot.at.sy} << 16);
      }
      killed = shot.kill;
    }
  }
  if (killed) {
    // `p` is a working copy. It is stored so that the death is handled with the shooter's present
    // state, and loaded again so that what the death changed in him is not overwritten later.
    run.store(w, p);
    people::hood_goals::die(w, run, *t);
    run.load_into(w, p.id, p);
    if (!still_shooting(p)) return;
    const auto next = pick_target(p, w, run, *t, fbi(p), options);
    set_target(p, next);
    // With no live next target the phase stays at 3, and the next shooting step looks for a target
    // or moves to phase 5.
    if (next && live(w, *next)) set_phase(p, w, run, reach(p, w, run, pos_of(w, *next)) ? 2 : 5);
    return;
  }
  // Without a position the distance counts as unlimited. The weapon and the distance then decide
  // between turning for another shot (2) and walking closer (4).
  const std::int32_t d = at ? fine_distance(p.pos, *at) / 96 : UNLIMITED;
  set_phase(p, w, run, combat::rules::keeps_shooting(record_weapon(w, p.id), d) ? 2 : 4);
}

// Walks 4 fine units per speed step toward the target. Byte 13 of the goal is a countdown that
// keeps him walking for a while even after the target has come within reach.
void approach(world::Person& p, world::World& w, people::PeopleRun& run, ObjId t, std::uint32_t options) {
  const std::uint8_t s = speed(w);
  const Pos to = moved(run, p.pos, p.pos, pos_of(w, t), 4 * s);
  // The new position is tested before he takes it; a blocked tile makes him choose a target again
  // instead of moving.
  if (!run.tables.map || !map::path::walkable(*run.tables.map, to.x, to.y, true)) {
    const auto next = pick_target(p, w, run, t, fbi(p), options);
    if (!still_shooting(p)) return;
    if (!next) return set_target(p, std::nullopt);
    // The same target was picked again and the way to it is still blocked, so the goal is given
    // up.
    if (*next == t) return finish_goal(p, w, run);
    set_target(p, next);
    t = *next;
  } else {
    step_to(p, w, run, to);
    auto& g = p.goals.front();
    // Stops at 0 instead of wrapping: 5 at speed 2 goes 3, 1, 0.
    g.set_u8(13, static_cast<std::uint8_t>(std::max(0, g.u8(13) - s)));
  }
  if (live(w, t) && reach(p, w, run, pos_of(w, t))) {
    if (p.goals.front().u8(13) != 0) return;
    // Looks 0 and 7 first play the animation of phase 1; any other look goes straight to turning.
    set_phase(p, w, run, p.look == 0 || p.look == 7 ? 1 : 2);
  } else {
    // Out of reach the countdown is cleared, so he stops as soon as the target is within reach
    // again.
    p.goals.front().set_u8(13, 0);
  }
}

// First settles who the target is, then acts on the phase in goal byte 12: 0 decides how to begin,
// 1 plays an animation to its end, 2 turns, 3 fires, 4 walks closer and 5 winds up the goal.
void shoot(world::Person& p, world::World& w, people::PeopleRun& run, std::uint32_t options) {
  ++p.tick_counter;
  const std::uint8_t s = speed(w);
  auto t = target_of(p);
  if (!t) {
    t = pick_target(p, w, run, std::nullopt, fbi(p), options);
    set_target(p, t);
    if (t && retarget_phase(p, w, run)) return;
  } else if (p.tick_counter % 8 == 0) {
    if (!live(w, *t) || life_state(w, *t) != 0) {
      // The slot no longer holds a fit target, but its game id may now lead to a live person in
      // another slot; that one is followed before a new target is picked.
      const auto gid = *t < w.objects.size() ? w.obj(*t).data.game_id() : std::nullopt;
      const auto other = gid ? w.lookup_live(*gid) : std::nullopt;
      if (other && live(w, *other) && life_state(w, *other) == 0)
        t = other;
      else
        t = pick_target(p, w, run, *t, fbi(p), options);
      set_target(p, t);
    }
    if (t && !can_see(w, run, p.pos, *t)) {
      t = pick_target(p, w, run, *t, fbi(p), options);
      set_target(p, t);
      if (t && retarget_phase(p, w, run)) return;
    }
  }
  // Picking a target can drop or replace the shooting goal, and the bytes read below mean
  // something else in another kind of goal.
  if (!still_shooting(p)) return;
  const std::uint8_t phase = p.goals.front().u8(12);
  // Without a target, phases 1 to 3 pass to phase 5 and phase 5 runs on; phases 0 and 4 end the
  // goal at once.
  if (!target_of(p)) {
    if (phase >= 1 && phase <= 3) {
      auto ctx = run.ctx(w);
      engine::set_shoot_phase(p, &p.goals.front(), 5, record_weapon(w, p.id), ctx);
    } else if (phase != 5) {
      return finish_goal(p, w, run);
    }
  }
  t = target_of(p);
  const bool t_live = t && live(w, *t);
  auto ctx = run.ctx(w);
  // Read from the goal again, as losing the target may just have set it to 5.
  switch (p.goals.front().u8(12)) {
    case 0: {
      if (!t_live) return;
      // The goal stays in phase 0 without a target, so the next step picks another or ends it.
      if (!people::goals::line_of_sight(ctx, p.pos, pos_of(w, *t), false)) return set_target(p, std::nullopt);
      if (p.kind == 0x11 || p.kind == 0x13) {
        const auto [live_boss, b] = boss(w, p.id);
        // Closer than 15 fine units, about a sixth of a tile, he first steps away from his boss.
        // The phase is kept, so this repeats until he has room; a step that would leave the
        // pavement is not taken.
        if (live_boss && fine_distance(p.pos, pos_of(w, b)) <= 15) {
          const Pos aside = moved(run, p.pos, pos_of(w, b), p.pos, 4 * s);
          if (run.tables.map && run.tables.map->on_pavement(aside.x, aside.y, aside.sx, aside.sy))
            step_to(p, w, run, aside);
          return;
        }
      }
      return set_phase(p, w, run, reach(p, w, run, pos_of(w, *t)) ? 1 : 4);
    }
    case 1:
      p.frame = static_cast<std::uint8_t>(p.frame + s);
      if (p.frame >= ctx.frame_count(p.anim, p.heading)) set_phase(p, w, run, 2);
      return;
    case 2:
      if (t_live) turn(p, w, run, pos_of(w, *t));
      return;
    case 3:
      if (t_live) {
        // A copy, because fire changes the world before it uses this position.
        const Pos at = pos_of(w, *t);
        return fire(p, w, run, t, &at, options);
      }
      if (t) fire(p, w, run, t, nullptr, options);
      return;
    case 4:
      if (t_live) approach(p, w, run, *t, options);
      return;
    case 5:
      // Police leave this phase at once, while the FBI play the animation through first. A target
      // found meanwhile sends either back to walking closer.
      if (!fbi(p)) {
        if (t_live || t) return set_phase(p, w, run, 4);
        return put_away(p, w, run, record_weapon(w, p.id));
      }
      p.frame = static_cast<std::uint8_t>(p.frame + s);
      if (p.frame < ctx.frame_count(p.anim, p.heading)) return;
      if (t) return set_phase(p, w, run, 4);
      return put_away(p, w, run, fbi_look(p));
    default: return put_away(p, w, run, fbi(p) ? fbi_look(p) : record_weapon(w, p.id));
  }
}

// The end of an officer's fall: his body stays and he leaves every list.
void die(world::Person& p, world::World& w) {
  world::set_life_state(p, world::life::DEAD);
  if (w.on_map(p.pos.x, p.pos.y)) {
    w.lay_body(p.id, p.pos.x, p.pos.y);
    w.list_add_unique(GRAVEYARD, p.id);
  }
  auto drop_links = [&](auto&& pred) { std::erase_if(w.obj_mut(p.id).links, pred); };
  drop_links([](const world::object::Link& l) { return l.field == world::person_links::SEEN; });
  // Both forces' child lists are searched, so it does not matter which one he served.
  for (const auto owner : {w.lists.police, w.lists.fbi})
    if (owner && *owner < w.objects.size())
      for (auto& c : w.obj_mut(*owner).children) std::erase(c.ids, p.id);
  // Must come before the squad link is dropped below, since the boss is found through that link.
  if (const auto [live_boss, b] = boss(w, p.id); live_boss)
    for (auto& c : w.obj_mut(b).children)
      if (c.field == world::link_names::MEMBERS) std::erase(c.ids, p.id);
  p.goals.clear();
  p.head.reset();
  if (auto* list = order_list(w, p.id)) list->clear();
  drop_links([](const world::object::Link& l) {
    return l.field.starts_with("routes_78") || l.field.starts_with(world::link_names::ROUTE_PREFIX) || l.field == force_links::SQUAD;
  });
  // A dead boss also gives up his member list; the target and case links exist per force and are
  // dropped by kind.
  if (boss_kind(p))
    for (auto& c : w.obj_mut(p.id).children)
      if (c.field == world::link_names::MEMBERS) c.ids.clear();
  if (p.kind == 0x12)
    drop_links([](const world::object::Link& l) { return l.field == force_links::POLICE_TARGET || l.field == force_links::POLICE_CASE; });
  if (p.kind == 0x14)
    drop_links([](const world::object::Link& l) { return l.field == force_links::FBI_TARGET || l.field == force_links::FBI_CASE; });
}

// Slides the body along while the falling animation plays. Goal bytes 8 and 9 are the signed
// direction, and byte 10 tells whether the second, lying animation has begun.
void fall(world::Person& p, world::World& w, people::PeopleRun& run) {
  ++p.tick_counter;
  const std::uint8_t s = speed(w);
  p.frame = static_cast<std::uint8_t>(p.frame + s);
  std::int32_t v = 0;
  // A missing table entry leaves the shift at 0. A shift of 3 at speed 2 with direction (1, -1)
  // moves him by (6, -6).
  if (const auto* a = run.tables.anims; a && p.anim < a->anims.size() && p.heading < a->anims[p.anim].size() &&
                                        p.frame < a->anims[p.anim][p.heading].size())
    v = a->anims[p.anim][p.heading][p.frame];
  auto& g = p.goals.front();
  p.pos = people::goals::pos_add(p.pos, v * s * g.i8(8), v * s * g.i8(9));
  auto ctx = run.ctx(w);
  const std::uint8_t frames = ctx.frame_count(p.anim, p.heading);
  if (p.frame + 1 < frames) return;
  // Speeds above 1 can overshoot, so the frame is held at the last one, where the body comes to
  // rest.
  p.frame = static_cast<std::uint8_t>(frames - 1);
  if (p.look == 12 || g.u8(10) != 0) return die(p, w);
  g.set_u8(10, 1);
  // The facing depends on the action of the fall, so it is worked out before that action is
  // replaced.
  std::tie(p.heading, p.back_heading) = engine::fall_facing(p.heading, p.action);
  set_action(p, run, FALLEN_ACTION);
  p.frame = 0;
}

void tail(world::Person& p, world::World& w, people::PeopleRun& run, std::uint8_t& scratch, std::uint32_t options,
          const Goal& copy) {
  const std::uint8_t c = p.tick_counter;
  if (c % 12 == 0) prune_and_scan(p, w, run, options);
  if (c % engine::pace_period(w.speed) == 0) keep_pace(p, w, run);
  if (c % 16 == 8) deliver(p, w, run, scratch, options);
  // The scan and the delivery can replace the goal; the tail step runs only while the head goal
  // still equals the copy taken before them.
  if (p.head && !p.goals.empty() && p.goals.front() == copy) people::hood_goals::hood_tail_tick(p, w, run);
}

// Goal byte 12 is the phase: 1 waits at the door and gets in, 2 rides, 3 gets out. Any other value
// drops the goal and starts the next one.
void vehicle(world::Person& p, world::World& w, people::PeopleRun& run, std::uint8_t& scratch, std::uint32_t options) {
  auto& g = p.goals.front();
  const std::uint32_t field = g.u32(8);
  // The field holds the vehicle's id plus one; 0 is none.
  const ObjId car = field - 1;
  const bool there = field != 0 && car < w.objects.size() && !w.is_dead(car);
  const std::uint8_t door = g.u8(22);
  switch (g.u8(12)) {
    case 1:
      if (!there) return;
      if (car_doors::door_open(w, car, door)) {
        g.set_u8(12, 2);
        w.unlink_from_map(p.id);
      } else {
        // Asked again on each tick until the door is open; only then does he leave the map and
        // ride.
        car_doors::request(w, car, door);
      }
      return;
    case 2: {
      ++p.tick_counter;
      if (p.tick_counter % 32 == 0) prune_and_scan(p, w, run, options);
      if (p.tick_counter % 16 == 8) deliver(p, w, run, scratch, options);
      // A riding policeman takes the position of his boss's first vehicle, so his own position
      // keeps up while he is off the map.
      if (p.kind != 0x11) return;
      const auto [live_boss, b] = boss(w, p.id);
      if (!live_boss) return;
      const auto cars = w.obj(b).child_list(world::link_names::VEHICLE);
      if (!cars.empty() && cars.front() < w.objects.size())
        if (const auto* e = w.obj(cars.front()).data.entity()) p.pos = e->pos;
      return;
    }
    case 3: {
      if (!there || !w.obj(car).data.entity()) return;
      if (!car_doors::door_open(w, car, door)) return car_doors::request(w, car, door);
      if (const auto at = car_doors::door_pos(w, car, door); at && run.tables.map)
        people::civilian_set_pos(p, *run.tables.map, *at);
      w.place_on_map(p.id);
      p.goals.pop_front();
      return;
    }
    default:
      p.goals.pop_front();
      start_goal(p, w, run);
      return;
  }
}

}  // namespace

void engine(world::Person& p, world::World& w, people::PeopleRun& run, std::uint8_t& scratch, std::uint32_t options) {
  if (p.kind < 0x11 || p.kind > 0x14) return;
  // The animation may have fewer directions than the one before. Heading 12 with 8 directions
  // would point past the table, so both headings return to the opposite pair 0 and 4.
  const std::uint8_t n = run.tables.anims ? run.tables.anims->dirs(p.anim) : 8;
  if (p.heading >= n || p.back_heading >= n) {
    p.heading = 0;
    p.back_heading = 4;
  }
  if (world::life_state(p) == world::life::DEAD) return;
  if (!p.head) return start_goal(p, w, run);
  if (fbi(p) && p.tick_counter % 32 == 0) area_bits(p, w);
  if (p.goals.empty()) {
    // start_goal does nothing with an empty list, so a standing goal is put in first.
    push_stop(p.goals, 1, 0);
    p.head->order_type = ORDER_STANDS;
    return start_goal(p, w, run);
  }
  switch (p.goals.front().kind()) {
    case STAND: return stand(p, w, run, scratch, options);
    case WALK: return walk(p, w, run, scratch, options);
    case SHOOT: return shoot(p, w, run, options);
    case FALL: return fall(p, w, run);
    case TAIL: {
      const Goal copy = p.goals.front();
      return tail(p, w, run, scratch, options, copy);
    }
    case VEHICLE: return vehicle(p, w, run, scratch, options);
    default: return generic(p, w, run);
  }
}

}  // namespace sim::law::patrol::officer
