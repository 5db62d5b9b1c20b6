/*
 * Decides what a fighter does when his close-combat goal is in phase 7 with no opponent: he is
 * paired with a free enemy, keeps waiting, or has the goal taken away. The two phase functions
 * hand other cases to the ordinary ticks. Otherwise they store the person first, then search both
 * squads through `run` and the world's links. An opponent is held as slot + 1 at goal offset 0x08,
 * so 0 means nobody.
 */
#include "sim/combat/melee_phases.hpp"

#include <string_view>

#include "sim/combat/fight_counts.hpp"
#include "sim/combat/melee.hpp"
#include "sim/law/patrol/answer.hpp"
#include "sim/law/patrol/engine.hpp"
#include "sim/orders/fight/order_fight.hpp"
#include "sim/orders/order_steps.hpp"
#include "sim/people/goal_pool.hpp"
#include "sim/people/gang_ticks.hpp"
#include "sim/people/messages/messages.hpp"
#include "sim/people/people_run.hpp"
#include "sim/people/tick_object.hpp"
#include "sim/world/person.hpp"
#include "sim/world/world.hpp"
#include "sim/world/person_links.hpp"
#include "sim/world/life_state.hpp"

namespace sim::combat::melee_phases {

namespace {

using world::Person;
using world::World;
using world::goals::kind::MELEE;

constexpr std::size_t PHASE = 0x0C, WORD = 0x10;
constexpr std::uint8_t WAITING = 7;
constexpr std::uint8_t SQUAD = 0x1C, HOOD = 0x1D, LIEUTENANT = 0x1F;
// Strength is the four bits from bit 10 of the melee word: 0x0800 gives 2, which is worn out, and
// 0x0C00 gives 3, which is not.
constexpr std::uint8_t WORN_OUT = 3;

std::uint8_t entity_kind(const World& w, ObjId id) {
  const auto* e = w.obj(id).data.entity();
  return e ? e->kind : 0;
}

bool life_zero(const World& w, ObjId id) {
  const auto* a = w.obj(id).data.actor();
  return a && world::life_state(*a) == 0;
}

// The opponent of the person's close-combat front goal (slot + 1), 0 for none.
std::uint32_t melee_opponent(const Person& p) {
  if (p.goals.empty() || p.goals.front().kind() != MELEE) return 0;
  return p.goals.front().u32(0x08);
}

// The live opponent of an engaged fighter.
std::optional<ObjId> engaged_with(const World& w, const people::PeopleRun& run, ObjId id) {
  const auto p = run.load(w, id);
  if (!p || !people::messages::in_melee(*p, w)) return std::nullopt;
  const std::uint32_t o = melee_opponent(*p);
  // The zero test has to come first: o - 1 would wrap round for "nobody" and be looked up as a
  // slot.
  if (o == 0 || !life_zero(w, o - 1)) return std::nullopt;
  return o - 1;
}

// The squad a fighter stands for: a squad leader, a lieutenant leading his
// own squad, or the squad a hood belongs to.
std::optional<ObjId> side_of(const World& w, ObjId id) {
  switch (entity_kind(w, id)) {
    case SQUAD: return id;
    case HOOD: return world::person_links::squad_leader_of(w, id);
    case LIEUTENANT:
      if (world::person_links::lieutenant_of(w, id) == id) return id;
      return world::person_links::squad_leader_of(w, id);
    default: return std::nullopt;
  }
}

bool worn_out(const world::goals::Goal& g) { return melee::word::strength(g.u32(WORD)) < WORN_OUT; }

bool beaten_action(std::uint8_t a) { return a == 13 || a == 18 || (a >= 22 && a <= 26) || (a >= 28 && a <= 31); }

bool waiting(const Person& p) {
  return !p.goals.empty() && p.goals.front().u8(PHASE) == WAITING && p.goals.front().u32(0x08) == 0;
}

// The goal queue must not be empty. Slot 4 is written as 5, no opponent as 0.
void set_opponent(Person& p, std::optional<ObjId> o) { p.goals.front().set_u32(0x08, o ? *o + 1 : 0); }

}  // namespace

std::optional<Head> head(const World& w, const people::PeopleRun& run, ObjId slot) {
  const auto p = run.load(w, slot);
  if (!p || !p->head || p->goals.empty()) return std::nullopt;
  const auto& g = p->goals.front();
  return Head{g.u32(0x08), g.kind(), g.u32(WORD)};
}

std::vector<ObjId> squad(const World& w, ObjId slot) {
  const auto l = w.obj(slot).child_list(world::link_names::HOODS);
  return {l.begin(), l.end()};
}

// Goes from an own fighter to his enemy, then to that enemy's squad. If hood 12 of leader 10
// fights 40, a hood of squad 30, leader 30 is returned when he is unpaired, otherwise his first
// hood whose close-combat goal has opponent 0.
std::optional<ObjId> find_partner(const World& w, const people::PeopleRun& run, ObjId leader) {
  auto candidate = engaged_with(w, run, leader);
  for (ObjId m : squad(w, leader)) {
    if (candidate) break;
    candidate = engaged_with(w, run, m);
  }
  if (!candidate) return std::nullopt;
  const auto side = side_of(w, *candidate);
  if (!side) return std::nullopt;
  // The enemy leader must be in close combat himself; if he is not, his hoods are not searched,
  // even when one is free.
  const auto s = run.load(w, *side);
  if (!s || !people::messages::in_melee(*s, w) || s->goals.empty() || s->goals.front().kind() != MELEE)
    return std::nullopt;
  if (s->goals.front().u32(0x08) == 0) return side;
  for (ObjId m : squad(w, *side)) {
    const auto h = head(w, run, m);
    if (h && h->kind == MELEE && h->opponent == 0) return m;
  }
  return std::nullopt;
}

bool squad_beaten(const World& w, const people::PeopleRun& run, const Person& p) {
  if (!p.head || p.goals.empty() || p.goals.front().kind() != MELEE || !worn_out(p.goals.front())) return false;
  if (!beaten_action(p.action)) return false;
  // A member who does not load, or has another front goal, makes the answer false. With no members
  // the person alone decides.
  for (ObjId m : squad(w, p.id)) {
    const auto h = head(w, run, m);
    if (!h || h->kind != MELEE || melee::word::strength(h->word) >= WORN_OUT) return false;
  }
  return true;
}

bool all_unpaired(const World& w, const people::PeopleRun& run, const Person& p) {
  if (melee_opponent(p) != 0) return false;
  for (ObjId m : squad(w, p.id)) {
    const auto h = head(w, run, m);
    // Unlike in squad_beaten, a member without a close-combat goal does not count against the
    // answer.
    if (h && h->kind == MELEE && h->opponent != 0) return false;
  }
  return true;
}

void hood_phase7(Person& p, World& w, people::PeopleRun& run) {
  // Done ahead of the returns below, so a striking frame counts whichever way the tick goes on.
  if (law::patrol::engine::fire_frame(p.look, p.action, p.frame)) w.count_shot(p.id);
  if (!waiting(p) || fight_counts::gang_number(p.hood_flags) == 15) {
    people::hoodbase_tick(p, w, run);
    return;
  }
  // The searches below load people through `run` and read the world, so the current values of `p`
  // are put back first.
  run.store(w, p);
  if (const auto sq = world::person_links::squad_leader_of(w, p.id)) {
    const auto r = find_partner(w, run, *sq);
    set_opponent(p, r);
    law::patrol::answer::start_head_goal(p, w, run);
    if (r) return people::hoodbase_tick(p, w, run);
    // No free enemy was found, but the squad leader still fights: the hood keeps his goal and goes
    // on waiting.
    if (const auto s = run.load(w, *sq); s && people::messages::in_melee(*s, w))
      return people::hoodbase_tick(p, w, run);
  } else {
    set_opponent(p, std::nullopt);
    law::patrol::answer::start_head_goal(p, w, run);
  }
  if (!p.goals.empty()) p.goals.pop_front();
  law::patrol::answer::start_head_goal(p, w, run);
}

void gangster_phase7(Person& p, World& w, people::PeopleRun& run) {
  if (p.goals.empty() || p.goals.front().u8(PHASE) != WAITING) return people::hood_tick(p, w, run);
  if (p.goals.front().u32(0x08) != 0) return people::hoodbase_tick(p, w, run);
  run.store(w, p);
  // Tested before the search for a partner, so a beaten squad switches instead of being paired
  // again.
  if (squad_beaten(w, run, p)) {
    orders::fight::unarmed_switch(p, w, run);
    return people::hoodbase_tick(p, w, run);
  }
  std::optional<ObjId> leader;
  const std::uint8_t k = p.kind;
  if (k == SQUAD || (k == LIEUTENANT && world::person_links::lieutenant_of(w, p.id) == p.id))
    leader = p.id;
  else
    leader = world::person_links::squad_leader_of(w, p.id);
  if (leader) {
    const auto r = find_partner(w, run, *leader);
    set_opponent(p, r);
    if (r) {
      law::patrol::answer::start_head_goal(p, w, run);
      return people::hoodbase_tick(p, w, run);
    }
  }
  // The fight goes on only if the squad is not ready and somebody in it still has an opponent;
  // either condition failing drops the whole queue.
  if (!orders::order_steps::squad_ready(w, p.id) && !all_unpaired(w, run, p)) {
    law::patrol::answer::start_head_goal(p, w, run);
    return people::hoodbase_tick(p, w, run);
  }
  // The goals are handed to the pool while the list still holds them; clear() would leave nothing
  // to free.
  people::goal_pool::free_list(run.goal_watch, p.id, p.goals);
  p.goals.clear();
  law::patrol::answer::start_head_goal(p, w, run);
}

}  // namespace sim::combat::melee_phases
