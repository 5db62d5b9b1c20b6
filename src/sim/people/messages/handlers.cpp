// The message handlers by person kind and the close-combat code rule.
#include "sim/news/message_log.hpp"
#include "sim/law/patrol/officer/links.hpp"
#include "sim/law/patrol/messages.hpp"
#include "sim/law/patrol/officer/view.hpp"
#include "sim/combat/attack/turf.hpp"
#include "sim/orders/gangster_orders.hpp"
#include "sim/people/goals/engine.hpp"
#include "sim/combat/melee.hpp"
#include "sim/people/messages/messages.hpp"
#include "sim/people/messages/rules.hpp"
#include "sim/vehicles/park_car.hpp"
#include "sim/people/people_run.hpp"
#include "sim/world/person.hpp"
#include "sim/people/services.hpp"
#include "sim/people/world_ctx.hpp"
#include "sim/people/stand_up.hpp"
#include "sim/world/world.hpp"
#include "sim/world/person_links.hpp"

namespace sim::people::messages {

namespace {

using world::object::Class;
using namespace rules;

// Nothing for an id past the object table, so a sender that names no object matches no class.
std::optional<std::uint8_t> class_of(const world::World& w, ObjId id) {
  if (id >= w.objects.size()) return std::nullopt;
  return record_class(w.obj(id).cls);
}

void log_under_attack(const world::Person& p, world::World& w) {
  if (has_gang(p)) news::message_log::under_attack(w, p.id, p.hood_flags, world::Pos::from_saved(p.pos));
}

// A gangster's reaction to the sender by the sender's class.
void react_to(world::Person& p, world::World& w, people::PeopleRun& run, ObjId sender, std::uint8_t code) {
  const auto c = class_of(w, sender);
  if (!c) return;
  if (law(*c)) {
    orders::gangster_orders::fight_officers(p, w, run, sender);
  } else if (*c == kind::GANGSTER || *c == kind::LIEUTENANT) {
    orders::gangster_orders::fight_gang(p, w, run, sender, 0, code);
  } else if (*c == kind::HOOD) {
    // A hood's attack is answered against the live leader of his squad; without one there is no
    // reaction.
    if (const auto boss = world::person_links::live_squad_leader_of(w, sender))
      orders::gangster_orders::fight_gang(p, w, run, *boss, 0, code);
  }
}

// Code 3 while riding: an armed gangster has its car parked.
void park_when_armed(const world::Person& p, world::World& w) {
  if (stays_out(p) || !armed(w, p.id)) return;
  if (const auto car = world::person_links::live_car_of(w, p.id)) vehicles::park_car::park_car(w, *car);
}

}  // namespace

// Applies a close-combat code to the receiver's goals in place and tells the caller what is left
// to do: 0 nothing, 1 let the blow land, 2 his melee is over, so replan, stand up and start the
// next goal, 3 no goal is left, so just start one. Both person_on_message and ctx_message_with act
// on these answers, so a changed number must be changed in both.
std::uint8_t melee_codes(bool has_order, std::uint32_t& flags, world::goals::GoalList& list, const world::goals::Goal* sender_head,
                         std::uint32_t sender_ref, std::uint8_t code) {
  if (!has_order) return 0;
  switch (code) {
    case 13:
    case 17:
    case 18: {
      // These three codes only touch a melee goal at the head; the empty test must come first,
      // since front() of an empty list is undefined.
      if (list.empty() || list.front().kind() != world::goals::kind::MELEE) return 0;
      auto& g = list.front();
      if (code == 13) {
        // References are object id plus one, so person 7 is stored as 8 and 0 means nobody.
        g.set_u32(0x08, sender_ref);
        g.set_u8(0x0C, 3);
        if (sender_head) {
          for (std::size_t at : {0x0Du, 0x0Eu, 0x0Fu}) g.set_u8(at, sender_head->u8(at));
          // Takes bits 0, 2, 8 and 9 from the sender's word and keeps the rest: own 0xC001 with
          // sender 0x0304 gives 0xC304. Bits 14 and 15 must survive, because code 19 reads the
          // mode back from them.
          g.set_u16(0x10, static_cast<std::uint16_t>((g.u16(0x10) & ~0x305u) | (sender_head->u16(0x10) & 0x305u)));
        }
        return 0;
      }
      if (code == 17) {
        g.set_u8(0x0C, 4);
        return 1;
      }
      g.set_u8(0x0C, 0);
      return 0;
    }
    case 19:
      // Drops goals up to and including the first melee goal; whatever was queued in front of it
      // is lost, and the goals behind it stay.
      while (!list.empty()) {
        const world::goals::Goal g = std::move(list.front());
        list.pop_front();
        if (g.kind() != world::goals::kind::MELEE) continue;
        // Puts the two top bits of the goal's word back as the person's mode: 0x8305 gives 2. The
        // other flags are kept.
        flags = (flags & ~stand_up::MODE_BITS) | (std::uint32_t{g.u16(0x10)} >> 14 & 3) << stand_up::MODE_SHIFT;
        return 2;
      }
      return 3;
    default: return 0;
  }
}

void person_on_message(world::Person& p, world::World& w, people::PeopleRun& run, std::optional<ObjId> sender,
                       std::uint8_t code) {
  // An absent sender never equals p.id, so a message without one passes this test.
  if (sender == p.id || out_of_play(p) || (p.flags64 & IGNORES_MESSAGES) != 0 || code > 19) return;
  if (close_combat_code(code)) {
    std::optional<world::Person> from;
    if (sender && *sender < w.objects.size()) from = run.load(w, *sender);
    std::optional<world::goals::Goal> from_head;
    if (from && !from->goals.empty()) from_head = from->goals.front();
    const std::uint8_t r = melee_codes(p.head.has_value(), p.flags64, p.goals, from_head ? &*from_head : nullptr,
                                       sender ? *sender + 1 : 0, code);
    // melee_codes has already restored the mode bits in p.flags64. The path and the squad's stance
    // are settled before the next goal starts below.
    if (r == 2) {
      law::patrol::officer::replan_to_first_walk(p, w, run);
      stand_up::stand_up_squad(p, w, run);
    }
    if (r == 2 || r == 3) start_goal(p, w, run);
    if (r != 1) return;
    // A blow: the opponent is the head goal's target, or the sender.
    const std::uint32_t target = p.goals.empty() ? 0 : p.goals.front().ref();
    std::optional<world::Person> other;
    // A copy is loaded only for a target other than the sender. When the two are the same person,
    // the copy in `from` serves for both; a second copy would be stored over by the first and lose
    // the blow's changes.
    if (target != 0 && target - 1 != sender && target - 1 < w.objects.size()) other = run.load(w, target - 1);
    world::Person* opponent = (target == 0 || target - 1 == sender) ? (from ? &*from : nullptr)
                                                                       : (other ? &*other : nullptr);
    world::goals::Goal* opponent_goal = opponent && opponent->head && !opponent->goals.empty() ? &opponent->goals.front()
                                                                                          : nullptr;
    if (!p.goals.empty()) {
      people::WorldCtx ctx = run.ctx(w);
      combat::melee::receive(w.tables.cart, ctx, p, p.goals.front(), opponent_goal);
    }
    if (other) run.store(w, *other);
    if (from) {
      // Read after the blow, so the sender's goal gets the byte as receive left it, or 0 when the
      // receiver has no goal any more.
      if (!from->goals.empty()) from->goals.front().set_u8(0x0E, p.goals.empty() ? 0 : p.goals.front().u8(0x0E));
      run.store(w, *from);
    }
    return;
  }
  if (code == 0 || code == 4 || code == 10) {
    // Someone already in a melee stays in it instead of fleeing.
    if (in_melee(p, w)) return;
    if (sender)
      flee_from(p, w, run, *sender);
    else if (run.stubs)
      run.stubs->hit(NOTE_FLEE_NO_SENDER);
    return;
  }
  if (code == 6 && !p.goals.empty()) p.goals.front().set_u8(0x0C, 3);
}

// The tests run from the strongest state down: out of play, no gang, busy, in melee, busy in a
// car. The first that holds decides, so the switch only sees a gang hood who is free to act.
// gangster_on_message also ends here for the codes it does not treat itself.
void hood_on_message(world::Person& p, world::World& w, people::PeopleRun& run, std::optional<ObjId> sender,
                     std::uint8_t code) {
  if (out_of_play(p) || sender == p.id) return;
  if (!has_gang(p)) {
    person_on_message(p, w, run, sender, code);
    return;
  }
  if (busy(p)) return;
  if (in_melee(p, w)) {
    if (close_combat_code(code)) person_on_message(p, w, run, sender, code);
    return;
  }
  std::optional<ObjId> boss;
  if (const auto l = world::person_links::squad_leader_link(w.obj(p.id))) boss = l->to();
  const bool boss_here = boss && live(w, *boss);
  if (busy_in_car(p)) {
    // In a car only code 4 counts. The attack is logged even when the hood stays out of it; the
    // boss hears of it, as code 3, only from an armed hood.
    if (code != 4) return;
    log_under_attack(p, w);
    if (!stays_out(p) && boss_here && armed(w, p.id)) send_holding(p, w, run, *boss, sender, 3);
    return;
  }
  switch (code) {
    case 1:
      if (!p.goals.empty() && (p.goals.front().kind() == world::goals::kind::WATCH || p.goals.front().kind() == 1))
        p.goals.front().set_u16(0x08, 1);
      return;
    case 4: log_under_attack(p, w); [[fallthrough]];
    case 0: {
      if (stays_out(p)) return;
      const auto hk = head_kind(p);
      // A hood with no goal may react; one with a goal reacts only when its kind is 1, 2, 6 or 7.
      if (hk && *hk != 1 && *hk != 2 && *hk != 6 && *hk != 7) return;
      if (!sender || *sender >= w.objects.size()) return;
      const auto* e = w.obj(*sender).data.entity();
      const std::uint8_t sk = e ? e->kind : 0;
      if (sk != kind::GANGSTER && sk != kind::HOOD && sk != kind::LIEUTENANT) return;
      // With the boss live, a sender of the same gang is passed on as code 0, even if the message
      // was code 4. From another gang code 4 becomes code 3, and code 0 goes no further.
      const bool same = world::person_links::live_gang_of(w, p.id) == world::person_links::live_gang_of(w, *sender);
      if (same) {
        if (boss_here)
          send_holding(p, w, run, *boss, sender, 0);
        else if (run.stubs)
          run.stubs->hit(NOTE_HOOD_NO_GANGSTER);
      } else if (code == 4 && p.kind == kind::HOOD && boss_here) {
        send_holding(p, w, run, *boss, sender, 3);
      }
      return;
    }
    case 13:
    case 17:
    case 18:
    case 19: person_on_message(p, w, run, sender, code); return;
    default: return;
  }
}

// Sorts out what a gangster may react to in his present state, then handles his own codes and
// leaves the others to hood_on_message.
void gangster_on_message(world::Person& p, world::World& w, people::PeopleRun& run, std::optional<ObjId> sender,
                         std::uint8_t code) {
  if (out_of_play(p)) return;
  // To himself he may send only codes 2 and 5, and only while not busy. From others, being busy
  // blocks everything but code 6.
  if (sender == p.id) {
    if ((code != 2 && code != 5) || busy(p)) return;
  } else if (busy(p) && code != 6) {
    return;
  }
  const Class own = w.obj(p.id).cls;
  // While this bit is set nothing is acted on; code 22 still leaves a log entry, whose kind
  // depends on whether a police leader sent it.
  if ((own == Class::Gangster || own == Class::Lieutenant) && (flags_150(w, p.id) & 1) != 0) {
    if (code == 22 && sender && has_gang(p)) {
      const std::uint8_t k = class_of(w, *sender) == kind::POLICE_LEADER ? 4 : 5;
      news::message_log::simple(w, k, p.id, p.hood_flags, world::Pos::from_saved(p.pos));
    }
    return;
  }
  if (in_melee(p, w)) {
    if (close_combat_code(code)) hood_on_message(p, w, run, sender, code);
    return;
  }
  // Code 0 is ignored in a car, and code 4 is logged before stays_out is asked. On foot, below,
  // stays_out comes first and also suppresses the log.
  if (busy_in_car(p)) {
    switch (code) {
      case 2:
      case 5: count_tails(p, w); return;
      case 4: log_under_attack(p, w); [[fallthrough]];
      case 3: park_when_armed(p, w); return;
      case 6: gangster_car_arrived(p, w, run); return;
      default: return;
    }
  }
  switch (code) {
    case 0:
    case 3:
    case 4: {
      if (stays_out(p)) return;
      if (code == 4) log_under_attack(p, w);
      // The entry is placed where the sender is, not where this person is. Whether or not it is
      // written, react_to still runs.
      if (code == 0 && sender && (!p.head || p.head->order_type != 1) && code0_fight_report(p, w, run, *sender)) {
        if (const auto at = news::message_log::pos_of(w, *sender)) news::message_log::fight(w, p.id, p.hood_flags, *at);
      }
      if (!sender) return;
      react_to(p, w, run, *sender, code);
      return;
    }
    case 2:
    case 5: count_tails(p, w); return;
    case 9:
    case 20: gangster_spotted(p, w, run, sender, code); return;
    case 10:
    case 23:
    case 24:
    // Left to the default, code 10 would reach person_on_message for someone without a gang and
    // make him flee.
    case 25: return;
    case 12:
      if (sender) combat::attack::turf_answer(p, w, run, *sender);
      return;
    case 21: look_around_message(p, w, run, sender); return;
    default: hood_on_message(p, w, run, sender, code); return;
  }
}

// True when shooting_at gives a gang other than this person's own, the sender is not one of his
// own gang, and he has a line of sight to the sender. The sender's gang is compared only for
// classes from accountant to lieutenant.
bool code0_fight_report(world::Person& p, world::World& w, people::PeopleRun& run, ObjId sender) {
  if (!has_gang(p)) return false;
  const std::uint8_t own = gang_of(p.hood_flags);
  const auto at = law::patrol::officer::shooting_at(w, sender);
  if (!at || *at == own) return false;
  const auto v = law::patrol::officer::view(w, sender);
  if (!v) return false;
  const auto c = class_of(w, sender);
  if (c && *c >= kind::ACCOUNTANT && *c <= kind::LIEUTENANT && gang_of(v->gang_word) == own) return false;
  people::WorldCtx ctx = run.ctx(w);
  return goals::line_of_sight(ctx, p.pos, v->pos, false);
}

}  // namespace sim::people::messages
