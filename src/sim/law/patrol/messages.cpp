/*
 * Turns a message into action for a law officer or squad leader: opening fire, a chase, a stop, a
 * count of marked tails or getting out of a car. boss_message answers for leaders and hands kinds
 * it has no case for to officer_message, which can in turn pass a message up to the officer's
 * boss. A chase runs through take_order, which shelves the current order with suspend_order,
 * installs the new one, copies it to the squad and starts its first goal. The person passed in is
 * a working copy; others are loaded, changed and stored back through `run`.
 */
#include "sim/law/patrol/messages.hpp"

#include "sim/law/force_links.hpp"
#include "sim/vehicles/park_car.hpp"
#include "sim/law/patrol/boss.hpp"
#include "sim/law/patrol/officer/links.hpp"
#include "sim/law/patrol/officer/officer.hpp"
#include "sim/law/patrol/officer/push_stop.hpp"
#include "sim/law/patrol/officer/shoot.hpp"
#include "sim/law/patrol/officer/sight.hpp"
#include "sim/law/patrol/officer/start_goal.hpp"
#include "sim/law/patrol/officer/view.hpp"
#include "sim/law/patrol/orders.hpp"
#include "sim/law/patrol/squad.hpp"
#include "sim/map/gang_bits/wide.hpp"
#include "sim/people/gang_ticks.hpp"
#include "sim/people/messages/messages.hpp"
#include "sim/people/pace.hpp"
#include "sim/people/people_run.hpp"
#include "sim/people/services.hpp"
#include "sim/people/stubs.hpp"
#include "sim/vehicles/car_riders.hpp"
#include "sim/world/life_state.hpp"
#include "sim/world/person_links.hpp"
#include "sim/world/route_fields.hpp"
#include "sim/world/world.hpp"

namespace sim::law::patrol {

namespace {

using world::goals::Goal;
using world::object::ObjId;
namespace rec = formats::save::objects::person;

constexpr std::uint8_t STAND = 1, TAIL = 6, VEHICLE = 10, WATCH = 12, LEAVING = 3;
constexpr std::uint16_t PRISONER_WAIT = 12000;

// Kinds 0x13 and 0x14 pass here but fail police_type, and that difference selects the FBI paths
// below.
bool officer_type(std::uint8_t t) { return t >= 0x11 && t <= 0x14; }
bool police_type(std::uint8_t t) { return t == 0x11 || t == 0x12; }

// The head goal of a person with an order, or the first goal of a tail
// head's list; none without one.
Goal* first_head(world::Person& p) {
  if (!p.head || p.goals.empty()) return nullptr;
  auto& l = world::goals::drive_list(p.goals);
  return l.empty() ? nullptr : &l.front();
}

// A vehicle goal counts from the moment it reaches the front until its byte 12 is LEAVING. True
// also proves that p.head is set, which boss_message relies on when it dereferences it.
bool in_vehicle(world::Person& p) {
  const Goal* h = first_head(p);
  return h && h->kind() == VEHICLE && h->u8(12) != LEAVING;
}

std::optional<std::uint8_t> order_kind(const world::World& w, ObjId id) {
  const auto* civ = world::person_part(w.obj(id).data);
  if (!civ || !civ->base.route) return std::nullopt;
  return civ->base.route->head.order_type;
}

void fire_at_pick(world::Person& p, world::World& w, people::PeopleRun& run, std::optional<ObjId> proposed, bool fbi,
                  std::uint32_t settings) {
  const auto t = officer::pick_target(p, w, run, proposed, fbi, settings);
  officer::fire_slot(p, w, run, t ? 1 : 0, t.value_or(0));
}

// Whom the sender is shooting at, when it is a gang person.
std::optional<ObjId> shot_gangster(const world::World& w, const std::optional<officer::View>& v) {
  if (!v || !v->has_head || v->head_kind != 3 || v->head_target == 0) return std::nullopt;
  // Targets are stored one higher than the id, since 0 means none: a stored 5 is object 4.
  const ObjId t = v->head_target - 1;
  return officer::gang_type(officer::record_type(w, t)) ? std::optional<ObjId>{t} : std::nullopt;
}

// Looks at the front goal itself and not into a tail's list, so a stand inside a tail keeps its
// time.
void set_time_of_waiting_head(world::Person& p) {
  if (p.goals.empty()) return;
  auto& g = p.goals.front();
  if (g.kind() == WATCH || g.kind() == STAND) g.set_u16(8, 1);
}

bool tail_marked(const world::goals::GoalList& goals) {
  for (const auto& g : goals)
    if (g.kind() == TAIL && (g.u32(24) & 0x40) != 0) return true;
  return false;
}

std::optional<ObjId> first_car(const world::World& w, ObjId boss) {
  const auto cars = w.obj(boss).child_list(world::link_names::VEHICLE);
  if (cars.empty() || cars.front() >= w.objects.size()) return std::nullopt;
  return cars.front();
}

}  // namespace

namespace officer {

void officer_message(world::Person& p, world::World& w, people::PeopleRun& run, ObjId sender, std::uint8_t kind,
                     std::uint32_t settings) {
  if (!officer_type(p.kind) || world::life_state(p) != 0 || sender == p.id) return;
  if (in_vehicle(p) || kind > 10) return;
  const auto v = view(w, sender);
  const std::uint8_t type = record_type(w, sender);
  const bool police = police_type(p.kind);
  const bool busy = p.head && !p.goals.empty();
  switch (kind) {
    case 0:
    case 10: {
      if (police && gang_type(type) && shot_gangster(w, v)) {
        // shot_gangster gave a target, so v is set. The low five bits are the gang number, 0x85
        // giving 5, and only 0 to 7 are looked up.
        const std::uint32_t g = v->gang_word & 0x1F;
        if (g < 8 && map::gang_bits::officer_has(w, p.id, g)) return;
      }
      if (busy) {
        const std::uint8_t k = p.goals.front().kind();
        if (k != 1 && k != 2 && k != 6 && k != 7) return;
      }
      // A sender outside the force is himself the target, but only when in sight; a colleague's
      // message leads to a target search instead.
      if (!officer_type(type)) {
        if (can_see(w, run, p.pos, sender)) fire_slot(p, w, run, 1, sender);
        return;
      }
      if (police && busy)
        if (const auto proposed = shot_gangster(w, v)) return fire_at_pick(p, w, run, proposed, false, settings);
      return fire_at_pick(p, w, run, std::nullopt, !police, settings);
    }
    case 1: set_time_of_waiting_head(p); return;
    case 4: {
      if (police) {
        if (!officer_type(type)) {
          if (can_see(w, run, p.pos, sender)) fire_slot(p, w, run, 1, sender);
        } else {
          fire_at_pick(p, w, run, std::nullopt, false, settings);
        }
      }
      const auto [live_boss, b] = boss(w, p.id);
      if (!live_boss) return;
      // The boss's answer may copy a new order to his squad, this officer included, so p is stored
      // first and read back afterwards. Without both steps the caller's copy could miss that order
      // and later overwrite it.
      run.store(w, p);
      if (auto bp = run.load(w, b)) {
        messages::boss_message(*bp, w, run, sender, 3, settings);
        run.store(w, *bp);
      }
      run.load_into(w, p.id, p);
      return;
    }
    default: return;
  }
}

}  // namespace officer

namespace messages {

std::uint8_t busy_answer(std::uint8_t kind, const rec::RouteHead& order) {
  // The phase sits in bits 10 to 14, so flags of 0x0C00 give 3.
  const std::uint8_t ph = static_cast<std::uint8_t>((squad::flags(order) >> 10) & 0x1F);
  switch (kind) {
    case 0:
    case 3:
    case 4: return order.order_type == squad::order::ESCORT && (ph == 2 || ph == 3) ? 2 : 0;
    case 6: return 1;
    default: return 2;
  }
}

void boss_message(world::Person& p, world::World& w, people::PeopleRun& run, ObjId sender, std::uint8_t kind,
                  std::uint32_t settings) {
  if (!officer_type(p.kind) || world::life_state(p) != 0) return;
  // Kinds 2 and 5 recount the leader's own squad, so he may send them to himself.
  if (sender == p.id && kind != 2 && kind != 5) return;
  if (in_vehicle(p)) {
    switch (busy_answer(kind, *p.head)) {
      case 0:
        if (const auto car = first_car(w, p.id)) vehicles::park_car::park_car(w, *car);
        return;
      case 1: return car_arrived(p, w, run);
      default: return;
    }
  }
  const std::uint8_t type = officer::record_type(w, sender);
  // A running chase is not replaced by another, so repeated calls do not pile up suspended orders.
  const bool may_chase = !p.head || p.head->order_type != squad::order::CHASE;
  // car_arrived moves an escort to phase 2, and from then on a leader who is out of his car
  // answers nothing.
  if (p.head && p.head->order_type == squad::order::ESCORT && squad::phase(p) == 2) return;
  const bool fbi = p.kind == 0x13 || p.kind == 0x14;
  switch (kind) {
    case 0:
    case 3:
    case 4:
      if (officer_type(type)) return fire_at_pick(p, w, run, std::nullopt, fbi, settings);
      if (may_chase) chase(p, w, run, sender, settings);
      return;
    case 1:
      set_time_of_waiting_head(p);
      for (const ObjId m : squad::members(w, p.id)) {
        auto mp = run.load(w, m);
        if (!mp) continue;
        if (world::life_state(*mp) == 0) set_time_of_waiting_head(*mp);
        run.store(w, *mp);
      }
      return;
    case 2:
    case 5: {
      if (!p.head) return;
      // The count covers the leader and his members: a marked leader with two marked members
      // stores 3.
      std::uint32_t n = tail_marked(p.goals) ? 1 : 0;
      for (const ObjId m : squad::members(w, p.id))
        if (const auto mp = run.load(w, m); mp && tail_marked(mp->goals)) ++n;
      p.head->value = n;
      return;
    }
    case 6: return car_arrived(p, w, run);
    case 7: {
      const bool free = !force_links::live_target_of(w, p.id, p.kind != 0x12);
      const auto v = officer::view(w, sender);
      if (!free || !v || (v->gang_word & 0x80) != 0) return;
      std::uint8_t scratch = 0;
      if (p.kind == 0x12)
        officer::detective_stop(p, w, run, scratch, sender);
      else
        officer::fbi_leader_stop(p, w, run, scratch, sender);
      return;
    }
    case 20:
      if (p.kind == 0x12) {
        const auto k = officer::live(w, sender) ? order_kind(w, sender) : std::nullopt;
        if (officer::gang_type(type) && k && (*k == 25 || *k == 26 || *k == 28) && may_chase)
          chase(p, w, run, sender, settings);
        return;
      }
      [[fallthrough]];
    // Of the kinds that get here, only 10 has a case in officer_message.
    default: return officer::officer_message(p, w, run, sender, kind, settings);
  }
}

// Three cases: a leader in the car gets his squad out, one without an order is just taken off the
// passenger list, and an escort on foot moves on to phase 2.
void car_arrived(world::Person& p, world::World& w, people::PeopleRun& run) {
  if (world::life_state(p) != 0) return;
  const auto car = first_car(w, p.id);
  if (in_vehicle(p)) {
    first_head(p)->set_u8(12, LEAVING);
    if (car) vehicles::car_riders::remove_passenger(w, *car, p.id);
    for (const ObjId m : squad::members(w, p.id)) {
      auto mp = run.load(w, m);
      if (!mp) continue;
      if (Goal* h = first_head(*mp); h && h->kind() == VEHICLE) h->set_u8(12, LEAVING);
      run.store(w, *mp);
    }
    const auto prisoner = force_links::live_target_of(w, p.id, !police_type(p.kind));
    if (prisoner) people::messages::send_holding(p, w, run, *prisoner, std::nullopt, 6);
    return;
  }
  if (!p.head) {
    if (car) vehicles::car_riders::remove_passenger(w, *car, p.id);
    return;
  }
  // With the phase test a second arrival drops no further goal.
  if (p.head->order_type == squad::order::ESCORT && squad::phase(p) != 2) {
    squad::set_phase(p, 2);
    if (!p.goals.empty()) p.goals.pop_front();
  }
}

void chase(world::Person& p, world::World& w, people::PeopleRun& run, ObjId target, std::uint32_t) {
  if (!officer::live(w, target)) return;
  rec::RouteHead order = people::fresh_route_head(people::new_order(run));
  order.countdown = 0;
  world::destination(order) = w.obj(target).data.entity()->pos;
  order.order_type = squad::order::CHASE;
  order.hire_kind = 1;
  take_order(p, w, run, order, target);
}

// `order` must not refer to p.head, which suspend_order may rewrite before it is copied.
void take_order(world::Person& p, world::World& w, people::PeopleRun& run, const rec::RouteHead& order,
                std::optional<ObjId> target) {
  std::optional<Goal> kept;
  // The vehicle goal is lifted out before the old order is shelved and the list cleared, else an
  // officer in his car would lose the ride.
  if (p.head && !p.goals.empty() && p.goals.front().kind() == VEHICLE) {
    if (run.stubs) run.stubs->hit(NOTE_CAR_KEPT);
    kept = std::move(p.goals.front());
    p.goals.pop_front();
  }
  suspend_order(p, w, run);
  *run.route_counter = static_cast<std::uint16_t>(*run.route_counter + 1);
  p.head = order;
  p.goals.clear();
  world::person_links::set_route_target(w, p.id, target);
  if (kept) p.goals.push_front(std::move(*kept));
  squad::copy_order_to_squad(p, w, run);
  officer::start_goal(p, w, run);
}

void suspend_order(world::Person& p, world::World& w, people::PeopleRun& run) {
  if (!p.head) return;
  auto& h = *p.head;
  const std::uint16_t f = squad::flags(h);
  const std::uint8_t ph = static_cast<std::uint8_t>((f >> 10) & 0x1F);
  // Clears the phase so that the order starts over when resumed, keeping bits 0 to 9 and 15:
  // 0x0C45 becomes 0x0045, or 0x0005 with 0x40 cleared as well.
  const auto reset = [&](std::uint16_t extra_clear = 0) { squad::store_flags(h, f & 0x83FF & ~extra_clear); };
  switch (h.order_type) {
    case 1:
    case 30: reset(0x40); break;
    case 0:
    case 3:
    case 12:
    case 14:
    case 16:
    case 21:
    case 26:
    case 29:
    case 34:
    case 35: reset(); break;
    case squad::order::ESCORT:
      // Phases 0 and 2 are shelved as they are. Any other goes back to 0, and from phase 3 the
      // prisoner is made to stand as well.
      if (ph == 0 || ph == 2) break;
      reset();
      if (ph == 3) prisoner_stands(p.id, w, run);
      break;
    case squad::order::INVESTIGATE:
      if (ph == 0 || ph == 2) break;
      // Phase 3 steps back to 2 instead of 0: 0x0C05 becomes 0x0805.
      if (ph == 3)
        squad::store_flags(h, static_cast<std::uint16_t>((f & ~0x7C00) | 2u << 10));
      else
        reset();
      break;
    default: break;
  }
  // Comes after the switch so that the queue receives the adjusted flags.
  officer::queue_push_front(p, w, run);
}

void prisoner_stands(ObjId officer_id, world::World& w, people::PeopleRun& run) {
  const auto prisoner = force_links::live_target_of(w, officer_id, false);
  if (!prisoner) return;
  auto p = run.load(w, *prisoner);
  if (!p) return;
  // Kinds 0x1C and 0x1F are stopped through squad_stop; anyone else gets a stop on his own list
  // and needs an order for it.
  if (p->kind != 0x1C && p->kind != 0x1F) {
    if (!p->head) {
      if (run.stubs) run.stubs->hit(NOTE_PRISONER_NO_ORDER);
      return;
    }
    officer::push_stop(p->goals, 0, PRISONER_WAIT);
  } else {
    people::pace::squad_stop(*p, w, run, 0, PRISONER_WAIT);
  }
  run.store(w, *p);
}

}  // namespace messages

}  // namespace sim::law::patrol
