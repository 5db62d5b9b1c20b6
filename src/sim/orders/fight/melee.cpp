/*
 * Pairs the fighters of one squad with opponents from another, and chooses between fists and
 * gunfire for a kidnapper. melee_goals loads the attacker, melee_goals_p builds one list of
 * opponents for his whole squad, and melee_assign takes from that list and starts the goal. The
 * list shrinks as fighters are served, so the attacker chooses first and later members take what
 * is left. kidnap_melee and kidnap_armed_fight pick between this path and gangster_attack.
 */
#include "sim/orders/fight/melee.hpp"

#include <cmath>
#include <limits>

#include "sim/combat/attack/turf.hpp"
#include "sim/core/arith.hpp"
#include "sim/law/patrol/officer/view.hpp"
#include "sim/orders/business/order_business.hpp"
#include "sim/orders/fight/order_fight.hpp"
#include "sim/orders/order_state.hpp"
#include "sim/orders/fight/strike.hpp"
#include "sim/people/gang_ticks.hpp"
#include "sim/people/goals/engine.hpp"
#include "sim/people/messages/messages.hpp"
#include "sim/people/people_run.hpp"
#include "sim/people/services.hpp"
#include "sim/world/person.hpp"
#include "sim/world/world.hpp"
#include "sim/people/hood_goals/hood_goals.hpp"
#include "sim/world/person_links.hpp"

namespace sim::orders::fight {

namespace os = order_state;
using world::object::ObjId;

namespace {

constexpr std::uint8_t MELEE = world::goals::kind::MELEE;

std::uint8_t record_type(const world::World& w, ObjId id) {
  const auto* e = w.obj(id).data.entity();
  return e ? e->kind : 0;
}

std::int32_t distance(const world::World& w, ObjId id, const world::Person& f) {
  const auto* e = w.obj(id).data.entity();
  const std::int64_t x = e ? people::goals::fine_x(e->pos) : 0, y = e ? people::goals::fine_y(e->pos) : 0;
  const auto dx = static_cast<double>(x - people::goals::fine_x(f.pos));
  const auto dy = static_cast<double>(y - people::goals::fine_y(f.pos));
  return core::arith::to_i32(std::sqrt(dx * dx + dy * dy));
}

}  // namespace

// A fighter already in melee returns before the list is touched, so no opponent is used up on him.
// The goal holds the opponent as id + 1, with 0 for none; an empty list still gives a goal, with 0
// in it.
void melee_assign(world::Person& f, world::World& w, people::PeopleRun& run, std::vector<ObjId>& list, std::uint8_t tag) {
  if (people::messages::in_melee(f, w)) return;
  if (!f.head) f.head = people::fresh_route_head(people::new_order(run));
  f.goals.clear();
  std::uint32_t opponent = 0;
  if (!list.empty()) {
    std::size_t best = 0;
    if (list.size() > 1) {
      std::int32_t nearest = distance(w, list[0], f);
      for (std::size_t i = 1; i < list.size(); ++i)
        if (const std::int32_t d = distance(w, list[i], f); d < nearest) nearest = d, best = i;
    }
    const ObjId c = list[best];
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(best));
    opponent = c + 1;
    // An opponent whose front melee goal names somebody else stays off the list, but this
    // fighter's goal then goes out with 0 instead of his id.
    if (const auto q = run.load(w, c); q && people::messages::in_melee(*q, w) && q->head && !q->goals.empty() &&
                                       q->goals.front().kind() == MELEE && q->goals.front().u32(8) != f.id + 1)
      opponent = 0;
  }
  auto g = world::goals::Goal::make(MELEE);
  g.set_u32(8, opponent);
  g.set_u8(12, 7);
  // The tag fills bits 3 to 7 and the other bits stay as they were: tag 18 adds 18 << 3 = 0x90.
  g.set_u32(16, (g.u32(16) & ~0xF8u) | (std::uint32_t{tag} & 0x1F) << 3);
  f.goals.push_front(std::move(g));
  people::hood_goals::start_goal(f, w, run);
}

void melee_goals_p(world::Person& a, world::World& w, people::PeopleRun& run, ObjId target) {
  std::vector<ObjId> list{target};
  if (target < w.objects.size())
    for (ObjId h : w.obj(target).child_list(world::link_names::HOODS)) list.push_back(h);
  const auto tag = static_cast<std::uint8_t>(a.heading & 0x1F);
  melee_assign(a, w, run, list, tag);
  for (ObjId m : os::squad(w, a.id)) {
    auto q = run.load(w, m);
    if (!q) continue;
    melee_assign(*q, w, run, list, tag);
    run.store(w, *q);
  }
}

void melee_goals(world::World& w, people::PeopleRun& run, ObjId person, ObjId target) {
  auto p = run.load(w, person);
  if (!p) return;
  melee_goals_p(*p, w, run, target);
  run.store(w, *p);
}

void kidnap_melee(world::Person& k, world::World& w, people::PeopleRun& run, ObjId x) {
  auto attack = [&] { combat::attack::gangster_attack(k, w, run, true, x); };
  if (people::messages::armed(w, k.id)) return attack();
  // An id outside the store counts as type 0 and so ends in gangster_attack.
  switch (x < w.objects.size() ? record_type(w, x) : 0) {
    case 0x1C: return melee_goals_p(k, w, run, x);
    case 0x1F:
      // A living 0x1F who is his own lieutenant is fought as the head of his squad; otherwise he
      // is treated like a 0x1D, through his squad leader.
      if (world::person_links::lieutenant_of(w, x) == x && !w.is_dead(x)) return melee_goals_p(k, w, run, x);
      [[fallthrough]];
    case 0x1D:
      if (const auto l = world::person_links::squad_leader_of(w, x)) {
        if (!w.is_dead(*l)) return melee_goals_p(k, w, run, *l);
      }
      return attack();
    default: return attack();
  }
}

// An armed kidnapper who is already shooting is left as he is. An unarmed one reports the failure
// while he still has the old order, because unarmed_switch replaces it.
void kidnap_armed_fight(world::Person& k, world::World& w, people::PeopleRun& run, ObjId x) {
  if (people::messages::armed(w, k.id)) {
    if (!law::patrol::officer::shooting_at(w, k.id))
      combat::attack::gangster_attack(k, w, run, true, x);
    return;
  }
  business::report_failed(w, k, os::gang_slot(k));
  fight::unarmed_switch(k, w, run);
}

std::uint32_t squad_fists(const world::World& w, ObjId person) {
  std::uint32_t sum = fight::skill(w, person, 1);
  for (ObjId m : w.obj(person).child_list(world::link_names::HOODS))
    if (m < w.objects.size()) sum += fight::skill(w, m, 1);
  return sum;
}

}  // namespace sim::orders::fight
