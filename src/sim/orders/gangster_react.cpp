/*
 * Turns a meeting with a rival gang member or an officer into one reaction of the squad: an
 * attack, a kill or tail order, flight, or nothing. The entry calls build a count object around
 * the leader's position and hand it to the variants ending in `_with`, which ask it for strengths,
 * sight and nearby people. Orders go out through `take_order`, and `flee_group` also reaches the
 * leader's hoods. The leader is changed in place and not stored here, while each hood is loaded,
 * changed and stored.
 */
#include "sim/orders/gangster_react.hpp"

#include <algorithm>

#include "base/fatal.hpp"
#include "sim/combat/attack/turf.hpp"
#include "sim/combat/fight_counts/world_counts.hpp"
#include "sim/combat/gang_fight.hpp"
#include "sim/gangs/actions.hpp"
#include "sim/law/patrol/officer/links.hpp"
#include "sim/law/patrol/officer/view.hpp"
#include "sim/law/police_week/attitudes.hpp"
#include "sim/news/message_log.hpp"
#include "sim/orders/gangster_orders.hpp"
#include "sim/orders/order_state.hpp"
#include "sim/people/messages/messages.hpp"
#include "sim/people/goals/engine.hpp"
#include "sim/people/hood_goals/hood_goals.hpp"
#include "sim/people/people_run.hpp"
#include "sim/people/world_ctx.hpp"
#include "sim/world/order_flags.hpp"
#include "sim/world/person.hpp"
#include "sim/world/world.hpp"
#include "sim/world/person_links.hpp"

namespace sim::orders::gangster_orders {

namespace fc = combat::fight_counts;
namespace fl = world::order_flags;
namespace person_rec = formats::save::objects::person;
using world::Person;
using world::World;
using world::object::Class;
using world::object::ObjId;

namespace {

// The slot value for no gang. Tests against it keep a missing gang from matching the leader's own
// slot.
constexpr std::uint8_t NO_GANG = 15;
constexpr std::uint8_t KILL = 26, TAIL = 29;

std::uint8_t slot_of(std::uint32_t hood_flags) { return static_cast<std::uint8_t>(hood_flags & 0x1F); }

// Only the front goal counts, and a person without an order matches no kind.
bool has_kind(const Person& p, std::uint8_t k) { return p.head && !p.goals.empty() && p.goals.front().kind() == k; }

void take(Person& leader, World& w, people::PeopleRun& run, std::uint8_t type, ObjId target,
          const std::optional<world::Pos>& pos) {
  take_order(leader, w, run, TakenOrder{{}, target, fight_order(run, type, pos)});
}

void kill_order(Person& leader, World& w, people::PeopleRun& run, ObjId victim, const world::Pos& at) {
  take(leader, w, run, KILL, victim, at);
}

// -1 as a byte for a leader of classes T1A to T1F of intelligence 33 or more.
std::uint8_t clever(const World& w, const Person& p) {
  const auto c = w.obj(p.id).cls;
  if (c < Class::Accountant || c > Class::Lieutenant) return 0;
  const auto* hb = w.obj(p.id).data.part<person_rec::HoodBase>();
  return hb && hb->intelligence >= 33 ? 0xFF : 0;
}

}  // namespace

namespace {

// The running world's counts with the count entries and sight of any two places.
class WorldReact final : public ReactCounts {
 public:
  WorldReact(World& w, const people::PeopleRun& run, const world::Pos& at)
      : world_(w), counts_(w, run, at.to_saved()), ctx_(run.ctx(w)) {}

  bool sees(const fc::Ent& e) override { return counts_.sees(e); }
  std::span<const fc::Ent> tile_ents(std::int32_t x, std::int32_t y) override { return counts_.tile_ents(x, y); }
  std::optional<std::uint8_t> tile_kind(std::int32_t x, std::int32_t y) override { return counts_.tile_kind(x, y); }
  fc::Ent ent_of(ObjId id) override { return fc::ent(world_, id); }
  bool line_of_sight(const world::Pos& from, const world::Pos& to) override {
    return people::goals::line_of_sight(ctx_, from.to_saved(), to.to_saved(), false);
  }

 private:
  // Held by reference, so this object must not outlive the world it was built from.
  World& world_;
  fc::WorldCounts counts_;
  people::WorldCtx ctx_;
};

}  // namespace

std::unique_ptr<ReactCounts> world_counts(World& w, people::PeopleRun& run, const world::Pos& observed) {
  return std::make_unique<WorldReact>(w, run, observed);
}

bool officers_near_with(fc::CountWorld& counts, const World& w, const Person& p, const formats::save::objects::Pos& at,
                        const std::optional<fc::Ent>& target) {
  const auto lawyer = lawyer_gang(w, p.id);
  std::optional<fc::Asker> asker;
  // Without a target the asker still carries the order's flags, paired with an entry that stands
  // for nobody.
  if (p.head) asker = fc::Asker{order_state::flags(*p.head), target.value_or(fc::Ent{fc::NO_PERSON})};
  return fc::other_officers_near(counts, at.x, at.y, lawyer.has_value(), lawyer.value_or(0), asker);
}

bool officers_near(World& w, people::PeopleRun& run, const Person& p, const formats::save::objects::Pos& at,
                   std::optional<ObjId> target) {
  fc::WorldCounts counts(w, run, at);
  return officers_near_with(counts, w, p, at, target ? std::optional{fc::ent(w, *target)} : std::nullopt);
}

void fight_gang(Person& leader, World& w, people::PeopleRun& run, ObjId rival, std::uint8_t rival_type,
                std::uint8_t kind) {
  auto counts = world_counts(w, run, world::Pos::from_saved(leader.pos));
  fight_gang_with(leader, w, run, *counts, rival, rival_type, kind);
}

void fight_officers(Person& leader, World& w, people::PeopleRun& run, ObjId officer) {
  auto counts = world_counts(w, run, world::Pos::from_saved(leader.pos));
  fight_officers_with(leader, w, run, *counts, officer);
}

void fight_gang_with(Person& leader, World& w, people::PeopleRun& run, ReactCounts& counts, ObjId rival,
                     std::uint8_t rival_type, std::uint8_t kind) {
  const auto r = run.load(w, rival);
  if (!r) return;
  const auto shot = law::patrol::officer::shooting_at(w, rival);

  // The leader's state: 0 busy fighting, 1 fleeing, 3 following, 2 anything else.
  int s = 2;
  bool busy = false, aimed = false;
  // A kill order counts as fighting even before any goal exists. It is tested before flight, so a
  // leader with a kill order and a flee goal is in state 0.
  if (leader.head && (leader.head->order_type == KILL || has_kind(leader, 3))) {
    s = 0;
    busy = true;
  } else if (has_kind(leader, world::goals::kind::FLEE)) {
    // State 1 has no case in the choice of `v` below, so a fleeing leader leaves a rival from
    // another gang alone.
    s = 1;
  } else if (has_kind(leader, world::goals::kind::COMPOUND)) {
    s = 3;
    // Goals hold an object id plus one: rival 41 is found here as 42.
    aimed = leader.goals.front().u32(0x08) == rival + 1;
  }

  const std::uint8_t own = slot_of(leader.hood_flags), theirs = slot_of(r->hood_flags);
  const auto lawyer = lawyer_gang(w, leader.id);
  std::optional<fc::Asker> asker;
  if (leader.head) {
    asker = fc::Asker{order_state::flags(*leader.head)};
    if (const auto t = world::person_links::live_route_target_of(w, leader.id)) asker->linked = counts.ent_of(*t);
  }
  const bool officers =
      fc::other_officers_near(counts, leader.pos.x, leader.pos.y, lawyer.has_value(), lawyer.value_or(0), asker);
  const std::uint8_t cls = combat::gang_fight::order_fight(w.tables.exe_texts, rival_type);
  // What the rival is doing: 0 fighting, 1 fleeing, otherwise 2 for type 0 and 3 for other types.
  // His front goal outranks his type.
  int h = rival_type != 0 ? 3 : 2;
  if (has_kind(*r, 3)) h = 0;
  else if (has_kind(*r, world::goals::kind::FLEE)) h = 1;

  // Other officers nearby hold the squad back, unless the rival is shooting at the leader's own
  // gang.
  if (officers && !(shot && *shot == own && *shot != NO_GANG)) return;
  // A member of the same gang is no opponent. A leader who is not already fighting looks for an
  // enemy of his own instead, and the 0 is only a filler when none is found.
  if (theirs == own) {
    if (busy) return;
    const auto enemy = people::hood_goals::find_enemy(leader, w, run, 0);
    combat::attack::gangster_attack(leader, w, run, enemy.has_value(),
                                                                       enemy.value_or(0));
    return;
  }

  // The reaction: 0 answers by `kind`, 1 tails, 2 to 4 are kill orders with different conditions,
  // and -1 does nothing. A leader in state 2 meeting a rival with h 3 gets 3 for cls 1, 0 for cls
  // 2 and -1 above that.
  int v = -1;
  switch (s) {
    case 0: v = h == 0 ? 0 : h == 1 ? 1 : -1; break;
    case 2:
      if (h == 0) v = 0;
      else if (h == 2) v = 2;
      else if (h == 3) v = cls < 2 ? 3 : cls == 2 ? 0 : -1;
      break;
    case 3:
      // A leader already following this rival does not react again when the rival fights.
      if (h == 0) v = aimed ? -1 : 0;
      else if (h == 3 && aimed) v = cls < 2 ? 4 : cls == 2 ? 0 : -1;
      break;
    default: break;
  }
  if (v < 0) return;

  const world::Pos at = world::Pos::from_saved(r->pos);
  if (shot && *shot != NO_GANG && own != NO_GANG && v == 0) news::message_log::fight(w, leader.id, leader.hood_flags, at);

  std::uint8_t c3 = 0;
  if (leader.head) {
    const std::uint8_t t = leader.head->order_type;
    // An order gives 1, one more for types 0 and 14, and one less with priority: type 0 without
    // priority gives 2. No order gives 0.
    c3 = static_cast<std::uint8_t>(1 + (t == 0 || t == 14 ? 1 : 0) - (order_state::has(*leader.head, fl::PRIORITY) ? 1 : 0));
  }
  const std::uint8_t c2 = law::police_week::actor_attitude_in(w, leader.id, theirs) >= 129 ? 1 : 0;
  // The sum is cut to a byte before the cap. With 0xFF from `clever`, a total of 256 becomes 0 and
  // 257 becomes 1, while 0xFF alone is capped to 3.
  const auto m = std::min<std::uint8_t>(static_cast<std::uint8_t>(clever(w, leader) + c2 + c3), 3);
  const auto j = fc::gang_strength_near(counts, leader.pos.x, leader.pos.y, own);
  const auto i = fc::gang_strength_near(counts, leader.pos.x, leader.pos.y, theirs);
  const auto f = static_cast<std::uint8_t>(w.obj(rival).child_list(world::link_names::HOODS).size());
  bool hostile = false;
  // The slot comes from five bits and can reach 31, so it is checked against the stance list
  // before it is used as an index.
  if (const auto g = gangs::actions::gang_of(w, leader.id); g && theirs <= 15)
    if (const auto* rec = w.obj(*g).data.get<Class::Gang>())
      hostile = theirs < rec->stance.v.size() && rec->stance[theirs] >= 2;
  const bool armed = people::messages::armed(w, leader.id);
  // The odds all kill and attack choices but kind 9 are measured by: m 1, own strength 4 and rival
  // strength 2 give 4.
  const auto a = static_cast<std::uint8_t>(m + j - i + 1);

  auto attack = [&] {
    combat::attack::gangster_attack(leader, w, run, true, rival);
  };
  switch (v) {
    case 0:
      // Weak odds mean no action for kind 0 but flight for kinds 3 and 4. Kind 9 needs only a
      // weapon, whatever the odds.
      if (kind == 0) {
        if (a >= 4 && armed) attack();
      } else if (kind == 3 || kind == 4) {
        if (a >= 3 && armed) attack();
        else flee_group(leader, w, run, rival);
      } else if (kind == 9 && armed) {
        kill_order(leader, w, run, rival, at);
      }
      break;
    case 1:
      // Tailing is weighed against the number of the rival's own hoods, not the strength nearby: m
      // 1, j 4 and f 2 give 3, which is enough, while f 3 is not.
      if (static_cast<std::uint8_t>(m + j - f) > 2) take(leader, w, run, TAIL, rival, std::nullopt);
      break;
    case 2:
      if (a >= 3 && hostile && armed) kill_order(leader, w, run, rival, at);
      break;
    case 3:
      if (a >= 4 && armed) kill_order(leader, w, run, rival, at);
      break;
    case 4:
      if (a >= 6 && armed) kill_order(leader, w, run, rival, at);
      break;
    default: break;
  }
}

std::uint32_t fight_officers_with(Person& leader, World& w, people::PeopleRun& run, ReactCounts& counts,
                                  ObjId officer) {
  const auto o = law::patrol::officer::view(w, officer);
  const world::Pos here = world::Pos::from_saved(leader.pos);
  // An officer who cannot be viewed or is out of sight causes no reaction, not even flight.
  if (!o || !counts.line_of_sight(here, world::Pos::from_saved(o->pos))) return 0;
  if (!people::messages::armed(w, leader.id)) {
    flee_group(leader, w, run, officer);
    return 0;
  }
  const auto lawyer = lawyer_gang(w, leader.id);
  const auto strength = fc::gang_strength_near(counts, here.x, here.y, slot_of(leader.hood_flags));

  // Bribery by the lawyer's gang removes only codes 0x11 and 0x12 from the count. Codes 0x11 and
  // 0x13 also need a boss.
  auto counted = [&](const fc::Ent& e) {
    const bool free = !lawyer || !bribed(e, *lawyer);
    switch (e.type_code) {
      case 0x11: return e.has_boss == 1 && free;
      case 0x12: return free;
      case 0x13: return e.has_boss == 1;
      case 0x14: return true;
      default: return false;
    }
  };
  std::uint32_t count = 0;
  // In a building only the leader's own tile counts and sight is not asked for. Elsewhere it is
  // the 11 by 11 tiles around him, limited to kind 0 and to people in sight.
  if (const auto k = counts.tile_kind(here.x, here.y)) {
    if (fc::building(*k)) {
      for (const auto& e : counts.tile_ents(here.x, here.y)) count += counted(e) ? 1 : 0;
    } else {
      for (std::int32_t dx = -5; dx <= 5; ++dx)
        for (std::int32_t dy = -5; dy <= 5; ++dy) {
          const std::int32_t x = here.x + dx, y = here.y + dy;
          if (counts.tile_kind(x, y) != std::optional<std::uint8_t>{0}) continue;
          for (const auto& e : counts.tile_ents(x, y)) count += counted(e) && counts.sees(e) ? 1 : 0;
        }
    }
  }

  // The division comes first: strength 8 gives 10, so ten counted officers make the squad flee and
  // nine do not. Strength 0 gives 0, which means flight even with nobody counted.
  const std::uint32_t threshold = strength / 4 * 5;
  if (count >= threshold) {
    flee_group(leader, w, run, officer);
    return 0;
  }
  // A kill order already held is kept, whoever its target is.
  if (leader.head && leader.head->order_type == KILL) return threshold;
  kill_order(leader, w, run, officer, world::Pos::from_saved(o->pos));
  return 0;
}

void flee_group(Person& leader, World& w, people::PeopleRun& run, ObjId from) {
  auto order = fight_order(run, 0, std::nullopt);
  fl::set(order, fl::WAIT | fl::PATH_MODE);
  // A leader already on such a waiting order is left alone, so repeated sightings do not restart
  // the flight.
  if (leader.head && leader.head->order_type == 0 && order_state::has(*leader.head, fl::WAIT)) return;
  take_order(leader, w, run, TakenOrder{{}, std::nullopt, order});
  // With the leader busy in a car the order stands, but neither he nor his hoods get flee goals.
  if (people::messages::busy_in_car(leader)) return;
  people::messages::flee_from(leader, w, run, from);
  const auto hoods = w.obj(leader.id).child_list(world::link_names::HOODS);
  // The ids are copied because the loop changes the world that owns the list.
  for (const ObjId id : std::vector<ObjId>(hoods.begin(), hoods.end())) {
    auto m = run.load(w, id);
    if (!m) continue;
    people::messages::flee_from(*m, w, run, from);
    run.store(w, *m);
  }
}

}  // namespace sim::orders::gangster_orders
