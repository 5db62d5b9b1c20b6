/*
 * Carries out kill and assault orders one phase at a time. step finds the target through the route
 * link and sends kind 0x0F to site_phases and the rest to street_phases, which both keep their
 * progress in the order head, so a phase number means something different in each. On the street
 * start_follow sets up the pursuit, strike begins the fight and reaction lets the target choose
 * between no fight, fists and guns. Setting the done flag makes the next step move on to the next
 * order. Goal and walking calls can leave a person without a head, so it is tested again after
 * many of them.
 */
#include "sim/orders/fight/order_fight.hpp"
#include "sim/combat/attack/turf.hpp"
#include "sim/combat/crime_commit.hpp"
#include "sim/law/force_links.hpp"
#include "sim/orders/fight/follow_start.hpp"

#include "sim/ai/gang_ai_recruit.hpp"
#include "sim/ai/gang_ai_arm.hpp"
#include "sim/combat/melee_phases.hpp"
#include "sim/law/patrol/officer/sight.hpp"
#include "sim/orders/gangster_orders.hpp"
#include "sim/orders/order_done.hpp"
#include "sim/orders/tail/tail_move.hpp"
#include "sim/people/gang_ticks.hpp"
#include "sim/people/hood_goals/shoot.hpp"
#include "sim/people/stand_up.hpp"
#include "sim/vehicles/leave_car.hpp"
#include "sim/combat/arrest_marker.hpp"
#include "sim/law/patrol/officer/push_stop.hpp"
#include "sim/map/path/network.hpp"
#include "sim/news/message_log.hpp"
#include "sim/orders/business/order_business.hpp"
#include "sim/orders/order_steps.hpp"
#include "sim/orders/fight/strike.hpp"
#include "sim/orders/order_wait.hpp"
#include "sim/orders/plan_finish.hpp"
#include "sim/orders/squad/squad_enter.hpp"
#include "sim/gangs/actions.hpp"
#include "sim/law/patrol/messages.hpp"
#include "sim/law/patrol/officer/shoot.hpp"
#include "sim/law/patrol/officer/view.hpp"
#include "sim/law/police_week/attitudes.hpp"
#include "sim/orders/fight/melee.hpp"
#include "sim/people/gang_ticks.hpp"
#include "sim/people/goals/engine.hpp"
#include "sim/people/hood_goals/sight.hpp"
#include "sim/people/services.hpp"
#include "sim/people/world_ctx.hpp"
#include "sim/people/people_run.hpp"
#include "sim/world/map.hpp"
#include "sim/orders/order_state.hpp"
#include "sim/people/messages/messages.hpp"
#include "sim/people/sounds.hpp"
#include "sim/world/person.hpp"
#include "sim/world/route_fields.hpp"
#include "sim/world/world.hpp"
#include "sim/people/hood_goals/hood_goals.hpp"
#include "sim/world/person_links.hpp"

namespace sim::orders::fight {

namespace fl = world::order_flags;
namespace os = order_state;
using world::object::ObjId;

namespace {

// The object of the link when it is present: resolved, in the store, not removed.
std::optional<ObjId> present(const world::World& w, ObjId id, std::string_view field) {
  const auto to = os::linked(w, id, field);
  if (!to || w.is_dead(*to)) return std::nullopt;
  return to;
}

std::uint8_t record_type(const world::World& w, ObjId id) {
  const auto* e = w.obj(id).data.entity();
  return e ? e->kind : 0;
}

std::int32_t list_len(const world::World& w, ObjId id, std::string_view list) {
  return static_cast<std::int32_t>(w.obj(id).child_list(list).size());
}

}  // namespace

namespace {

constexpr std::uint8_t SHOOT_GOAL = 3, RETURN_TO_BASE = 16;
constexpr std::string_view NOTE_REACTION = "target slot +0xA8 of a class other than civilians, officers and gangsters";
constexpr std::uint64_t PHRASE_OUTNUMBERED = 0x200000201, PHRASE_GONE = 0x200004A01, PHRASE_NO_WAY_IN = 0x200000401,
                        PHRASE_STRIKE = 0x300001D01, PHRASE_KILL_SITE = 0x400002901;

// Life state 0 is alive; an object whose record has no life state counts as not alive.
bool alive(const world::World& w, ObjId id) {
  const auto life = w.obj(id).data.life_state();
  return life && *life == 0;
}

void say(world::World& w, const world::Person& p, std::uint64_t code) {
  people::sounds::human_say1(w, people::sounds::is_local(w, p.id), p.id, p.pos, code);
}

// Weapon codes 1 to 3, 9 and 10 count as firearms. Code 0, which unarmed_switch gives the squad,
// does not, and neither does any weapon held by another class.
bool firearm(const world::World& w, ObjId id) {
  const auto& o = w.obj(id);
  if (o.cls != world::object::Class::Gangster && o.cls != world::object::Class::Hood && o.cls != world::object::Class::Lieutenant)
    return false;
  const auto* h = o.data.part<formats::save::objects::person::Hood>();
  if (!h) return false;
  const std::uint8_t k = h->weapon;
  return (k >= 1 && k <= 3) || k == 9 || k == 10;
}

void effects(world::Person& p, world::World& w, people::PeopleRun& run, std::int32_t u, std::optional<ObjId> target) {
  business::hit_effects_map(p, w, run.tables.map, u, target.has_value(), target.value_or(0));
}

// The target is present and alive.
bool standing(const world::World& w, std::optional<ObjId> t) { return t && alive(w, *t); }

// Shared by both phase machines once the place of the strike is reached. The squad must be ready
// before the destination is judged, and a failed check of street, rivals or officers ends the
// order. The last phase set depends on the caller: 3 for a target met on the spot and 2 for a
// site, and in both machines that is the phase that calls squad::enter.
void arrival(world::Person& p, world::World& w, people::PeopleRun& run, std::uint16_t flags, bool kill, bool on_spot,
             std::optional<ObjId> target) {
  if (!order_steps::squad_ready(w, p.id)) return order_steps::push_stop_wait(p, w, run);
  const auto t = world::destination(*p.head);
  if (!business::street_tile_near(w, run, os::gang_slot(p), t.x, t.y) ||
      !business::rivals_ok(w, *run.tables.map, p, t.x, t.y) ||
      business::officers_at_order(w, p, run, target.has_value(), target.value_or(0)))
    return fail(p, w, kill, PHRASE_NO_WAY_IN);
  // An order with the wait flag is handed to wait_order before any alarm is raised or phase
  // changed here.
  if ((flags & fl::WAIT) != 0) {
    os::set_flags(*p.head, flags);
    return order_wait::wait_order(p, w, run);
  }
  if (on_spot && kill) {
    squad::arrival_alarm(p, w, run);
    return set_phase(p, 3);
  }
  // The walk may take the head away, and the destination below is read from it.
  if (!on_spot) order_steps::walk_squad_n(p, w, run, -1);
  if (!p.head) return;
  say(w, p, kill && !on_spot ? PHRASE_KILL_SITE : PHRASE_STRIKE);
  const auto at = world::destination(*p.head);
  squad::alarm_tile_mode(w, run, p.id, at.x, at.y, 11, 3, false);
  set_phase(p, on_spot ? 3 : 2);
}

// Phase 0 walks to the site, 1 checks the arrival, 2 enters and 3 acts. The target is dereferenced
// without a test in phase 0, which step makes possible by leaving early when there is none.
void site_phases(world::Person& p, world::World& w, people::PeopleRun& run, bool kill, std::optional<ObjId> target) {
  switch (os::phase(*p.head)) {
    case 0: {
      if (!order_steps::squad_ready(w, p.id)) return order_steps::push_stop_wait(p, w, run);
      const auto* a = w.obj(*target).data.actor();
      const std::int16_t x = a ? static_cast<std::int16_t>(a->spot_x.v) : 0, y = a ? static_cast<std::int16_t>(a->spot_y.v) : 0;
      world::destination(*p.head).x = x;
      world::destination(*p.head).y = y;
      const auto site = world::destination(*p.head);
      const std::uint8_t k = business::kind(w, x, y);
      // For tile kinds 1 to 10 the walk is aimed at a street spot, if one is found, rather than at
      // the site tile itself.
      if (w.on_map(x, y) && k >= 1 && k <= 10) {
        auto spot = world::Pos::from_saved(site);
        if (ai::gang_ai_recruit::street_spot_w(w, *run.tables.map, spot, os::gang_slot(p))) world::destination(*p.head) = spot.to_saved();
      }
      order_steps::walk_to_target(p, w, run);
      if (!p.head) return;
      // The destination goes back to the site because arrival reads it for its checks and for the
      // alarm; left alone, it would still name the street spot.
      world::destination(*p.head) = site;
      return set_phase(p, 1);
    }
    case 1: return arrival(p, w, run, os::flags(*p.head), kill, false, target);
    case 2:
      // The phase moves on first, while the head is known to be there, so the next step acts
      // instead of entering again.
      set_phase(p, 3);
      squad::enter(p, w, run);
      return;
    case 3: {
      if (!standing(w, target)) return fail(p, w, kill, PHRASE_GONE);
      if (kill) {
        business::kill_act(p, w, run, *target);
        // The link is read afresh after kill_act, so the crime and the effects of 200 come only
        // when the target no longer stands. The order is done either way, which leaves a site kill
        // a single try.
        if (!standing(w, present(w, p.id, world::link_names::ROUTE_AT_1C))) {
          combat::crime_commit::commit_crime(p, w, run, true, *target);
          set_phase(p, 4);
          effects(p, w, run, 200, target);
        }
      } else {
        business::assault_act(p, w, run, *target);
        combat::crime_commit::commit_crime(p, w, run, true, *target);
        set_phase(p, 4);
        effects(p, w, run, 100, target);
      }
      return os::set_done(*p.head);
    }
    default: return os::set_done(*p.head);
  }
}

// The goal holds the target as id + 1, so the ObjId(-1) that start_follow passes for a missing
// target becomes 0.
world::goals::Goal follow_goal(ObjId target, const formats::save::objects::Pos& place, std::uint16_t tail) {
  auto g = world::goals::Goal::make(world::goals::kind::COMPOUND);
  g.set_u32(8, target + 1);
  g.set_pos(16, place);
  g.set_u16(24, tail);
  return g;
}

// Counts the person as well: two hoods give 3.
std::uint32_t squad_size(const world::World& w, ObjId id) {
  return static_cast<std::uint32_t>(w.obj(id).child_list(world::link_names::HOODS).size()) + 1;
}

}  // namespace

// Needs a head. Resets the value, moves to phase 1 and pushes a follow goal built on `word`. If
// the search succeeds, the value becomes the squad size, and street_phases reads a value below 1
// as having no contact.
void start_follow(world::Person& p, world::World& w, people::PeopleRun& run, std::optional<ObjId> target,
                  std::uint16_t word, bool clear_marker) {
  namespace C = world::object;
  p.head->value = 0;
  set_phase(p, 1);
  const C::Class c = w.obj(p.id).cls;
  if ((c == C::Class::Gangster || c == C::Class::Lieutenant) && combat::arrest_marker::street_state(w, p.id) != 0) {
    if (clear_marker) order_steps::set_b8_bit1(w, p.id, false);
    // A gangster or lieutenant with a street marker state other than 0 follows with a word 8
    // lower: 35 becomes 27.
    word = static_cast<std::uint16_t>(word - 8);
  }
  p.goals.push_front(follow_goal(target ? *target : ObjId(-1), world::destination(*p.head), word));
  // The search runs with the follow goal at the front, and the word is raised there: 35 becomes 35
  // + 64 = 99.
  if (people::hood_goals::search(p, w, run, target.has_value(), target.value_or(0))) {
    auto& g = p.goals.front();
    g.set_u16(24, static_cast<std::uint16_t>(g.u16(24) + 0x40));
    p.head->value = squad_size(w, p.id);
  }
  // The order is copied after the phase and value are set, so the squad gets them in their new
  // state.
  gangster_orders::copy_order_to_squad(p, w, run);
  people::hood_goals::start_goal(p, w, run);
}

namespace {

// Phase 0 starts the pursuit, 1 handles the contact, 2 judges the outcome, 3 enters a building, 4
// acts inside it and 5 settles an assault. A kill ends in phase 2, where the target's fall
// decides; an assault goes through 2 or 4 to 5.
void street_phases(world::Person& p, world::World& w, people::PeopleRun& run, bool kill, std::optional<ObjId> target) {
  namespace C = world::object;
  switch (os::phase(*p.head)) {
    case 0: {
      // The killer's own weapon decides here, not his squad's. Without a firearm the order turns
      // into type 24 and its phase stays 0.
      if (kill && !firearm(w, p.id)) {
        p.head->order_type = 24;
        return;
      }
      if (!order_steps::squad_ready(w, p.id)) return order_steps::push_stop_wait(p, w, run);
      return start_follow(p, w, run, target, 35, true);
    }
    case 1: {
      const auto& o = w.obj(*target);
      if (!C::is_actor(o.cls) || !o.data.actor() || !alive(w, *target)) return fail(p, w, kill, PHRASE_GONE);
      const auto tpos = o.data.actor()->base.pos;
      // A target on the same tile inside a place of kind 1 to 11 is dealt with indoors: his
      // position becomes the destination, and arrival leads to phase 3 instead of a street fight.
      if (os::same_tile(tpos, p.pos) && w.on_map(p.pos.x, p.pos.y)) {
        const auto k = run.tables.map->kind_at(p.pos.x, p.pos.y);
        if (k && *k >= 1 && *k <= 11) {
          world::destination(*p.head) = tpos;
          return arrival(p, w, run, os::flags(*p.head), kill, true, target);
        }
      }
      bool restart = false;
      // Without contact a kill goes to phase 2 to be judged, while an assault pauses and starts
      // over from phase 0.
      if (static_cast<std::int32_t>(p.head->value) < 1) {
        if (kill) return set_phase(p, 2);
        law::patrol::officer::push_stop(p.goals, 0, 160);
        restart = true;
      } else if (!outnumber_ok(w, p, *target)) {
        return fail(p, w, kill, PHRASE_OUTNUMBERED);
      } else if (fight::officers_near(p, w, run, p.pos)) {
        say(w, p, PHRASE_OUTNUMBERED);
        law::patrol::officer::push_stop(p.goals, 0, kill ? 160 : 166);
        world::Pos street = os::pos_of(p);
        map::path::spiral_to_street(*run.tables.map, w.rng, street);
        people::plan_path(*run.tables.map, w.rng, p, os::pos_of(p), street, 1, 0, w.faults.gm2);
        restart = true;
      }
      if (restart) {
        people::hood_goals::start_goal(p, w, run);
        if (!p.head) return;
        // Phase 0 makes the next step call start_follow again. It is set before the copy so that
        // the squad restarts along with him.
        set_phase(p, 0);
        gangster_orders::copy_order_to_squad(p, w, run);
        return;
      }
      return strike(p, w, run, kill, *target);
    }
    case 2:
      // A target who no longer stands means success, with effects of 200; one still standing means
      // a failure report. Both end the order.
      if (kill) {
        if (!standing(w, target)) {
          set_phase(p, 3);
          os::set_done(*p.head);
          return effects(p, w, run, 200, target);
        }
        business::report_failed(w, p, os::gang_slot(p));
        return os::set_done(*p.head);
      }
      return set_phase(p, 5);
    case 3:
      set_phase(p, 4);
      squad::enter(p, w, run);
      return;
    case 4:
      if (kill) {
        business::kill_act(p, w, run, *target);
        // Back to phase 2, which judges the kill by whether the target still stands.
        if (p.head) set_phase(p, 2);
        return;
      }
      // A refused assault ends here and skips the effects and the attitude change of phase 5.
      if (!business::assault_act(p, w, run, *target)) {
        if (os::gang_slot(p) != os::NO_GANG) business::report_failed(w, p, os::gang_slot(p));
        return os::set_done(*p.head);
      }
      return set_phase(p, 5);
    case 5:
      if (!kill) {
        effects(p, w, run, 100, target);
        const std::uint8_t type = w.obj(*target).data.entity() ? w.obj(*target).data.entity()->kind : 0;
        // For target types 0x1A to 0x1F the target's living gang, if there is one, also takes an
        // attitude hit of 16 towards the attacker's gang.
        if (type >= 0x1A && type <= 0x1F)
          if (const auto gang = world::person_links::live_gang_of(w, *target))
            plan_finish::attitude_hit(w, *gang, os::gang_slot(p), 16);
      }
      return os::set_done(*p.head);
    default: return os::set_done(*p.head);
  }
}

}  // namespace

// The mask 0x83FF leaves out bits 10 to 14, the five bits given to the phase, so the other bits
// survive a change of phase. The person must have a head.
void set_phase(world::Person& p, std::uint8_t phase) { os::keep_with_phase(*p.head, 0x83FF, phase); }

// Keeps the walking goals but sets their byte 16 to 1, and drops the standing goals. An action of
// 0 becomes 1 together with the matching animation for his look; any other action runs on.
void hold_ground(world::Person& p, people::PeopleRun& run) {
  if (!p.head) return;
  os::set_flags(*p.head, static_cast<std::uint16_t>(os::flags(*p.head) | fl::PATH_MODE));
  erase_if(p.goals, [](const world::goals::Goal& g) { return g.kind() == world::goals::kind::STAND; });
  for (auto& g : p.goals)
    if (g.kind() == world::goals::kind::WALK) g.set_u8(16, 1);
  if (p.action == 0) {
    p.action = 1;
    p.anim = static_cast<std::uint8_t>(people::anim_index(run.tables.anim_index, p.look, 1));
  }
}

// Types 0x1C and 0x1F pass the halt on to their squad, and a member of one of those types passes
// it on in turn.
void hold_squad_ground(world::Person& p, world::World& w, people::PeopleRun& run) {
  hold_ground(p, run);
  const std::uint8_t type = w.obj(p.id).data.entity() ? w.obj(p.id).data.entity()->kind : 0;
  if (type != 0x1C && type != 0x1F) return;
  // He is stored before the members are loaded and read back at the end, so the world holds his
  // halt meanwhile and `p` picks up whatever their handling changed in his record.
  run.store(w, p);
  for (ObjId m : os::squad(w, p.id)) {
    if (m >= w.objects.size() || w.is_dead(m)) continue;
    auto q = run.load(w, m);
    if (!q) continue;
    hold_squad_ground(*q, w, run);
    run.store(w, *q);
  }
  run.load_into(w, p.id, p);
}

// Lets the target answer the attack and tells strike which kind of fight it is: 0 for none, 1 for
// fists, 2 for guns. The target's new goals or orders are stored here, while the attacker `a` is
// only read.
std::uint8_t reaction(world::World& w, people::PeopleRun& run, world::Person& a, ObjId target) {
  namespace C = world::object;
  ObjId t = target;
  std::uint8_t type = w.obj(t).data.entity() ? w.obj(t).data.entity()->kind : 0;
  // For types 0x11 and 0x13 the squad they belong to answers in their place; without a live one
  // there is no fight.
  if (type == 0x11 || type == 0x13) {
    const auto boss = law::force_links::live_squad_of(w, t);
    if (!boss) return 0;
    t = *boss;
    type = w.obj(t).data.entity() ? w.obj(t).data.entity()->kind : 0;
  }
  switch (type) {
    case 0x10: case 0x15: case 0x16: case 0x18: case 0x19: case 0x1A: case 0x1B: case 0x23: case 0x24: {
      auto q = run.load(w, t);
      if (!q) return 0;
      if (!q->head) q->head = people::fresh_route_head(people::new_order(run));
      auto g = world::goals::Goal::make(world::goals::kind::MELEE);
      g.set_u32(8, a.id + 1);
      g.set_u8(12, 7);
      // The heading goes into bits 3 to 7 and 0xF into bits 10 to 13: heading 5 adds 40 + 15360 =
      // 15400.
      g.set_u32(16, (g.u32(16) & ~0xF8u) | std::uint32_t{q->heading & 0x1Fu} << 3 | 0xFu << 10);
      q->goals.push_front(std::move(g));
      auto ctx = run.ctx(w);
      people::goals::start_goal(*q, q->goals, q->head.has_value(), ctx);
      run.store(w, *q);
      return 1;
    }
    case 0x1C: case 0x1D: case 0x1F: {
      auto q = run.load(w, t);
      if (!q) return 0;
      // A target already shooting turns on the attacker whatever the score below would say, and
      // one already in melee counts as a fist fight without a new goal.
      if (law::patrol::officer::shooting_at(w, t)) {
        combat::attack::gangster_attack(*q, w, run, true, a.id);
        run.store(w, *q);
        return 2;
      }
      if (people::messages::in_melee(*q, w)) return 1;
      // Scores how ready the target is to fight. With a type 14 order and no priority flag he
      // starts at 2; an attitude of 129 or more leaves that, intelligence below 33 makes it 3, the
      // cap is 3, and two more hoods than the attacker make it 5.
      std::uint8_t s = 0;
      if (q->head) {
        s = static_cast<std::uint8_t>(1 + ((q->head->order_type == 0 || q->head->order_type == 14) ? 1 : 0) -
                                      (os::has(*q->head, fl::PRIORITY) ? 1 : 0));
      }
      const std::uint8_t g = os::gang_slot(a);
      if (law::police_week::actor_attitude_in(w, t, g) < 129) --s;
      const auto* hb = w.obj(t).data.part<formats::save::objects::person::HoodBase>();
      const bool hood = w.obj(t).cls >= C::Class::Accountant && w.obj(t).cls <= C::Class::Lieutenant;
      const std::uint8_t intel = hood && hb ? hb->intelligence : 0;
      if (intel < 33) ++s;
      s = std::min<std::uint8_t>(s, 3);
      s = static_cast<std::uint8_t>(s + list_len(w, t, world::link_names::HOODS) - list_len(w, a.id, world::link_names::HOODS));
      const std::int64_t dx = people::goals::fine_x(q->pos) - people::goals::fine_x(a.pos);
      const std::int64_t dy = people::goals::fine_y(q->pos) - people::goals::fine_y(a.pos);
      // With a score below 3 he holds his ground, unless the attacker is within 47 fine units on
      // both axes; at that range he fights whatever the score.
      if (s < 3 && !(std::llabs(dx) <= 47 && std::llabs(dy) <= 47)) {
        hold_squad_ground(*q, w, run);
        run.store(w, *q);
        return 0;
      }
      bool hostile = false;
      // The test g <= 3 guards the index into the stances, so an attacker without one of the four
      // slots is not hostile here.
      if (const auto gang = gangs::actions::gang_of(w, t); gang && w.obj(*gang).cls == C::Class::Gang && g <= 3)
        if (const auto* r = w.obj(*gang).data.get<C::Class::Gang>()) hostile = r->stance[g] >= 3;
      // Being armed is not enough for guns: he must also have intelligence below 16 or belong to a
      // hostile gang. Otherwise he uses his fists, even with a weapon.
      if (people::messages::armed(w, t) && (intel < 16 || hostile)) {
        combat::attack::gangster_attack(*q, w, run, true, a.id);
        run.store(w, *q);
        return 2;
      }
      fight::melee_goals_p(*q, w, run, a.id);
      run.store(w, *q);
      return 1;
    }
    case 0x12: case 0x14: {
      auto q = run.load(w, t);
      if (!q) return 0;
      // An officer not yet shooting takes a type 26 order to the attacker's position; one who is
      // opens fire with his squad. Both count as guns.
      if (!law::patrol::officer::shooting_at(w, t)) {
        auto order = people::fresh_route_head(people::new_order(run));
        order.order_type = 26;
        world::destination(order) = a.pos;
        law::patrol::messages::take_order(*q, w, run, order, a.id);
      } else {
        law::patrol::officer::squad_open_fire(*q, w, run, 1, a.id);
      }
      run.store(w, *q);
      return 2;
    }
    default:
      if (run.stubs) run.stubs->hit(NOTE_REACTION);
      return 0;
  }
}

// A kill starts shooting at once, while an assault first asks reaction how the target answers. A
// target without a record or with a kind below 0x10 leaves everything as it was, the phase
// included.
void strike(world::Person& p, world::World& w, people::PeopleRun& run, bool kill, ObjId target) {
  const auto* e = w.obj(target).data.entity();
  if (!e || e->kind < 0x10) return;
  if (kill) {
    if (run.markers) run.markers->planned.insert({p.id, static_cast<std::int16_t>(p.head->order_id)});
    p.goals.clear();
    auto g = world::goals::Goal::make(SHOOT_GOAL);
    g.set_u32(8, target + 1);
    p.goals.push_front(std::move(g));
    // Value 0 keeps phase 1 of street_phases from striking a second time: a kill with a value
    // below 1 goes on to phase 2.
    p.head->value = 0;
    gangster_orders::copy_order_to_squad(p, w, run);
    people::hood_goals::start_goal(p, w, run);
    return;
  }
  switch (reaction(w, run, p, target)) {
    // No fight came of it, so the next step takes up the pursuit again.
    case 0: return set_phase(p, 0);
    case 2:
      // Against guns an unarmed attacker gives up the order and heads for his base; an armed one
      // shoots back and returns to phase 0.
      if (!people::messages::armed(w, p.id)) return unarmed_switch(p, w, run);
      if (!law::patrol::officer::shooting_at(w, p.id))
        combat::attack::gangster_attack(p, w, run, true, target);
      if (p.head) set_phase(p, 0);
      return;
    default: {
      say(w, p, PHRASE_STRIKE);
      // With a leader on the other side the squads are paired off against each other. Otherwise
      // the attacker fights alone, and his squad drops its goals and stands by.
      if (const auto [found, boss] = leader(w, target); found) {
        fight::melee_goals_p(p, w, run, boss);
      } else {
        auto g = world::goals::Goal::make(world::goals::kind::MELEE);
        g.set_u32(8, target + 1);
        g.set_u8(12, 7);
        g.set_u32(16, (g.u32(16) & ~0xF8u) | std::uint32_t{p.heading & 0x1Fu} << 3);
        p.goals.push_front(std::move(g));
        people::hood_goals::start_goal(p, w, run);
        for (ObjId m : os::squad(w, p.id)) {
          auto q = run.load(w, m);
          if (!q) continue;
          q->goals.clear();
          auto stand = world::goals::Goal::make(world::goals::kind::STAND);
          stand.set_u8(10, 1);
          q->goals.push_front(std::move(stand));
          people::hood_goals::start_goal(*q, w, run);
          run.store(w, *q);
        }
      }
      if (p.head) set_phase(p, 2);
      return;
    }
  }
}

// A missing target marks the order done, and the test below then moves on to the next order, so
// the phase functions receive a target that is present.
void step(world::Person& p, world::World& w, people::PeopleRun& run, bool kill) {
  if (!p.head) return;
  const auto target = present(w, p.id, world::link_names::ROUTE_AT_1C);
  if (!target) os::set_done(*p.head);
  if (os::has(*p.head, fl::DONE)) return order_steps::next_order(p, w, run);
  const auto* e = w.obj(*target).data.entity();
  if (e && e->kind == 0x0F) return site_phases(p, w, run, kill, target);
  return street_phases(p, w, run, kill, target);
}

// Abandons the order and sends the person back to his gang's base unarmed. The reports come first
// because they read the old head, which is replaced further down.
void unarmed_switch(world::Person& p, world::World& w, people::PeopleRun& run) {
  if (p.head && !os::has(*p.head, fl::SILENT)) {
    if (os::has(*p.head, fl::PRIORITY) && os::gang_slot(p) != os::NO_GANG)
      news::message_log::order_report(w, 11, p.id, p.hood_flags, os::pos_of(p), p.head->order_type);
    if (const auto lt = present(w, p.id, world::link_names::AT_C0))
      order_done::order_done_world_with(w, p.id, *lt, *p.head, run.opt(people::Opt::EXTRA));
  }
  world::person_links::set_route_target(w, p.id, std::nullopt);
  // Without a gang the base is the place where he stands.
  formats::save::objects::Pos base = p.pos;
  if (const auto gang = gangs::actions::gang_of(w, p.id))
    if (const auto* g = w.obj(*gang).data.get<world::object::Class::Gang>()) base = g->pos_2d0;
  p.head = people::fresh_route_head(people::new_order(run));
  p.head->order_type = RETURN_TO_BASE;
  os::set_flags(*p.head, fl::PATH_MODE);
  // The walk is planned to a point from move_towards, and afterwards the destination is set to the
  // base itself. The path flag is on only during that walk.
  world::destination(*p.head) = tail::move_towards(w, run, p.pos, base, 15);
  p.goals.clear();
  order_steps::walk_to_target(p, w, run);
  if (p.head) {
    os::set_flags(*p.head, static_cast<std::uint16_t>(os::flags(*p.head) & ~fl::PATH_MODE));
    world::destination(*p.head) = base;
  }
  if (combat::melee_phases::squad_beaten(w, run, p)) people::stand_up::stand_up_squad(p, w, run);
  // Weapon 0 goes to the person and his whole squad.
  ai::gang_ai_arm::set_weapon(w, p.id, 0);
  for (const ObjId m : os::squad(w, p.id)) ai::gang_ai_arm::set_weapon(w, m, 0);
}

// True when more of the squad can hit the place than cannot. The person must be able to himself,
// so he starts the count at 1; dead members and, outside the law, those without a firearm are left
// out. If one of three counted members can hit, it is 2 against 2 and the answer is false.
bool strong_c4(world::Person& p, world::World& w, people::PeopleRun& run, const formats::save::objects::Pos& place) {
  const bool law = p.kind == 0x12 || p.kind == 0x14;
  auto hits = [&](const world::Person& q) {
    return law ? law::patrol::officer::reach(q, w, run, place) : people::hood_goals::can_shoot(q, w, run, place);
  };
  if (!hits(p)) return false;
  std::uint32_t yes = 1, no = 0;
  const auto ids = w.obj(p.id).child_list(law ? world::link_names::MEMBERS : world::link_names::HOODS);
  for (const ObjId m : std::vector<ObjId>(ids.begin(), ids.end())) {
    if (m >= w.objects.size() || w.is_dead(m)) continue;
    if (!law && !firearm(w, m)) continue;
    const auto q = run.load(w, m);
    if (!q) continue;
    ++(hits(*q) ? yes : no);
  }
  return no < yes;
}

// Like strong_c4 this needs a strict majority, but the person is one voice among the others and
// weapons don't matter. A blocked leader with two members who see the place within 95 gives 2
// against 1, which is true.
bool strong_d8(world::Person& p, world::World& w, people::PeopleRun& run, const formats::save::objects::Pos& place) {
  auto ctx = run.ctx(w);
  std::uint32_t yes = 0, no = 0;
  auto count = [&](const formats::save::objects::Pos& at) {
    const bool clear = tail::distance(at, place) <= 95 && people::goals::line_of_sight(ctx, at, place, false);
    ++(clear ? yes : no);
  };
  count(p.pos);
  const auto ids = w.obj(p.id).child_list(vehicles::leave_car::squad_list(w.obj(p.id).cls));
  for (const ObjId m : std::vector<ObjId>(ids.begin(), ids.end())) {
    if (m >= w.objects.size() || w.is_dead(m)) continue;
    if (const auto q = run.load(w, m)) count(q->pos);
  }
  return no < yes;
}

// Both sides count their leader. With 3 hoods the attacker has 4 people: without priority he
// accepts up to 4 opponents, with priority 6 when unarmed and 8 when armed. The 64-bit sums keep
// the additions and doublings from overflowing.
bool outnumber_calc(std::uint32_t hoods, bool found, std::int32_t count, bool priority, bool armed) {
  const std::int64_t a = std::int64_t{hoods} + 1, b = found ? std::int64_t{count} + 1 : 1;
  if (!priority) return b <= a;
  return armed ? b <= 2 * a : 2 * b <= 3 * a;
}

// Target kinds not listed, and ids outside the store, pass without a count. A follower is measured
// by his leader's list, and one whose leader isn't found counts as a single opponent.
bool outnumber_ok(const world::World& w, const world::Person& p, ObjId target) {
  if (target >= w.objects.size() || !w.obj(target).data.entity()) return true;
  bool found = true;
  std::int32_t count = 0;
  switch (record_type(w, target)) {
    case 0x11:
    case 0x13:
      if (const auto boss = law::force_links::live_squad_of(w, target)) count = list_len(w, *boss, world::link_names::MEMBERS);
      else found = false;
      break;
    case 0x12:
    case 0x14: count = list_len(w, target, world::link_names::MEMBERS); break;
    case 0x1C:
    case 0x1F: count = list_len(w, target, world::link_names::HOODS); break;
    case 0x1D:
      if (const auto boss = present(w, target, world::link_names::AT_BC)) count = list_len(w, *boss, world::link_names::HOODS);
      else found = false;
      break;
    default: return true;
  }
  const bool priority = p.head && os::has(*p.head, fl::PRIORITY);
  const auto hoods = static_cast<std::uint32_t>(list_len(w, p.id, world::link_names::HOODS));
  return outnumber_calc(hoods, found, count, priority, people::messages::armed(w, p.id));
}

// The id is meaningful when the first value is true; a 0x1F whose squad leader is dead returns
// that leader's id with false.
std::pair<bool, ObjId> leader(const world::World& w, ObjId target) {
  if (target >= w.objects.size()) return {false, 0};
  switch (record_type(w, target)) {
    case 0x1F: {
      if (world::person_links::lieutenant_of(w, target) == target && !w.is_dead(target)) return {true, target};
      const auto l = world::person_links::squad_leader_of(w, target);
      if (!l) return {false, 0};
      return {!w.is_dead(*l), *l};
    }
    case 0x1D: {
      const auto l = world::person_links::squad_leader_of(w, target);
      return l ? std::pair{true, *l} : std::pair{false, ObjId{0}};
    }
    case 0x1C: return {true, target};
    default: return {false, 0};
  }
}

// Kill orders pass true for `check_target`, so a target whose life state is already 1 or 2 brings
// no failure report. The phrase is spoken and the order marked done in either case.
void fail(world::Person& p, world::World& w, bool check_target, std::uint64_t phrase) {
  people::sounds::human_say1(w, people::sounds::is_local(w, p.id), p.id, p.pos, phrase);
  bool report = true;
  if (check_target)
    if (const auto t = present(w, p.id, world::link_names::ROUTE_AT_1C)) {
      const auto life = w.obj(*t).data.life_state();
      if (life && (*life == 1 || *life == 2)) report = false;
    }
  const std::uint8_t g = os::gang_slot(p);
  os::trace(p, core::order_trace::Event::Failed, order_steps::step_name(p.head ? p.head->order_type : 0));
  if (report && p.head && g != os::NO_GANG && os::has(*p.head, fl::PLANNED | fl::SILENT))
    news::message_log::order_report(w, 8, p.id, g, os::pos_of(p), p.head->order_type);
  if (p.head) os::set_done(*p.head);
}

}  // namespace sim::orders::fight
