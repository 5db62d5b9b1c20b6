/*
 * Makes gang people open fire and lets a turf guard react to a rival. A squad attack finds the
 * visible targets once per leader, fires the leader at the first and shares the rest among his
 * hoods, going down into nested squads; each shot ends in hood_attack, which puts a weapon goal in
 * front of the person's goals. The turf answer works through orders instead: it weighs the odds
 * around the attacker and takes either a flight order or a fight order.
 */
#include "sim/combat/attack/turf.hpp"

#include <vector>

#include "sim/combat/attack/targets.hpp"
#include "sim/combat/fight_counts/world_counts.hpp"
#include "sim/gangs/actions.hpp"
#include "sim/law/patrol/officer/view.hpp"
#include "sim/orders/gangster_orders.hpp"
#include "sim/orders/order_steps.hpp"
#include "sim/people/gang_ticks.hpp"
#include "sim/people/goal_pool.hpp"
#include "sim/people/goals/steps.hpp"
#include "sim/people/hood_goals/hood_goals.hpp"
#include "sim/people/hood_goals/shoot.hpp"
#include "sim/people/messages/messages.hpp"
#include "sim/people/people_run.hpp"
#include "sim/people/services.hpp"
#include "sim/people/stubs.hpp"
#include "sim/world/order_flags.hpp"
#include "sim/world/order_kind.hpp"
#include "sim/world/person.hpp"
#include "sim/world/world.hpp"
#include "sim/world/route_fields.hpp"
#include "sim/world/life_state.hpp"

namespace sim::combat::attack {

namespace {

namespace rec = formats::save::objects::person;
namespace fl = world::order_flags;
using world::Person;
using world::World;
using world::goals::Pos;

constexpr std::uint32_t CANNOT_ACT = 0x80;
constexpr std::uint8_t SQUAD = 0x1C, LIEUTENANT = 0x1F;
constexpr std::size_t MAX_DEPTH = 8;
constexpr std::uint8_t FIGHT_ORDER = 26;

bool squad_kind(std::uint8_t k) { return k == SQUAD || k == LIEUTENANT; }

rec::RouteHead fresh_head(people::PeopleRun& run) { return people::fresh_route_head(people::new_order(run)); }

std::int32_t sign(std::int32_t v) { return (v > 0) - (v < 0); }

// The turf orders whose people answer an attack.
bool guards_turf(std::uint8_t type) {
  const world::OrderKindRow* r = world::order_kind_row(type);
  return r && r->guards_turf;
}

// A leader who cannot act returns before his hoods are reached, so they get no goal from this call
// either. The depth limit ends the recursion should squad lists lead back to each other.
void squad_attack(Person& p, World& w, people::PeopleRun& run, bool attack, ObjId target, std::size_t depth) {
  if (!attack || (p.hood_flags & CANNOT_ACT) != 0) return;
  if (depth >= MAX_DEPTH) {
    if (run.stubs) run.stubs->hit(NOTE_DEEP_SQUADS);
    return;
  }
  const Targets g = targets_and_cursor(p, w, run, target);
  if (g.leader) people::squad_cursor_set(run, *g.leader, g.cursor);
  if (g.targets.empty()) return;
  // The leader takes target 0, which is why distribute starts the hoods at 1: with three targets
  // and four hoods they get 1, 2, 0, 1.
  hood_attack(p, w, run, true, g.targets.front());
  people::squad_cursor_set(run, p.id, std::nullopt);
  const auto list = w.obj(p.id).child_list(world::link_names::HOODS);
  // The loop walks its own copy of the ids, so it does not depend on the world's list while the
  // attacks run.
  const std::vector<ObjId> hoods(list.begin(), list.end());
  const auto at = distribute(g.targets.size(), hoods.size());
  for (std::size_t i = 0; i < hoods.size(); ++i) {
    auto m = run.load(w, hoods[i]);
    if (!m) continue;
    const ObjId t = g.targets[at[i]];
    // A nested leader gets t only as a way into the target's group: his own call tests sight again
    // from his place and may fire at someone else. The id test keeps a leader who stands in his
    // own list from starting his squad again.
    if (squad_kind(m->kind) && m->id != p.id)
      squad_attack(*m, w, run, true, t, depth + 1);
    else
      hood_attack(*m, w, run, true, t);
    // Puts the loaded member back with his new goal; the person p himself is left to the caller to
    // store.
    run.store(w, *m);
  }
}

}  // namespace

void hood_attack(Person& p, World& w, people::PeopleRun& run, bool attack, ObjId target) {
  if (!attack) return;
  const bool can_act = world::life_state(p) == 0 && (p.hood_flags & CANNOT_ACT) == 0;
  if (law::patrol::officer::shooting_at(w, p.id) || !can_act || !people::messages::firearm(people::messages::weapon_of(w, p.id)))
    return;
  // Under an order, a front goal of shooting or of the car kind is left alone, so repeated attacks
  // do not stack weapon goals.
  if (p.head && !p.goals.empty()) {
    const std::uint8_t k = p.goals.front().kind();
    if (k == people::hood_goals::SHOOT_KIND || k == world::goals::kind::CAR) return;
  }
  if (!p.head) p.head = fresh_head(run);
  std::optional<Pos> spot;
  // The first walking goal supplies the spot for the weapon goal; without one the goal carries no
  // spot.
  for (const auto& g : p.goals)
    if (g.kind() == world::goals::kind::WALK) {
      spot = g.pos(0x0A);
      break;
    }
  people::goal_pool::alloc(run.goal_watch, p.id);
  // The older goals stay in the list behind the weapon goal.
  p.goals.push_front(shoot_goal(target + 1, spot));
  people::hood_goals::start_goal(p, w, run);
}

void gangster_attack(Person& p, World& w, people::PeopleRun& run, bool attack, ObjId target) {
  squad_attack(p, w, run, attack, target, 0);
}

void turf_answer(Person& p, World& w, people::PeopleRun& run, ObjId attacker) {
  if (!p.head || !guards_turf(p.head->order_type)) return;
  const auto* ae = w.obj(attacker).data.entity();
  if (!ae || !squad_kind(ae->kind)) return;
  const auto* ah = w.obj(attacker).data.part<rec::HoodBase>();
  // An attacker without a hood part counts with flags 0; equal gang numbers mean no answer.
  if (fight_counts::gang_number(ah ? ah->flags : 0) == fight_counts::gang_number(p.hood_flags)) return;
  // Taken by value, since the order calls below may change the world before it is used.
  const Pos at = ae->pos;
  const auto gang = gangs::actions::gang_of(w, p.id);
  const auto own = static_cast<std::uint32_t>(w.obj(p.id).child_list(world::link_names::HOODS).size());
  fight_counts::WorldCounts counts(w, run, at);
  if (fight_counts::turf_odds(counts, at.x, at.y, gang.has_value(), gang.value_or(0), own)) {
    orders::order_steps::next_order(p, w, run);
    auto ctx = run.ctx(w);
    // Tiles are 96 fine units wide, so both parts are needed for the right sign: tile 10 fine 20
    // against tile 9 fine 90 gives 96 - 70 = 26, hence +1, pointing from the attacker to the
    // person.
    const std::int32_t dx = (std::int32_t{p.pos.x} - at.x) * 96 + (std::int32_t{p.pos.sx} - at.sx);
    const std::int32_t dy = (std::int32_t{p.pos.y} - at.y) * 96 + (std::int32_t{p.pos.sy} - at.sy);
    const Pos d = people::goals::flee_destination(p.pos, sign(dx), sign(dy), ctx);
    orders::gangster_orders::TakenOrder order{{}, std::nullopt, fresh_head(run)};
    fl::set(order.head, fl::PATH_MODE);
    world::destination(order.head) = d;
    orders::gangster_orders::take_order(p, w, run, std::move(order));
    return;
  }
  // When the odds do not hold, an unarmed person keeps the order he has.
  if (!people::messages::armed(w, p.id)) return;
  orders::gangster_orders::TakenOrder order{{}, attacker, fresh_head(run)};
  fl::set(order.head, fl::PRIORITY);
  world::destination(order.head) = at;
  order.head.order_type = FIGHT_ORDER;
  orders::gangster_orders::take_order(p, w, run, std::move(order));
}

}  // namespace sim::combat::attack
