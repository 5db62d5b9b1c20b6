/*
 * Drives a person who tails another. Each tick it replaces a target that has died, checks at
 * intervals whether the target is in sight, tells the tailer's leader when that changes, and then
 * replays one queued step. The sight mark lives in the flag word of the head goal, the steps in
 * that goal's own list. A replayed step sits in front of the tail goal for its tick and may go
 * back to the list afterwards.
 */
#include "sim/people/hood_goals/tail.hpp"

#include <optional>
#include <string_view>

#include "sim/law/force_links.hpp"
#include "sim/law/patrol/boss.hpp"
#include "sim/law/patrol/officer/engine.hpp"
#include "sim/law/patrol/officer/sight.hpp"
#include "sim/law/patrol/steps.hpp"
#include "sim/orders/tail/tail.hpp"
#include "sim/people/gang_ticks.hpp"
#include "sim/people/goals/engine.hpp"
#include "sim/people/hood_goals/member_steps.hpp"
#include "sim/people/hood_goals/sight.hpp"
#include "sim/people/messages/messages.hpp"
#include "sim/people/people_run.hpp"
#include "sim/people/squads.hpp"
#include "sim/people/tick_object.hpp"
#include "sim/people/world_ctx.hpp"
#include "sim/world/person.hpp"
#include "sim/world/person_links.hpp"
#include "sim/world/world.hpp"

namespace sim::people::hood_goals {

namespace {

using world::goals::Goal;

bool law_kind(std::uint8_t k) { return k >= 0x11 && k <= 0x14; }

std::optional<ObjId> target_of(const Goal& g) {
  // The reference holds the id plus 1, so 0 means no target and 8 means object 7.
  return g.ref() == 0 ? std::nullopt : std::optional<ObjId>(g.ref() - 1);
}

// The leader a tailer reports to; none for kinds that report to nobody.
std::optional<std::string_view> leader_link(std::uint8_t kind) {
  if (kind == 0x1D) return world::person_links::SQUAD_LEADER;
  if (kind == 0x11 || kind == 0x13) return law::force_links::SQUAD;
  return std::nullopt;
}

void tell_leader(world::Person& p, world::World& w, PeopleRun& run, std::uint8_t code) {
  const auto field = leader_link(p.kind);
  if (!field) return;
  const auto l = w.obj(p.id).link(*field);
  const auto to = l ? l->to() : std::nullopt;
  // Reached only for kinds that report to somebody; a missing, out-of-range or dead leader is
  // noted and gets no message.
  if (!to || *to >= w.objects.size() || w.is_dead(*to)) {
    if (run.stubs) run.stubs->hit(NOTE_NULL_LEADER);
    return;
  }
  messages::send_holding(p, w, run, *to, p.id, code);
}

// Two walks match only when their bytes 0x0A to 0x0F agree; a step of another kind matches on the
// kind alone.
bool same_step(const Goal& a, const Goal& s) {
  if (s.kind() != world::goals::kind::WALK) return a.kind() == s.kind();
  return a.kind() == s.kind() && a.u16(0x0A) == s.u16(0x0A) && a.u16(0x0C) == s.u16(0x0C) &&
         a.u8(0x0E) == s.u8(0x0E) && a.u8(0x0F) == s.u8(0x0F);
}

// One tick of the person's own kind.
void own_tick(world::Person& p, world::World& w, PeopleRun& run) {
  std::uint8_t scratch = 0;
  bool squad_steps = false;
  switch (p.kind) {
    case 0x12:
    case 0x14: law::patrol::squad::boss_step(p, w, run, scratch, 0, squad_steps); return;
    case 0x11:
    case 0x13: law::patrol::officer::engine(p, w, run, scratch, 0); return;
    case 0x1C: gangster_tick(p, w, run); return;
    case 0x1F: lieutenant_tick(p, w, run); return;
    default: hood_tick(p, w, run); return;
  }
}

}  // namespace

bool tail_sees(world::Person& p, world::World& w, PeopleRun& run, ObjId t) {
  if (!law_kind(p.kind)) return can_see(p, w, run, t);
  return law::patrol::officer::can_see(w, run, p.pos, t);
}

bool tail_finds(world::Person& p, world::World& w, PeopleRun& run, std::optional<ObjId> t) {
  // An officer without a target finds nothing, while the others still run their search.
  if (law_kind(p.kind)) return t && law::patrol::steps::find_near(p, w, run, *t);
  return search(p, w, run, t.has_value(), t.value_or(0));
}

void hood_tail_tick(world::Person& p, world::World& w, PeopleRun& run) {
  if (p.goals.empty()) return;
  {
    auto& h = p.goals.front();
    if (const auto t = target_of(h); t && (*t >= w.objects.size() || !alive(w, *t))) {
      const auto r = orders::tail::refresh_target(w, *t);
      h.set_ref(r ? *r + 1 : 0);
    }
  }
  const std::uint8_t speed = w.speed == 0 ? 1 : w.speed;
  // Speed 1 gives a check every 32 ticks, speed 4 every 8, and speeds from 32 up every tick. The
  // 16 added below moves the checks at speed 1 to ticks 16, 48 and so on.
  const std::uint32_t e = std::max<std::uint32_t>(1, 32 / speed);
  if ((p.tick_counter + 16u) % e == 0 && !p.goals.empty()) {
    const auto t = target_of(p.goals.front());
    const std::uint16_t flags = p.goals.front().u16(TAIL_FLAGS);
    if ((flags & TARGET_IN_SIGHT) != 0) {
      if (!t || !tail_sees(p, w, run, *t)) {
        // The mark changes together with the message, so the leader hears of a change once and not
        // at each check.
        p.goals.front().set_u16(TAIL_FLAGS, flags & ~TARGET_IN_SIGHT);
        tell_leader(p, w, run, TARGET_LOST);
      }
    } else if (tail_finds(p, w, run, t) && !p.goals.empty()) {
      p.goals.front().set_u16(TAIL_FLAGS, p.goals.front().u16(TAIL_FLAGS) | TARGET_IN_SIGHT);
      tell_leader(p, w, run, TARGET_SIGHTED);
    }
  }
  if (!p.goals.empty() && p.goals.front().kind() == TAIL_KIND) tail_follow(p, w, run);
}

void tail_follow(world::Person& p, world::World& w, PeopleRun& run) {
  if (p.goals.empty()) {
    ++p.tick_counter;
    return;
  }
  const std::size_t n = p.goals.size();
  auto& queue = p.goals.front().sub;
  if (!queue.empty()) {
    Goal s = std::move(queue.front());
    queue.pop_front();
    if (s.kind() != 0) {
      p.goals.push_front(s);
      // The action from before the step is kept across start_goal and then set again.
      const std::uint8_t action = p.action;
      messages::start_goal(p, w, run);
      p.action = action;
      auto ctx = run.ctx(w);
      goals::set_action(p, action, ctx);
      p.flags64 &= ~TAIL_STEP_FLAG;
      own_tick(p, w, run);
      p.flags64 |= TAIL_STEP_FLAG;
      // More goals than before mean that something still lies above the tail goal. From one goal
      // and an unfinished step, the size is 2, added is 1 and goals[1] is the tail. Erasing the
      // step moves the tail to added - 1, and the step returns to the front of its list to be
      // resumed next.
      if (p.head && p.goals.size() > n) {
        const std::size_t added = p.goals.size() - n;
        if (p.goals[added].kind() == TAIL_KIND) {
          for (std::size_t i = 0; i < added; ++i)
            if (same_step(p.goals[i], s)) {
              Goal back = std::move(p.goals[i]);
              p.goals.erase(p.goals.begin() + static_cast<std::ptrdiff_t>(i));
              p.goals[added - 1].sub.push_front(std::move(back));
              break;
            }
        }
      }
      return;
    }
  }
  // With no step queued, or after dropping one of kind 0, a stand is queued for the next tick.
  Goal stand = Goal::make(world::goals::kind::STAND);
  stand.set_u8(0x0A, 1);
  p.goals.front().sub.push_front(std::move(stand));
  ++p.tick_counter;
}

}  // namespace sim::people::hood_goals
