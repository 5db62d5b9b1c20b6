/*
 * Routes a coded message to the handler for the receiver's kind, and hands over messages queued
 * earlier. The handlers change a loaded copy of the receiver, so whoever loaded it must store it:
 * send does both, and send_holding does so for a caller that holds another person's copy.
 * ctx_message and ctx_message_with serve a running goal context instead; they take only
 * close-combat codes, apply them through melee_codes and finish the follow-up inside that context.
 */
#include "sim/people/messages/messages.hpp"

#include "sim/law/patrol/messages.hpp"
#include "sim/people/messages/rules.hpp"
#include "sim/law/patrol/officer/start_goal.hpp"
#include "sim/combat/arrest_marker.hpp"
#include "sim/people/goals/engine.hpp"
#include "sim/combat/melee.hpp"
#include "sim/people/goal_links.hpp"
#include "sim/people/people_run.hpp"
#include "sim/world/person.hpp"
#include "sim/people/world_ctx.hpp"
#include "sim/people/stand_up.hpp"
#include "sim/world/world.hpp"
#include "sim/people/hood_goals/hood_goals.hpp"

namespace sim::people::messages {

namespace {

using people::Opt;
constexpr std::uint8_t CAR_ARRIVED = 6;
using namespace rules;

bool leader(std::uint8_t k) { return k == kind::POLICE_LEADER || k == kind::FBI_LEADER; }

// The first walking goal, looking into compound goals on the way.
const world::goals::Goal* first_walk(const world::goals::GoalList& list) {
  for (const auto& g : list) {
    if (g.kind() == world::goals::kind::WALK) return &g;
    if (g.kind() == world::goals::kind::COMPOUND)
      for (const auto& s : g.sub)
        if (s.kind() == world::goals::kind::WALK) return &s;
  }
  return nullptr;
}

// The engine's follow-up with the order marker of the person.
void follow_up(people::WorldCtx& ctx, world::Person& p) {
  // The context's order marker is lent to this person for the call and must be put back, or later
  // goals in the same context would run with his.
  const std::uint8_t saved = ctx.own_order();
  ctx.set_own_order(p.head ? 1 : 0);
  goals::start_goal_for_order(p, p.goals, ctx);
  ctx.set_own_order(saved);
}

}  // namespace

void deliver_pending(world::Person& p, world::World& w, people::PeopleRun& run) {
  if (p.kind == kind::GANGSTER || p.kind == kind::LIEUTENANT) {
    if (out_of_play(p) || run.markers == nullptr) return;
    auto& pending = run.markers->gangster_msgs;
    for (;;) {
      // Looked up afresh each round, because a handler may queue messages and so invalidate an
      // iterator.
      auto it = pending.find(p.id);
      if (it == pending.end()) return;
      if (it->second.empty()) {
        pending.erase(it);
        return;
      }
      // Newest first: codes queued as 2, then 5 are delivered as 5, then 2. The message is taken
      // off before it is handled, so one queued meanwhile is not popped in its place.
      const auto [sender, code] = it->second.back();
      it->second.pop_back();
      people::messages::on_message(p, w, run, sender, code);
    }
  }
  if (p.kind == kind::HOOD && out_of_play(p)) return;
  // Other kinds get at most one message per call, from the first pending link.
  const auto* l = people::first_link(w.obj(p.id).links, people::PENDING_LINK);
  if (l == nullptr) return;
  const auto sender = l->target.to();
  if (!sender) return;
  const auto* actor = w.obj(p.id).data.actor();
  const std::uint8_t code = actor ? actor->message_kind : 0;
  // Removed before the handler runs, so a delivery from inside it does not meet the same message
  // again. The link pointer is not used after this.
  people::remove_pending(w.obj_mut(p.id).links);
  people::messages::on_message(p, w, run, *sender, code);
}

void on_message(world::Person& p, world::World& w, people::PeopleRun& run, std::optional<ObjId> sender,
                std::uint8_t code) {
  const std::uint8_t k = p.kind;
  if (law(k)) {
    if (sender) {
      // Three options in one word, from bits 0, 8 and 16: values 1, 0 and 1 give 0x010001.
      const std::uint32_t settings = std::uint32_t{run.opt(Opt::GB2)} | std::uint32_t{run.opt(Opt::GP4)} << 8 |
                                     std::uint32_t{run.opt(Opt::GQ10)} << 16;
      if (leader(k))
        law::patrol::messages::boss_message(p, w, run, *sender, code, settings);
      else
        law::patrol::officer::officer_message(p, w, run, *sender, code, settings);
    } else if (code == CAR_ARRIVED && leader(k)) {
      law::patrol::messages::car_arrived(p, w, run);
    } else if (run.stubs) {
      run.stubs->hit(NOTE_OFFICER_NO_SENDER);
    }
    return;
  }
  if (k == kind::ACCOUNTANT || k == kind::LAWYER) {
    if (sender == p.id) return;
    if (code == CAR_ARRIVED) {
      if (p.head && !p.goals.empty() && p.goals.front().kind() == world::goals::kind::CAR) p.goals.front().set_u8(0x0C, 3);
      return;
    }
    person_on_message(p, w, run, sender, code);
    return;
  }
  if (k == kind::GANGSTER || k == kind::LIEUTENANT)
    gangster_on_message(p, w, run, sender, code);
  else if (k == kind::HOOD)
    hood_on_message(p, w, run, sender, code);
  else
    person_on_message(p, w, run, sender, code);
}

void start_goal(world::Person& p, world::World& w, people::PeopleRun& run) {
  if (p.kind == kind::GANGSTER || p.kind == kind::HOOD || p.kind == kind::LIEUTENANT) {
    people::hood_goals::start_goal(p, w, run);
  } else if (law(p.kind)) {
    law::patrol::officer::start_goal(p, w, run);
  } else {
    people::WorldCtx ctx = run.ctx(w);
    goals::start_goal(p, p.goals, p.head.has_value(), ctx);
  }
}

// Works on its own copy of the receiver. A caller already holding one would overwrite the result
// with its next store.
void send(world::World& w, people::PeopleRun& run, ObjId receiver, std::optional<ObjId> sender, std::uint8_t code) {
  if (!live(w, receiver)) return;
  auto p = run.load(w, receiver);
  if (!p) return;
  people::messages::on_message(*p, w, run, sender, code);
  run.store(w, *p);
}

void send_holding(world::Person& holder, world::World& w, people::PeopleRun& run, ObjId receiver,
                  std::optional<ObjId> sender, std::uint8_t code) {
  // Stored first so the receiver's handler sees the holder's current state, and reloaded
  // afterwards so the holder's later store does not undo what the handler changed in him.
  run.store(w, holder);
  send(w, run, receiver, sender, code);
  run.load_into(w, holder.id, holder);
}

void ctx_message(people::WorldCtx& ctx, std::uint32_t receiver, std::uint32_t sender, std::uint32_t code) {
  ctx_message_with(ctx, receiver, sender, code, nullptr);
}

void ctx_message_with(people::WorldCtx& ctx, std::uint32_t receiver, std::uint32_t sender, std::uint32_t code,
                      world::goals::Goal* sender_head) {
  auto& w = ctx.world();
  const auto& run = ctx.run();
  if (receiver == 0 || !live(w, receiver - 1)) return;
  if (!close_combat_code(code)) {
    if (run.stubs) run.stubs->hit(NOTE_NOT_MELEE_CODE);
    return;
  }
  auto p = ctx.load(receiver - 1);
  if (!p) return;
  if ((p->flags64 & IGNORES_MESSAGES) != 0 || receiver == sender || out_of_play(*p)) return;
  const std::uint8_t k = p->kind;
  if (law(k)) return;
  if ((k == kind::GANGSTER || k == kind::LIEUTENANT) &&
      ((has_gang(*p) && busy(*p)) || (flags_150(w, p->id) & 1) != 0))
    return;
  if (k == kind::HOOD && has_gang(*p) && busy(*p)) return;
  // Tested before melee_codes, which would otherwise already have changed the goal.
  if ((code == 13 || code == 17) && sender_head == nullptr) {
    if (run.stubs) run.stubs->hit(NOTE_MELEE_NEEDS_HEAD);
    return;
  }
  switch (melee_codes(p->head.has_value(), p->flags64, p->goals, sender_head, sender,
                      static_cast<std::uint8_t>(code))) {
    case 1:
      if (sender_head) combat::melee::receive_in_ctx(ctx, *p, sender, *sender_head);
      break;
    case 2:
      if (const auto* g = first_walk(p->goals)) {
        // Copied out before planning, since g points into the list that plan_path is given.
        const auto to = g->pos(0x0A);
        const std::uint8_t a = g->u8(0x10), b = g->u8(0x11);
        ctx.plan_path(p->goals, p->pos, to, a, b);
      }
      stand_up::in_ctx(ctx, *p);
      follow_up(ctx, *p);
      break;
    case 3: follow_up(ctx, *p); break;
    default: break;
  }
  // Needed after answer 0 too, because codes 13 and 18 change the head goal and still return 0.
  ctx.store(*p);
}

}  // namespace sim::people::messages
