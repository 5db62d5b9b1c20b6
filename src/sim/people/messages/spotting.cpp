// The reactions the message handlers share: the spotting roll, looking
// around, a car's arrival, the tail count and flight; and their small tests.
#include <array>
#include <vector>

#include "sim/vehicles/car_riders.hpp"
#include "sim/world/map.hpp"
#include "sim/news/message_log.hpp"
#include "sim/law/patrol/officer/links.hpp"
#include "sim/law/patrol/officer/view.hpp"
#include "sim/orders/gangster_orders.hpp"
#include "sim/people/goal_pool.hpp"
#include "sim/people/hood_goals/hood_goals.hpp"
#include "sim/people/messages/messages.hpp"
#include "sim/people/messages/rules.hpp"
#include "sim/people/people_run.hpp"
#include "sim/world/person.hpp"
#include "sim/people/services.hpp"
#include "sim/world/world.hpp"
#include "sim/world/person_links.hpp"

namespace sim::people::messages {

namespace {

using world::object::Class;
namespace rec = formats::save::objects::person;
using namespace rules;

// By object class; 0 for a class without a record class.
constexpr std::array<std::uint8_t, world::object::CLASS_COUNT> RECORD_CLASS = {
    0,    0x07, 0,    0,    0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0F, 0x10, 0x11, 0x12, 0x13, 0x14,
    0x15, 0x16, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23, 0x24, 0};

bool is_gangster(Class c) { return c == Class::Gangster || c == Class::Lieutenant; }

bool is_tail(const world::goals::Goal& g) { return g.kind() == world::goals::kind::COMPOUND && (g.u16(0x18) & 0x40) != 0; }
// Looks only at the list's own entries; a tail nested inside another compound goal does not count.
bool holds_tail(const world::goals::GoalList& list) {
  for (const auto& g : list)
    if (is_tail(g)) return true;
  return false;
}

// The head goal, or the head of a compound head's list; none when empty.
template <class List>
auto* effective_head(List& list) {
  auto& l = world::goals::drive_list(list);
  return l.empty() ? nullptr : &l.front();
}

// The range test relies on the order of the class enumerators. A class outside it, or an object
// without the hood base part, counts 0 in the spotting roll.
std::uint8_t spotting_value(const world::World& w, ObjId id) {
  const Class c = w.obj(id).cls;
  if (c < Class::Accountant || c > Class::Lieutenant) return 0;
  const auto* hb = w.obj(id).data.part<rec::HoodBase>();
  return hb ? hb->intelligence : 0;
}

// Narrower than spotting_value: an accountant or lawyer can have a spotting value but hides with
// 0.
std::uint8_t hiding_value(const world::World& w, ObjId id) {
  const Class c = w.obj(id).cls;
  if (c != Class::Gangster && c != Class::Lieutenant && c != Class::Hood) return 0;
  const auto* h = w.obj(id).data.part<rec::Hood>();
  return h ? h->skills[4] : 0;
}

std::int32_t sign(std::int32_t v) { return (v > 0) - (v < 0); }

}  // namespace

// A 0 in the table means no record class, so it comes back as none and never as a class byte of 0.
std::optional<std::uint8_t> record_class(Class c) {
  const auto i = static_cast<std::size_t>(c);
  if (i >= RECORD_CLASS.size() || RECORD_CLASS[i] == 0) return std::nullopt;
  return RECORD_CLASS[i];
}

bool firearm(std::uint8_t weapon) { return weapon == 1 || weapon == 2 || weapon == 3 || weapon == 9 || weapon == 10; }

std::uint8_t weapon_of(const world::World& w, ObjId id) {
  if (id >= w.objects.size()) return 0;
  const Class c = w.obj(id).cls;
  if (c != Class::Gangster && c != Class::Lieutenant && c != Class::Hood) return 0;
  const auto* h = w.obj(id).data.part<rec::Hood>();
  return h ? h->weapon : 0;
}

bool armed_group(std::uint8_t weapon, std::span<const std::uint8_t> members) {
  if (firearm(weapon)) return true;
  std::size_t n = 0;
  for (auto m : members) n += firearm(m) ? 1 : 0;
  // Without a firearm of the leader's own, more than half of the hoods must carry one, with the
  // half rounded up. Four hoods give a bound of 5 / 2 = 2, so three are needed; three hoods also
  // give 2, so all three are needed; a single hood gives 1 and can never pass it.
  return n > (members.size() + 1) / 2;
}

bool armed(const world::World& w, ObjId id) {
  if (id >= w.objects.size()) return false;
  const auto* e = w.obj(id).data.entity();
  // A gangster or lieutenant is judged together with his hoods, anybody else by his own weapon
  // alone.
  if (e && (e->kind == kind::GANGSTER || e->kind == kind::LIEUTENANT)) {
    std::vector<std::uint8_t> members;
    for (auto m : w.obj(id).child_list(world::link_names::HOODS)) members.push_back(weapon_of(w, m));
    return armed_group(weapon_of(w, id), members);
  }
  return firearm(weapon_of(w, id));
}

bool in_melee(const world::Person& p, const world::World& w) {
  // The goal counts only while the person has an order; a close-combat goal left at the front
  // without one is ignored.
  if (p.head && !p.goals.empty() && p.goals.front().kind() == world::goals::kind::MELEE) return true;
  if (p.kind != kind::GANGSTER && p.kind != kind::LIEUTENANT) return false;
  // A leader also counts as fighting when one of his hoods is. The hoods are read from the stored
  // world, so a change still held in a working copy of one is not seen here.
  for (auto m : w.obj(p.id).child_list(world::link_names::HOODS)) {
    const auto v = law::patrol::officer::view(w, m);
    if (v && v->has_head && v->head_kind == world::goals::kind::MELEE && v->has_route) return true;
  }
  return false;
}

bool busy_in_car(const world::Person& p) {
  if (!p.head) return false;
  const auto* g = effective_head(p.goals);
  // State 3 is what gangster_car_arrived writes into the car goal, so a person whose ride has
  // ended is no longer busy even though the goal is still there.
  return g && g->kind() == world::goals::kind::CAR && g->u8(0x0C) != 3;
}

std::optional<std::uint8_t> head_kind(const world::Person& p) {
  if (!p.head || p.goals.empty()) return std::nullopt;
  return p.goals.front().kind();
}

std::uint8_t flags_150(const world::World& w, ObjId id) {
  if (id >= w.objects.size() || !is_gangster(w.obj(id).cls)) return 0;
  const auto* r = w.obj(id).data.part<rec::Type1C>();
  return r ? r->squad_flags : 0;
}

void count_tails(world::Person& p, world::World& w) {
  if (!p.head) return;
  // The person and each hood add at most one, however many tail goals their lists hold: a leader
  // with two tails and one tailing hood gives 2.
  std::uint32_t n = holds_tail(p.goals) ? 1 : 0;
  for (auto m : w.obj(p.id).child_list(world::link_names::HOODS)) {
    const auto member = world::Person::load(w, m);
    if (member && holds_tail(member->goals)) ++n;
  }
  // The count replaces the old value of the order, so calling this again does not add up.
  p.head->value = n;
}

// Decides whether the person notices another gang's gangster, and starts a fight if he does. The
// checks run from fixed conditions to the random roll, and a sender who is missing, not a gangster
// or lieutenant, or of the same gang ends it before anything is drawn.
void gangster_spotted(world::Person& p, world::World& w, people::PeopleRun& run, std::optional<ObjId> sender,
                      std::uint8_t code) {
  if (!sender || *sender >= w.objects.size() || !is_gangster(w.obj(*sender).cls)) return;
  const auto* shb = w.obj(*sender).data.part<rec::HoodBase>();
  if (gang_of(shb ? shb->flags : 0) == gang_of(p.hood_flags)) return;
  const std::uint8_t own_flags = flags_150(w, p.id);
  if (code == 20 && (own_flags & 1) != 0) return;
  const auto seen = world::Person::load(w, *sender);
  const auto seen_head = seen ? seen->head : std::nullopt;
  if (code == 9 && p.head && p.head->order_type != 1) return;
  // The draw comes after the tests above and before the one for a missing order, so moving a test
  // across this line changes how many numbers the world's generator gives out.
  const std::uint32_t roll = w.rng.next() & 63;
  // A tie goes to the one hiding. With a spotting value of 40 against a hiding value of 60, a roll
  // of 20 fails and 21 succeeds, so 43 of the 64 rolls notice him.
  if (spotting_value(w, p.id) + roll <= hiding_value(w, *sender)) return;
  if (code == 20 && !seen_head) return;
  if ((own_flags & 1) != 0) {
    if (run.stubs) run.stubs->hit(NOTE_RUNNER_SPOTTED);
    return;
  }
  const ObjId target = run.opt(people::Opt::GB7) ? *sender : p.id;
  orders::gangster_orders::fight_gang(p, w, run, target, seen_head ? seen_head->order_type : 0, code);
  // Only code 20 is logged and reported, and only for a person with a gang; code 9 ends with the
  // fight order.
  if (code == 20 && has_gang(p)) {
    news::message_log::seen(w, p.id, p.hood_flags, *sender);
    hood_goals::report_spotted(w, run, p.id, *sender, seen_head);
  }
}

// Prunes and looks first, then lets the kind of the enemy found choose the reaction. No enemy, or
// one whose class has no record byte, leaves the person as the pruning left him.
void look_around_message(world::Person& p, world::World& w, people::PeopleRun& run, std::optional<ObjId> sender) {
  hood_goals::prune_and_look(p, w, run);
  const auto enemy = hood_goals::find_enemy(p, w, run, 0);
  if (!enemy || *enemy >= w.objects.size()) return;
  const auto c = record_class(w.obj(*enemy).cls);
  if (!c) return;
  if (law(*c)) {
    if (run.opt(people::Opt::GB8)) {
      orders::gangster_orders::fight_officers(p, w, run, *enemy);
    } else if (sender) {
      orders::gangster_orders::fight_officers(p, w, run, *sender);
    } else if (run.stubs) {
      run.stubs->hit(NOTE_OFFICERS_NO_SENDER);
    }
  } else if (*c == kind::GANGSTER || *c == kind::LIEUTENANT) {
    orders::gangster_orders::fight_gang(p, w, run, *enemy, 0, 0);
  } else if (*c == kind::HOOD) {
    // A hood is answered through his squad leader, so the fight is ordered against the leader;
    // when no live one exists nothing happens.
    if (const auto boss = world::person_links::live_squad_leader_of(w, *enemy))
      orders::gangster_orders::fight_gang(p, w, run, *boss, 0, 0);
  }
}

void gangster_car_arrived(world::Person& p, world::World& w, people::PeopleRun& run) {
  if (!p.head) return;
  // Bits 10 to 14 of the order flags hold the mode, so flags of 0x1800 give 6. In that mode the
  // route target is told first, before any goal here changes.
  if ((people::order_flags(*p.head) >> 10 & 31) == 6) {
    if (const auto to = world::person_links::live_route_target_of(w, p.id)) send(w, run, *to, std::nullopt, 6);
  }
  if (is_gangster(w.obj(p.id).cls) && (flags_150(w, p.id) & 0x10) != 0) {
    // With this flag the whole goal list goes and the hoods and the car are left as they are.
    p.goals.clear();
    return;
  }
  auto* own = effective_head(p.goals);
  if (own == nullptr || own->kind() != world::goals::kind::CAR) return;
  const auto hoods = w.obj(p.id).child_list(world::link_names::HOODS);
  // The ids are copied because the loop stores hoods back into the world while it walks them.
  for (auto m : std::vector<ObjId>(hoods.begin(), hoods.end())) {
    auto member = run.load(w, m);
    if (!member || !member->head) continue;
    auto* g = effective_head(member->goals);
    if (g == nullptr || g->kind() != world::goals::kind::CAR) continue;
    g->set_u8(0x0C, 3);
    // The new state sits only in the loaded copy until this store; hoods without a car goal at
    // their head are skipped and not written.
    run.store(w, *member);
  }
  own->set_u8(0x0C, 3);
  if (const auto car = world::person_links::live_car_of(w, p.id)) vehicles::car_riders::remove_passenger(w, *car, p.id);
}

// Replaces everything the person is doing with one flee goal pointing away from the sender. He
// must already have an order, since its mode bits are changed and the new goal is started under
// it.
void flee_from(world::Person& p, world::World& w, people::PeopleRun& run, ObjId sender) {
  if ((p.flags64 & IGNORES_MESSAGES) != 0) return;
  if (const auto* map = run.tables.map) {
    if (const auto i = map->index(p.pos.x, p.pos.y)) {
      const std::uint8_t k = map->tiles[*i].kind;
      // Nobody flees from a tile of kind 1 to 11. Without a map, or at a place off it, this test
      // is passed over.
      if (k >= 1 && k <= 11) return;
    }
  }
  if (!p.head) {
    if (run.stubs) run.stubs->hit(NOTE_FLEE_NO_ORDER);
    return;
  }
  // A second alarm during a flight keeps the direction already chosen.
  if (!p.goals.empty() && p.goals.front().kind() == world::goals::kind::FLEE) return;
  // The pool is given the old goals while the list still holds them, so this must stay ahead of
  // the clear.
  goal_pool::free_list(run.goal_watch, p.id, p.goals);
  p.goals.clear();
  // Clears only the mode in bits 10 to 14; the busy bit 0x100 and the rest stay.
  people::set_order_flags(*p.head, static_cast<std::uint16_t>(people::order_flags(*p.head) & ~(31u << 10)));
  goal_pool::alloc(run.goal_watch, p.id);
  const auto v = law::patrol::officer::view(w, sender);
  // When the sender cannot be viewed the person's own place stands in, which makes both
  // differences 0 and leaves the goal without a direction.
  const auto& other = v ? v->pos : p.pos;
  // A tile is 96 fine units wide. A person at tile 10, offset 20, and a sender at tile 11, offset
  // 5, give -96 + 15 = -81, so the step is -1, away from the sender.
  const std::int32_t dx = (std::int32_t{p.pos.x} - other.x) * 96 + (std::int32_t{p.pos.sx} - other.sx);
  const std::int32_t dy = (std::int32_t{p.pos.y} - other.y) * 96 + (std::int32_t{p.pos.sy} - other.sy);
  auto g = world::goals::Goal::make(world::goals::kind::FLEE);
  // Stored plus one, which keeps 0 free to mean nobody even though 0 is an object id.
  g.set_u32(0x08, sender + 1);
  g.set_u8(0x0C, static_cast<std::uint8_t>(sign(dx)));
  g.set_u8(0x0D, static_cast<std::uint8_t>(sign(dy)));
  g.set_u8(0x0E, 1);
  p.goals.push_back(std::move(g));
  start_goal(p, w, run);
}

}  // namespace sim::people::messages
