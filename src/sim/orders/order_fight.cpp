/*
 * Carries out kill and assault orders as a phase machine kept in the order head. Each call to step
 * runs one phase and returns, so progress lives in p.head between calls. Targets of entity kind
 * 0x0F go through site_phases, which walks to a fixed place; others go through street_phases,
 * which follows the target. Both share arrival for the checks on the spot, and fail for ending an
 * order with a phrase and perhaps a report. Once the done flag is set, the next step call moves on
 * to the following order.
 */
#include "sim/orders/order_fight.hpp"

#include "base/fatal.hpp"
#include "sim/ai/gang_ai_recruit.hpp"
#include "sim/combat/arrest_marker.hpp"
#include "sim/law/patrol/officer/links.hpp"
#include "sim/law/patrol/officer/push_stop.hpp"
#include "sim/lifecycle/calls.hpp"
#include "sim/map/path/network.hpp"
#include "sim/news/message_log.hpp"
#include "sim/orders/order_business.hpp"
#include "sim/orders/order_steps.hpp"
#include "sim/orders/order_steps3.hpp"
#include "sim/orders/order_steps4.hpp"
#include "sim/orders/plan_finish.hpp"
#include "sim/orders/squad_enter.hpp"
#include "sim/people/hood_goals/sight.hpp"
#include "sim/people/people_run.hpp"
#include "sim/world/map.hpp"
#include "sim/orders/order_state.hpp"
#include "sim/people/messages/messages.hpp"
#include "sim/people/sounds.hpp"
#include "sim/world/person.hpp"
#include "sim/world/world.hpp"

namespace sim::orders::order_fight {

namespace fl = plans::flags;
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
  // Objects without an entity give 0, which matches none of the kinds tested here.
  const auto* e = w.obj(id).data.entity();
  return e ? e->kind : 0;
}

std::int32_t list_len(const world::World& w, ObjId id, std::string_view list) {
  return static_cast<std::int32_t>(w.obj(id).child_list(list).size());
}

}  // namespace

namespace {

constexpr std::uint64_t PHRASE_OUTNUMBERED = 0x200000201, PHRASE_GONE = 0x200004A01, PHRASE_NO_WAY_IN = 0x200000401,
                        PHRASE_STRIKE = 0x300001D01, PHRASE_KILL_SITE = 0x400002901;

// Differs from present(), which asks whether the object still exists: a person can be present with
// a nonzero life state. Objects without a life state count as not alive.
bool alive(const world::World& w, ObjId id) {
  const auto life = w.obj(id).data.life_state();
  return life && *life == 0;
}

void say(world::World& w, const world::Person& p, std::uint64_t code) {
  people::sounds::human_say1(w, people::sounds::is_local(w, p.id), p.id, p.pos, code);
}

bool firearm(const world::World& w, ObjId id) {
  const auto& o = w.obj(id);
  if (o.cls != world::object::Class::T1C && o.cls != world::object::Class::Hood && o.cls != world::object::Class::T1F)
    return false;
  const auto* h = o.data.part<formats::save::objects::person::Hood>();
  if (!h) return false;
  const std::uint8_t k = h->weapon;
  // Only weapon codes 1 to 3, 9 and 10 count.
  return (k >= 1 && k <= 3) || k == 9 || k == 10;
}

void effects(world::Person& p, world::World& w, people::PeopleRun& run, std::int32_t u, std::optional<ObjId> target) {
  // The separate flag is needed because 0 is also a valid id.
  order_business::hit_effects_map(p, w, run.tables.map, u, target.has_value(), target.value_or(0));
}

// The target is present and alive.
bool standing(const world::World& w, std::optional<ObjId> t) { return t && alive(w, *t); }

void arrival(world::Person& p, world::World& w, people::PeopleRun& run, std::uint16_t flags, bool kill, bool on_spot,
             std::optional<ObjId> target) {
  // Nothing has changed yet at this point, so the phase stays and the checks are made again on a
  // later step.
  if (!order_steps::squad_ready(w, p.id)) return order_steps::push_stop_wait(p, w, run);
  const auto t = p.head->pos_14;
  // No street tile near the place, rivals in the way or officers at the order all end it with the
  // same phrase.
  if (!order_business::street_tile_near(w, run, os::gang_slot(p), t.x, t.y) ||
      !order_business::rivals_ok(w, *run.tables.map, p, t.x, t.y) ||
      order_business::officers_at_order(p, run, target.has_value(), target.value_or(0)))
    return fail(p, w, kill, PHRASE_NO_WAY_IN);
  if ((flags & fl::WAIT) != 0) {
    // Puts back the flags as the caller read them before the checks above.
    os::set_flags(*p.head, flags);
    return order_steps4::wait_order(p, w, run);
  }
  // A kill on the spot raises its own alarm and skips both the squad's walk and the spoken phrase.
  if (on_spot && kill) {
    squad_enter::arrival_alarm(p, w, run);
    return set_phase(p, 3);
  }
  if (!on_spot) order_steps::walk_squad_n(p, w, run, -1);
  // The walk may end the order, so the head is tested again before pos_14 is read.
  if (!p.head) return;
  say(w, p, kill && !on_spot ? PHRASE_KILL_SITE : PHRASE_STRIKE);
  const auto at = p.head->pos_14;
  lifecycle::calls().alarm_tile_mode(w, run, p.id, at.x, at.y, 11, 3, false);
  // Both values lead to the phase that calls squad_enter::enter, which is 3 in street_phases and 2
  // in site_phases.
  set_phase(p, on_spot ? 3 : 2);
}

void site_phases(world::Person& p, world::World& w, people::PeopleRun& run, bool kill, std::optional<ObjId> target) {
  switch (os::phase(*p.head)) {
    case 0: {
      if (!order_steps::squad_ready(w, p.id)) return order_steps::push_stop_wait(p, w, run);
      const auto* a = w.obj(*target).data.actor();
      // The site's coordinates come from the target's actor record; without one they are 0, 0.
      const std::int16_t x = a ? static_cast<std::int16_t>(a->f_3e.v) : 0, y = a ? static_cast<std::int16_t>(a->f_3f.v) : 0;
      p.head->pos_14.x = x;
      p.head->pos_14.y = y;
      const auto site = p.head->pos_14;
      const std::uint8_t k = order_business::kind(w, x, y);
      if (w.on_map(x, y) && k >= 1 && k <= 10) {
        auto spot = world::Pos::from_saved(site);
        // pos_14 becomes a street spot only for the walk. The real site is put back afterwards,
        // since arrival reads pos_14 for its checks and its alarm.
        if (ai::gang_ai_recruit::street_spot_w(w, *run.tables.map, spot, os::gang_slot(p))) p.head->pos_14 = spot.to_saved();
      }
      order_steps::walk_to_target(p, w, run);
      if (!p.head) return;
      p.head->pos_14 = site;
      return set_phase(p, 1);
    }
    case 1: return arrival(p, w, run, os::flags(*p.head), kill, false, target);
    case 2:
      // Set before entering, because the head isn't tested again after enter.
      set_phase(p, 3);
      squad_enter::enter(p, w, run);
      return;
    case 3: {
      if (!standing(w, target)) return fail(p, w, kill, PHRASE_GONE);
      if (kill) {
        order_business::kill_act(p, w, run, *target);
        // The link is looked up afresh, since the kill may have removed the object. If the target
        // still stands, the order ends without the crime entry or the effects.
        if (!standing(w, present(w, p.id, "route.+0x1C"))) {
          lifecycle::calls().crime_slot_144(p, w, run, true, *target);
          set_phase(p, 4);
          effects(p, w, run, 200, target);
        }
      } else {
        // Unlike a kill, an assault on a site books the crime and its effects without testing the
        // result.
        order_business::assault_act(p, w, run, *target);
        lifecycle::calls().crime_slot_144(p, w, run, true, *target);
        set_phase(p, 4);
        effects(p, w, run, 100, target);
      }
      return os::set_done(*p.head);
    }
    default: return os::set_done(*p.head);
  }
}

world::goals::Goal follow_goal(ObjId target, const formats::save::objects::Pos& place, std::uint16_t tail) {
  auto g = world::goals::Goal::make(world::goals::kind::COMPOUND);
  // Holds the target as id + 1, as the other goals do with a partner.
  g.set_u32(8, target + 1);
  g.set_pos(16, place);
  g.set_u16(24, tail);
  return g;
}

std::uint32_t squad_size(const world::World& w, ObjId id) {
  // The extra one is the person himself, who isn't in his own "hoods" list.
  return static_cast<std::uint32_t>(w.obj(id).child_list("hoods").size()) + 1;
}

void street_phases(world::Person& p, world::World& w, people::PeopleRun& run, bool kill, std::optional<ObjId> target) {
  namespace C = world::object;
  switch (os::phase(*p.head)) {
    case 0: {
      if (kill && !firearm(w, p.id)) {
        // The phase stays 0, so the weapon is tested again on the next step; fail() passes f_10 on
        // in its report.
        p.head->f_10 = 24;
        return;
      }
      if (!order_steps::squad_ready(w, p.id)) return order_steps::push_stop_wait(p, w, run);
      // f_20 tells phase 1 whether the search found the target: 0 for no, otherwise the squad
      // size. With 3 hoods a successful search stores 4.
      p.head->f_20 = 0;
      set_phase(p, 1);
      // The tail starts at 35, or 27 when street_state is nonzero. A successful search adds 0x40,
      // giving 99 or 91.
      std::uint16_t tail = 35;
      const C::Class c = w.obj(p.id).cls;
      if ((c == C::Class::T1C || c == C::Class::T1F) && combat::arrest_marker::street_state(w, p.id) != 0) {
        order_steps::set_b8_bit1(w, p.id, false);
        tail = 27;
      }
      p.goals.push_front(follow_goal(*target, p.head->pos_14, tail));
      if (people::hood_goals::search(p, w, run, true, *target)) {
        // Relies on the follow goal still being in front after the search.
        auto& g = p.goals.front();
        g.set_u16(24, static_cast<std::uint16_t>(g.u16(24) + 0x40));
        p.head->f_20 = squad_size(w, p.id);
      }
      // Copied only now, so that the squad receives phase 1 and the final f_20.
      lifecycle::calls().copy_order_to_squad(p, w, run);
      lifecycle::calls().hood_start_goal(p, w, run);
      return;
    }
    case 1: {
      const auto& o = w.obj(*target);
      // The target may have died or changed since the last step, so it is tested again before its
      // position is used.
      if (!C::is_actor(o.cls) || !o.data.actor() || !alive(w, *target)) return fail(p, w, kill, PHRASE_GONE);
      const auto tpos = o.data.actor()->base.pos;
      if (os::same_tile(tpos, p.pos) && w.on_map(p.pos.x, p.pos.y)) {
        const auto k = run.tables.map->kind_at(p.pos.x, p.pos.y);
        if (k && *k >= 1 && *k <= 11) {
          // arrival checks the tile in pos_14, so it has to be the target's present tile first.
          p.head->pos_14 = tpos;
          return arrival(p, w, run, os::flags(*p.head), kill, true, target);
        }
      }
      bool restart = false;
      // The search had found nobody. A kill goes to phase 2, which reports failure while the
      // target lives; an assault pauses and starts over from phase 0.
      if (static_cast<std::int32_t>(p.head->f_20) < 1) {
        if (kill) return set_phase(p, 2);
        law::patrol::officer::push_stop(p.goals, 0, 160);
        restart = true;
      } else if (!outnumber_ok(w, p, *target)) {
        return fail(p, w, kill, PHRASE_OUTNUMBERED);
      } else if (order_steps3::officers_near(p, w, run, p.pos)) {
        say(w, p, PHRASE_OUTNUMBERED);
        law::patrol::officer::push_stop(p.goals, 0, kill ? 160 : 166);
        world::Pos street = os::pos_of(p);
        map::path::spiral_to_street(*run.tables.map, w.rng, street);
        lifecycle::calls().plan_path(*run.tables.map, w.rng, p, os::pos_of(p), street, 1, 0);
        restart = true;
      }
      if (restart) {
        lifecycle::calls().hood_start_goal(p, w, run);
        // Starting the goal can clear the order, and set_phase needs a head.
        if (!p.head) return;
        set_phase(p, 0);
        lifecycle::calls().copy_order_to_squad(p, w, run);
        return;
      }
      return strike(p, w, run, kill, *target);
    }
    case 2:
      // Judges a kill after the act in phase 4, or after a search that found nobody. A dead target
      // brings the effects; a living one counts as a failure.
      if (kill) {
        if (!standing(w, target)) {
          // Phase 3 isn't entered from here, because the done flag set next sends the following
          // step to the next order.
          set_phase(p, 3);
          os::set_done(*p.head);
          return effects(p, w, run, 200, target);
        }
        order_business::report_failed(w, p, os::gang_slot(p));
        return os::set_done(*p.head);
      }
      return set_phase(p, 5);
    case 3:
      // Moves on before entering, for the same reason as in site_phases.
      set_phase(p, 4);
      squad_enter::enter(p, w, run);
      return;
    case 4:
      if (kill) {
        order_business::kill_act(p, w, run, *target);
        // The result isn't judged here; phase 2 does that on the next step.
        if (p.head) set_phase(p, 2);
        return;
      }
      if (!order_business::assault_act(p, w, run, *target)) {
        if (os::gang_slot(p) != os::NO_GANG) order_business::report_failed(w, p, os::gang_slot(p));
        return os::set_done(*p.head);
      }
      return set_phase(p, 5);
    case 5:
      if (!kill) {
        effects(p, w, run, 100, target);
        const std::uint8_t type = w.obj(*target).data.entity() ? w.obj(*target).data.entity()->kind : 0;
        // Only these kinds cost attitude, and only when the target has a gang link.
        if (type >= 0x1A && type <= 0x1F)
          if (const auto gang = law::patrol::officer::link_obj(w, *target, "+0x74"))
            plan_finish::attitude_hit(w, *gang, os::gang_slot(p), 16);
      }
      return os::set_done(*p.head);
    default: return os::set_done(*p.head);
  }
}

}  // namespace

// Needs a head. The mask 0x83FF has bits 10 to 14 clear, so the other flags of the order survive a
// phase change.
void set_phase(world::Person& p, std::uint8_t phase) { os::keep_with_phase(*p.head, 0x83FF, phase); }

void strike(world::Person& p, world::World& w, people::PeopleRun& run, bool kill, ObjId target) {
  (void)p, (void)w, (void)run, (void)kill, (void)target;
  base::not_built("sim::orders::order_fight::strike");
}

void step(world::Person& p, world::World& w, people::PeopleRun& run, bool kill) {
  if (!p.head) return;
  const auto target = present(w, p.id, "route.+0x1C");
  // A missing target ends the order here, so the done test below returns before *target is read.
  if (!target) os::set_done(*p.head);
  if (os::has(*p.head, fl::DONE)) return order_steps::next_order(p, w, run);
  const auto* e = w.obj(*target).data.entity();
  if (e && e->kind == 0x0F) return site_phases(p, w, run, kill, target);
  return street_phases(p, w, run, kill, target);
}

void unarmed_switch(world::Person&, world::World&, people::PeopleRun&) {
  base::not_built("sim::orders::order_fight::unarmed_switch");
}

bool outnumber_calc(std::uint32_t hoods, bool found, std::int32_t count, bool priority, bool armed) {
  // Both sides count their leader, and 64 bits keep the products from overflowing. With 3 hoods, a
  // is 4: the other side may have 4 in a normal order, 8 with priority and a weapon, 6 with
  // priority but unarmed.
  const std::int64_t a = std::int64_t{hoods} + 1, b = found ? std::int64_t{count} + 1 : 1;
  if (!priority) return b <= a;
  return armed ? b <= 2 * a : 2 * b <= 3 * a;
}

bool outnumber_ok(const world::World& w, const world::Person& p, ObjId target) {
  // Targets that can't be counted, here or by kind below, are no obstacle.
  if (target >= w.objects.size() || !w.obj(target).data.entity()) return true;
  bool found = true;
  std::int32_t count = 0;
  switch (record_type(w, target)) {
    case 0x11:
    case 0x13:
      // This kind has no list of its own, so its boss's is counted. Without a boss he counts as
      // one man, which passes for a squad of any size.
      if (const auto boss = present(w, target, "+0x88")) count = list_len(w, *boss, "members");
      else found = false;
      break;
    case 0x12:
    case 0x14: count = list_len(w, target, "members"); break;
    case 0x1C:
    case 0x1F: count = list_len(w, target, "hoods"); break;
    case 0x1D:
      if (const auto boss = present(w, target, "+0xBC")) count = list_len(w, *boss, "hoods");
      else found = false;
      break;
    default: return true;
  }
  const bool priority = p.head && os::has(*p.head, fl::PRIORITY);
  const auto hoods = static_cast<std::uint32_t>(list_len(w, p.id, "hoods"));
  return outnumber_calc(hoods, found, count, priority, people::messages::armed(w, p.id));
}

std::pair<bool, ObjId> leader(const world::World& w, ObjId target) {
  if (target >= w.objects.size()) return {false, 0};
  switch (record_type(w, target)) {
    case 0x1F: {
      // A link to himself makes him his own leader; otherwise the other link decides.
      if (os::linked(w, target, "+0xC0") == target && !w.is_dead(target)) return {true, target};
      const auto l = os::linked(w, target, "+0xBC");
      if (!l) return {false, 0};
      // A removed leader still gives his id, but with false, so callers must test the flag first.
      return {!w.is_dead(*l), *l};
    }
    case 0x1D: {
      const auto l = os::linked(w, target, "+0xBC");
      return l ? std::pair{true, *l} : std::pair{false, ObjId{0}};
    }
    case 0x1C: return {true, target};
    default: return {false, 0};
  }
}

void fail(world::Person& p, world::World& w, bool check_target, std::uint64_t phrase) {
  people::sounds::human_say1(w, people::sounds::is_local(w, p.id), p.id, p.pos, phrase);
  bool report = true;
  if (check_target)
    if (const auto t = present(w, p.id, "route.+0x1C")) {
      const auto life = w.obj(*t).data.life_state();
      // Life states 1 and 2 of the target suppress the report; a missing target doesn't.
      if (life && (*life == 1 || *life == 2)) report = false;
    }
  const std::uint8_t g = os::gang_slot(p);
  if (report && p.head && g != os::NO_GANG && os::has(*p.head, fl::PLANNED | fl::SILENT))
    news::message_log::order_report(w, 8, p.id, g, os::pos_of(p), p.head->f_10);
  // Done is set whether or not a report went out. The head may be absent, in which case only the
  // phrase is spoken.
  if (p.head) os::set_done(*p.head);
}

}  // namespace sim::orders::order_fight
