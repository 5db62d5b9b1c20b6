/*
 * Advances a squad leader's current order by one step each time step() is called, choosing the
 * routine from a table indexed by the order's type byte. The order lives in p.head: its flag word
 * carries the phase and a DONE bit, and pos_14 holds the target. A routine usually checks that the
 * squad is ready, starts a walk or drive and raises the phase. When it sets DONE, a later step
 * sees the bit and goes to next_order, which reports the end, drops the order, takes the next one
 * from the queue and starts the person again. Walks run through the goal list, so p.goals and
 * p.head change together.
 */
#include "sim/orders/order_steps.hpp"

#include <algorithm>
#include <array>
#include <string_view>
#include <tuple>

#include "base/fatal.hpp"
#include "sim/ai/places_near.hpp"
#include "sim/ai/gang_ai_recruit.hpp"
#include "sim/core/arith.hpp"
#include "sim/law/patrol/points.hpp"
#include "sim/map/path/network.hpp"
#include "sim/orders/gangster_orders.hpp"
#include "sim/orders/order_done.hpp"
#include "sim/orders/squad/squad_enter.hpp"
#include "sim/people/goals/engine.hpp"
#include "sim/people/sounds.hpp"
#include "sim/people/world_ctx.hpp"
#include "sim/vehicles/gangster_drive.hpp"
#include "sim/world/map.hpp"
#include "sim/world/order_kind.hpp"
#include "sim/world/people_anims.hpp"
#include "sim/combat/arrest_marker.hpp"
#include "sim/news/message_log.hpp"
#include "sim/orders/accountant/accountant_orders.hpp"
#include "sim/orders/business/order_business.hpp"
#include "sim/orders/explore/order_explore.hpp"
#include "sim/orders/fight/order_fight.hpp"
#include "sim/orders/order_queue.hpp"
#include "sim/orders/order_state.hpp"
#include "sim/orders/business/buy.hpp"
#include "sim/orders/fight/strike.hpp"
#include "sim/orders/fight/kidnap.hpp"
#include "sim/orders/order_wait.hpp"
#include "sim/orders/business/business_steps.hpp"
#include "sim/orders/recruit/recruit.hpp"
#include "sim/orders/tail/tail.hpp"
#include "sim/people/gang_ticks.hpp"
#include "sim/people/pace.hpp"
#include "sim/people/people_run.hpp"
#include "sim/people/services.hpp"
#include "sim/world/goal_steps.hpp"
#include "sim/world/person.hpp"
#include "sim/world/world.hpp"
#include "sim/people/hood_goals/hood_goals.hpp"
#include "sim/world/person_links.hpp"

namespace sim::orders::order_steps {

namespace fl = world::order_flags;
namespace os = order_state;
namespace rec = world::object::rec;
using world::Person;
using world::World;
using world::object::Class;
using world::object::ObjId;

namespace {

// Shared by the NONE entry and by step_name for types past the end of the table.
constexpr std::string_view NO_STEP = "Gangster_next_order 0x4C5D70";


bool is_class(const World& w, ObjId id, std::initializer_list<Class> cs) {
  const Class c = w.obj(id).cls;
  return std::find(cs.begin(), cs.end(), c) != cs.end();
}

bool is_squad_leader_class(const World& w, ObjId id) { return is_class(w, id, {Class::Gangster, Class::Lieutenant}); }

// The head-goal test of a squad member or a kidnap victim.
bool head_ready(const world::goals::GoalList& goals) {
  namespace k = world::goals::kind;
  // No goals counts as not ready, so a member who still has an order but nothing to do holds the
  // squad back.
  if (goals.empty()) return false;
  const auto& g = goals.front();
  switch (g.kind()) {
    case k::STAND: return g.u8(10) != 0;
    // A compound goal is judged by its first sub-goal alone, with the same byte 10 test as a plain
    // STAND.
    case k::COMPOUND: return !g.sub.empty() && g.sub.front().kind() == k::STAND && g.sub.front().u8(10) != 0;
    case k::WATCH: return true;
    case k::MELEE: return g.u32(8) == 0 && g.u8(12) == 7;
    default: return false;
  }
}

void start(Person& p, World& w, people::PeopleRun& run) { people::hood_goals::start_goal(p, w, run); }

const world::map::Map& map_of(const people::PeopleRun& run) { return *run.tables.map; }

// Both bounds are inclusive, and a position for which the map has no tile gives false, so callers
// may pass targets outside the map.
bool tile_kind_in(const world::map::Map& m, const formats::save::objects::Pos& at, std::uint8_t lo, std::uint8_t hi) {
  const auto* t = m.tile(at.x, at.y);
  return t && t->kind >= lo && t->kind <= hi;
}

constexpr std::string_view NOTE_GOTO_NO_LT =
    "goto done: Lieutenant_order_done 0x495770 without a lieutenant +0xC0 (the original uses NULL)";

// Whether the person's gang is the local player's.
bool local_gang(const World& w, ObjId id) {
  // player_gang is an index into gang_slots, so it is range-checked before the slot's gang is
  // compared; a person without a gang gives false.
  const auto gang = world::person_links::gang_of(w, id);
  return gang && w.player_gang < w.gang_slots.size() && w.gang_slots[w.player_gang].gang == *gang;
}

constexpr std::int32_t sign(std::int32_t v) { return (v > 0) - (v < 0); }

// The two facings of a squad member turned towards the target.
std::pair<std::uint8_t, std::uint8_t> turn_towards(const formats::save::objects::Pos& m,
                                                   const formats::save::objects::Pos& t, bool eight) {
  // The eight-direction tables are indexed by 3 * sx + sy + 4. A member straight along +x from the
  // target has sx = 1 and sy = 0, so index 7 gives heading 5 and back heading 1. The same tile
  // gives index 4, that is 0 and 4.
  static constexpr std::uint8_t A[9] = {2, 1, 0, 3, 0, 7, 4, 5, 6}, B[9] = {6, 5, 4, 7, 4, 3, 0, 1, 2};
  static constexpr std::uint8_t D[9] = {2, 8, 6, 4, 2, 0, 14, 12, 10};
  const std::int32_t sx = sign(m.x - t.x), sy = sign(m.y - t.y);
  if (eight) return {A[3 * sx + sy + 4], B[3 * sx + sy + 4]};
  // Without eight directions the place in D comes from k. For sx = 1 on the same row k is 8, index
  // is 16 and (16 + 16) / 4 = 8, so f = 10 and the opposite facing is 10 ^ 8 = 2. Over all signs
  // the subscript stays between 1 and 8, inside the table.
  const std::int32_t k = sx == 0 && sy != 0 ? 0 : m.y == t.y ? 8 * sx : 4 * sx;
  const std::int32_t index = m.y < t.y ? -8 - k : k + 8;
  const std::uint8_t f = D[(index + 16) / 4];
  return {f, static_cast<std::uint8_t>((f % 16) ^ 8)};
}

// Set bits of an area grid, over no more than its width times height.
std::uint32_t grid_bits(const formats::save::objects::BitGrid& g) {
  // Taking the smaller limit keeps the loop inside the data when the buffer is short, and ignores
  // padding bits when it is longer than the grid. A 10 by 3 grid in 4 bytes counts 30 bits, not
  // 32. Bits are read from the lowest of each byte.
  const std::uint64_t limit = std::min<std::uint64_t>(std::uint64_t{8} * g.data.size(), std::uint64_t{g.w} * g.h);
  std::uint32_t n = 0;
  for (std::uint64_t i = 0; i < limit; ++i) n += (g.data[i / 8] >> (i % 8)) & 1;
  return n;
}


// Order types whose end raises the alarm around the person.
constexpr bool alarms_at_end(std::uint8_t t) {
  return t < world::ORDER_KIND_COUNT && world::ORDER_KIND_ROWS[t].alarms_at_end;
}

// Needs p.head to be set, since it is dereferenced unchecked once a lieutenant is found. It must
// therefore run before the order is dropped. Without a lieutenant nothing happens.
void lieutenant_notice(Person& p, World& w, people::PeopleRun& run) {
  const auto lt = world::person_links::lieutenant_of(w, p.id);
  if (!lt) return;
  const os::RouteHead copy = *p.head;
  order_done::order_done_world_with(w, p.id, *lt, copy, run.opt(people::Opt::EXTRA));
}

void report(World& w, std::uint8_t kind, const Person& p, std::uint8_t value) {
  news::message_log::order_report(w, kind, p.id, p.hood_flags, os::pos_of(p), value);
}

}  // namespace

namespace {

using Step = void (*)(Person&, World&, people::PeopleRun&);
using R = people::PeopleRun;

// A kind's step routine and its name; the kinds without a step of their own
// end the order.
struct StepEntry {
  std::string_view name;
  // Must not be null, because step() calls it unchecked. A row missing at the end of STEPS would
  // still compile and be value-initialised to a null pointer.
  Step step;
};

// Rows 3, 4, 5, 10, 11 and 22 use this entry. Type 4 matters most: goto_step gives an order that
// type to have the next dispatch end it.
constexpr StepEntry NONE{NO_STEP, [](Person& p, World& w, R& run) { next_order(p, w, run); }};

// One entry per order kind, in the order of the kinds' bytes.
constexpr std::array<StepEntry, world::ORDER_KIND_COUNT> STEPS = {{
    {"Order_goto_step 0x4CB870",
     [](Person& p, World& w, R& run) {
       // An x of -1 marks a go-to with no target. The head is dropped directly, not through
       // next_order, so this step sends no report or notice and takes nothing from the queue.
       if (p.head->pos_14.x == -1) {
         os::trace(p, core::order_trace::Event::Released, "a go-to without a target");
         p.head.reset();
         return;
       }
       goto_step(p, w, run);
     }},
    {"guard business step 0x4CBD00", [](Person& p, World& w, R& run) { fight::guard_step(p, w, run); }},
    {"own business step 0x4CC070", [](Person& p, World& w, R& run) { business::own_business_step(p, w, run); }},
    NONE,
    NONE,
    NONE,
    {"buy premises step 0x4CC470", [](Person& p, World& w, R& run) { business::buy_step(p, w, run); }},
    {"collect protection step 0x4CD730", [](Person& p, World& w, R& run) { business::step(p, w, run, 7); }},
    {"donate step 0x4CE040", [](Person& p, World& w, R& run) { business::donate_step(p, w, run); }},
    {"set up business step 0x4CCEF0", [](Person& p, World& w, R& run) { business::set_up_step(p, w, run); }},
    NONE,
    NONE,
    {"explore step 0x4CE760", [](Person& p, World& w, R& run) { explore::explore_step(p, w, run); }},
    {"lie low step 0x4CEB50", [](Person& p, World& w, R& run) { return_step(p, w, run, false); }},
    {"patrol step 0x4CEF70", [](Person& p, World& w, R& run) { block_walk_step(p, w, run, false); }},
    {"Order_recruit_step 0x4CF0A0", [](Person& p, World& w, R& run) { recruit::recruit_step(p, w, run); }},
    {"Order_return_to_base_step 0x4CED60", [](Person& p, World& w, R& run) { return_step(p, w, run, true); }},
    {"bribe step 0x4D0060", [](Person& p, World& w, R& run) { business::bribe_step(p, w, run); }},
    {"extort step 0x4D0B10", [](Person& p, World& w, R& run) { business::step(p, w, run, 18); }},
    {"intimidate step 0x4D1200", [](Person& p, World& w, R& run) { business::intimidate_step(p, w, run); }},
    {"kidnap step 0x4D45B0", [](Person& p, World& w, R& run) { fight::kidnap_step(p, w, run); }},
    {"raid step 0x4D2250", [](Person& p, World& w, R& run) { fight::raid_step(p, w, run); }},
    NONE,
    {"ambush step 0x4D2840", [](Person& p, World& w, R& run) { block_walk_step(p, w, run, true); }},
    {"assault step 0x4D6060", [](Person& p, World& w, R& run) { fight::step(p, w, run, false); }},
    {"bomb step 0x4D2950", [](Person& p, World& w, R& run) { fight::attack_step(p, w, run, 25); }},
    {"kill step 0x4D6E40", [](Person& p, World& w, R& run) { fight::step(p, w, run, true); }},
    {"smash up step 0x4D3290", [](Person& p, World& w, R& run) { fight::attack_step(p, w, run, 27); }},
    {"torch step 0x4D3AB0", [](Person& p, World& w, R& run) { fight::attack_step(p, w, run, 28); }},
    {"tail step 0x4D4460", [](Person& p, World& w, R& run) { tail::step(p, w, run); }},
    {"Order_wait_step 0x4CB0C0", [](Person& p, World& w, R& run) { order_wait::wait_step(p, w, run); }},
    {"export step 0x4CB340", [](Person& p, World& w, R& run) { business::export_step(p, w, run); }},
}};

}  // namespace

std::string_view step_name(std::uint8_t type) { return type < STEPS.size() ? STEPS[type].name : NO_STEP; }

// Without a current order this does nothing; a person in that state is handled by no_order.
void step(Person& p, World& w, people::PeopleRun& run) {
  if (!p.head) return;
  const std::uint8_t t = p.head->order_type;
  (t < STEPS.size() ? STEPS[t] : NONE).step(p, w, run);  // above 31: ends the order
}

// Members without an order, or with one of type 4, are passed over, so they never hold the squad
// back. The leader's own goals are not tested. An empty squad is ready, apart from the victim test
// of a kidnap.
bool squad_ready(const World& w, ObjId leader) {
  for (ObjId id : w.obj(leader).child_list(world::link_names::HOODS)) {
    const auto m = Person::load(w, id);
    if (!m || !m->head || m->head->order_type == 4) continue;
    if (!head_ready(m->goals)) return false;
  }
  const auto l = Person::load(w, leader);
  if (!l || !l->head || l->head->order_type != os::type::KIDNAP) return true;
  const auto victim_id = world::person_links::route_target_of(w, leader);
  if (!victim_id) return true;
  const auto v = Person::load(w, *victim_id);
  if (!v) return true;
  // The victim counts only with status bit 0x08, an order other than type 4 and at least one goal.
  // In any other state he does not delay the leader.
  if ((os::status(*v) & 0x08) != 0 && v->head && v->head->order_type != 4 && !v->goals.empty()) return head_ready(v->goals);
  return true;
}

// Steps call this when squad_ready is false and then return without touching the phase, so the
// same phase is tried again later. Byte 10 set to 1 is what head_ready looks for in a STAND goal.
void push_stop_wait(Person& p, World& w, people::PeopleRun& run) {
  auto g = world::goals::Goal::make(world::goals::kind::STAND);
  g.set_u8(10, 1);
  p.goals.push_front(std::move(g));
  start(p, w, run);
}

void ask_reschedule(World& w, ObjId person) {
  const auto lt = world::person_links::lieutenant_of(w, person);
  if (!lt) return;
  // Only raises the flag; asking twice has the same effect as asking once.
  if (auto* r = w.obj_mut(*lt).data.get<Class::Lieutenant>()) r->reschedule_asked = 1;
}

void set_b8_bit1(World& w, ObjId person, bool on) {
  std::vector<ObjId> ids{person};
  for (ObjId id : os::squad(w, person)) ids.push_back(id);
  for (ObjId id : ids) {
    // Ids past the end of the object table and objects of other classes are skipped, so a stale
    // squad entry does no harm here. The other bits of b_2 are kept.
    if (id >= w.objects.size() || !is_class(w, id, {Class::Gangster, Class::Hood, Class::Lieutenant})) continue;
    auto* h = w.obj_mut(id).data.part<rec::Hood>();
    if (!h) continue;
    h->b_2 = static_cast<std::uint8_t>(on ? (h->b_2 | 1) : (h->b_2 & ~1));
  }
}

// The order of the steps matters: trace, reports, lieutenant notice and alarm all read p.head,
// which drop_order_pop_queue then clears or replaces. The final start runs whether or not a queued
// order was found.
void next_order(Person& p, World& w, people::PeopleRun& run) {
  os::trace(p, core::order_trace::Event::Ended, step_name(p.head ? p.head->order_type : 0));
  if (is_squad_leader_class(w, p.id))
    if (auto* c = w.obj_mut(p.id).data.part<rec::Type1C>()) c->squad_flags = static_cast<std::uint8_t>(c->squad_flags & ~0x10);
  set_b8_bit1(w, p.id, true);
  // A planned order that is not silent notifies the lieutenant, and with PRIORITY and a gang slot
  // it may also be reported as kind 11. A silent one notifies him only when it carries PLAN_END.
  // An unplanned order does neither.
  if (p.head && os::has(*p.head, fl::PLANNED)) {
    const std::uint16_t f = os::flags(*p.head);
    const bool silent = (f & fl::SILENT) != 0, plan_end = (f & fl::PLAN_END) != 0;
    if (!silent) {
      if ((f & fl::PRIORITY) != 0 && os::gang_slot(p) != os::NO_GANG) {
        bool has_target = false;
        std::uint8_t target_kind = 0;
        if (const auto t = world::person_links::route_target_of(w, p.id))
          if (const auto* e = w.obj(*t).data.entity()) {
            has_target = true;
            target_kind = e->kind;
          }
        if (accountant::far_enough(p.head->order_type, f, has_target, target_kind)) report(w, 11, p, p.head->order_type);
      }
      lieutenant_notice(p, w, run);
    } else if (plan_end) {
      lieutenant_notice(p, w, run);
    }
  }
  if (p.head && alarms_at_end(p.head->order_type)) {
    // Covers 11 by 11 tiles centred on the person, 121 alarm calls in all.
    for (std::int32_t dx = -5; dx <= 5; ++dx)
      for (std::int32_t dy = -5; dy <= 5; ++dy)
        squad::alarm_tile_mode(w, run, p.id, static_cast<std::int16_t>(p.pos.x + dx),
                               static_cast<std::int16_t>(p.pos.y + dy), 20, 3, true);
  }
  drop_order_pop_queue(p, w);
  // The squad gets a copy only when the queue supplied a new order; otherwise the members' orders
  // are not touched here.
  if (p.head) gangster_orders::copy_order_to_squad(p, w, run);
  start(p, w, run);
}

// Starts no goal and copies nothing to the squad; next_order does both afterwards.
void drop_order_pop_queue(Person& p, World& w) {
  p.head.reset();
  p.goals.clear();
  // The target link belongs to the order just dropped. It has to go before take_queued runs, since
  // erasing afterwards would also remove a link set for the new order.
  std::erase_if(w.obj_mut(p.id).links, [](const world::object::Link& l) { return l.field == world::link_names::ROUTE_AT_1C; });
  if (!order_queue::take_queued(p, w)) return;
  os::trace(p, core::order_trace::Event::Started, "queued");
  const std::uint16_t f = os::flags(*p.head);
  if ((f & fl::PLANNED) != 0 && (f & fl::PRIORITY) != 0 && (f & fl::SILENT) == 0 && os::gang_slot(p) != os::NO_GANG)
    report(w, 10, p, p.head->order_type);
}

void no_order(Person& p, World& w, people::PeopleRun& run) {
  next_order(p, w, run);
  // next_order may have found a queued order, and then there is no reason to go home.
  if (p.head || os::no_return(p)) return;
  std::optional<world::Pos> place;
  bool from_bases = false;
  if (const auto gang = world::person_links::gang_of(w, p.id)) {
    // A person with a gang heads for its nearest base and stays put if there is none. One without
    // a gang goes to his actor's own spot, provided his class byte lies in 10 to 30; 48, 48 is the
    // middle of a tile 96 units wide.
    place = people::pace::gang_nearest_base(w, *gang, os::pos_of(p));
    if (!place) return;
    from_bases = true;
  } else {
    const auto* a = w.obj(p.id).data.actor();
    const auto c = static_cast<std::uint8_t>(w.obj(p.id).cls);
    if (!a || c < 10 || c > 30) return;
    place = world::Pos{static_cast<std::int16_t>(a->spot_x.v), static_cast<std::int16_t>(a->spot_y.v), 48, 48};
  }
  if (place->x == p.pos.x && place->y == p.pos.y) return;
  // A gang's squad leader with this bit set is not sent home: his lieutenant is asked for a new
  // schedule instead, and he is left without an order.
  if (from_bases && is_squad_leader_class(w, p.id))
    if (const auto* h = w.obj(p.id).data.part<rec::Hood>(); h && (h->bits_b8 & 1) != 0) {
      ask_reschedule(w, p.id);
      return;
    }
  p.head = people::fresh_route_head(people::new_order(run));
  p.head->order_type = os::type::RETURN;
  p.head->pos_14 = place->to_saved();
  os::trace(p, core::order_trace::Event::Started, "sent home");
  gangster_orders::copy_order_to_squad(p, w, run);
  start(p, w, run);
}


namespace {

// Registers the leader's route and walks him (and, through the order copy,
// his squad) to the order's target.
void walk_leader(Person& p, World& w, people::PeopleRun& run) {
  if (p.head) {
    if (run.markers) run.markers->planned.insert({p.id, static_cast<std::int16_t>(p.head->order_id)});
    // Old goals are cleared before the path is planned, so the walk does not queue behind them.
    // Without an order only the squad copy and the start below take place.
    p.goals.clear();
    const std::uint8_t mode = os::has(*p.head, fl::PATH_MODE) ? 1 : 0, legs = os::has(*p.head, fl::PATH_LEGS) ? 1 : 0;
    people::plan_path(map_of(run), w.rng, p, os::pos_of(p), world::Pos::from_saved(p.head->pos_14), mode,
                                 legs, w.faults.gm2);
  }
  gangster_orders::copy_order_to_squad(p, w, run);
  start(p, w, run);
}

// Walks to the target by a street spot next to a building of kind 1 to
// `top`; the order keeps the target it had.
void walk_via_street_spot(Person& p, World& w, people::PeopleRun& run, std::uint8_t top) {
  // pos_14 holds the street spot only while the walk is planned and the order is copied to the
  // squad. It is put back afterwards because the next phase needs the real target, for instance to
  // test the streets near it.
  const auto saved = p.head->pos_14;
  if (tile_kind_in(map_of(run), saved, 1, top)) {
    auto spot = world::Pos::from_saved(saved);
    if (ai::gang_ai_recruit::street_spot_w(w, map_of(run), spot, os::gang_slot(p))) p.head->pos_14 = spot.to_saved();
  }
  walk_to_target(p, w, run);
  if (p.head) p.head->pos_14 = saved;
}

// The flight of a go-to with `Wait`: 15 tiles away from the gang's
// position, or a jitter around the leader when it is nearer.
void flee(Person& p, World& w, people::PeopleRun& run) {
  const world::map::Map& map = map_of(run);
  world::Pos place = os::pos_of(p);
  // decltype only names the pointer type here; w.obj(0) is never evaluated.
  const auto* gang = static_cast<decltype(w.obj(0).data.get<Class::Gang>())>(nullptr);
  if (const auto g = world::person_links::gang_of(w, p.id)) gang = w.obj(*g).data.get<Class::Gang>();
  bool far = false;
  if (gang) {
    const std::int64_t dx = people::goals::fine_x(gang->pos_2d6) - people::goals::fine_x(p.pos);
    const std::int64_t dy = people::goals::fine_y(gang->pos_2d6) - people::goals::fine_y(p.pos);
    // Distances are in fine units of 96 to a tile, so more than 1439 means 15 tiles (1440) or
    // more. Without a gang, far stays false and the jitter branch is taken.
    far = core::arith::hypot_i32(static_cast<double>(dx), static_cast<double>(dy)) > 1439;
  }
  if (far) {
    const std::uint8_t a = people::goals::angle_to(run.tables.sin, p.pos, gang->pos_2d6);
    const auto along = [](std::int32_t tile, std::int32_t offset, std::int32_t d) {
      const std::int32_t fine = tile * 96 + offset + d;
      // Rounds down for negative values too, which keeps the offset within 0 to 95. Tile 2, offset
      // 10 and d = -300 give fine = -98, so t = -2 and the rest is 94; plain division would give
      // -1 and -2.
      const std::int32_t t = fine >= 0 ? fine / 96 : -((-fine + 95) / 96);
      return std::pair{t, fine - t * 96};
    };
    // The sine values are scaled by 65536, so the shift by 16 brings the product back to fine
    // units, at most 1440 along one axis.
    const auto dx = static_cast<std::int32_t>((std::int64_t{1440} * people::goals::sin_of(run.tables.sin, a)) >> 16);
    const auto dy = static_cast<std::int32_t>((std::int64_t{1440} * people::goals::neg_cos_of(run.tables.sin, a)) >> 16);
    const auto [x, sx] = along(place.x, place.sx, dx);
    const auto [y, sy] = along(place.y, place.sy, dy);
    place = world::Pos::at(x, y, sx, sy);
    map::path::spiral_to_street(map, w.rng, place);
  } else {
    auto ctx = run.ctx(w);
    ctx.set_speed(w.speed);
    auto at = place.to_saved();
    people::goals::jitter(at, 15, ctx);
    place = world::Pos::from_saved(at);
  }
  world::Pos spot = place;
  if (tile_kind_in(map, place.to_saved(), 1, 11)) {
    world::Pos found = place;
    if (ai::gang_ai_recruit::street_spot_w(w, map, found, os::gang_slot(p))) spot = found;
  }
  // The walk is planned to the street spot, then the order is given the chosen place itself. Phase
  // 1 makes the next goto_step go on from there instead of fleeing again.
  p.head->pos_14 = spot.to_saved();
  walk_leader(p, w, run);
  if (!p.head) return;
  p.head->pos_14 = place.to_saved();
  os::set_phase(*p.head, 1);
}

}  // namespace

// Phase 0 walks the leader towards the target, phase 1 sends the whole squad and phase 2 waits
// until it is ready. Setting DONE does not end the order at once; the next call does that through
// next_order.
void return_step(Person& p, World& w, people::PeopleRun& run, bool returning) {
  if (!p.head) return;
  if (os::has(*p.head, fl::DONE)) return next_order(p, w, run);
  const bool ready = squad_ready(w, p.id);
  const std::uint16_t ph = os::phase(*p.head);
  if (ph > 2 || (ph == 2 && ready)) return os::set_done(*p.head);
  if (!ready) return push_stop_wait(p, w, run);
  const world::map::Map& map = map_of(run);
  if (ph == 0) {
    if (returning && (os::status(p) & 0x80) != 0) target_spread(p, w, map);
    if (os::same_tile(p.head->pos_14, p.pos)) {
      // Already on the target tile, so both walks are skipped. The phase field starts at bit 10,
      // hence 2 << 10 writes phase 2 in the same store as DONE.
      os::set_flags(*p.head, static_cast<std::uint16_t>((os::flags(*p.head) & ~fl::PHASE) | (2 << 10) | fl::DONE));
      return;
    }
    walk_via_street_spot(p, w, run, 11);
    if (p.head && !os::has(*p.head, fl::DONE)) os::set_phase(*p.head, 1);
    return;
  }
  const auto target = p.head->pos_14;
  // Lying low ends here when no street tile is found near the target, while a return to base goes
  // on without this test.
  if (!returning && !business::street_tile_near(w, run, os::gang_slot(p), target.x, target.y))
    return os::set_done(*p.head);
  walk_squad_n(p, w, run, -1);
  squad::alarm_tile_mode(w, run, p.id, target.x, target.y, 11, 3, false);
  if (p.head) os::keep_with_phase(*p.head, os::KEEP_LOW, 2);
}

void target_spread(Person& p, World& w, const world::map::Map& map) {
  if (!p.head) return;
  auto at = world::Pos::from_saved(p.head->pos_14);
  // The target is left as it was when no position is found.
  if (ai::places_near::pos_random_near_world(w, map, at, 25)) p.head->pos_14 = at.to_saved();
}

// With n = 2 and five members, the first two turn towards the target and the other three walk. The
// callers here pass -1, so no member merely turns.
void walk_squad_n(Person& p, World& w, people::PeopleRun& run, std::int32_t n) {
  if (!p.head) return;
  const world::map::Map& map = map_of(run);
  const auto target = world::Pos::from_saved(p.head->pos_14);
  const std::uint8_t mode = os::has(*p.head, fl::PATH_MODE) ? 1 : 0;
  people::plan_path(map, w.rng, p, os::pos_of(p), target, mode, 0, w.faults.gm2);
  start(p, w, run);
  for (ObjId id : os::squad(w, p.id)) {
    if (n > 0) {
      if (auto m = run.load(w, id)) {
        // Without animation tables eight directions are assumed.
        const bool eight = !run.tables.anims || run.tables.anims->dirs(m->anim) == 8;
        std::tie(m->heading, m->back_heading) = turn_towards(m->pos, p.head->pos_14, eight);
        run.store(w, *m);
      }
      start(p, w, run);
      --n;
      continue;
    }
    // Members are loaded as working copies, so the new goals and path are lost unless the member
    // is stored again. One without an order is left alone.
    auto m = run.load(w, id);
    if (!m || !m->head) continue;
    m->goals.clear();
    people::plan_path(map, w.rng, *m, os::pos_of(*m), target, mode, 0, w.faults.gm2);
    start(*m, w, run);
    run.store(w, *m);
  }
}

void walk_to_target(Person& p, World& w, people::PeopleRun& run) {
  if (p.head)
    if (const auto car = vehicles::gangster_drive::car(w, p.id)) {
      // Stays empty if the car has no entity part; drives is then asked without a car position.
      std::optional<world::Pos> car_at;
      if (const auto* e = w.obj(*car).data.entity()) car_at = world::Pos::from_saved(e->pos);
      const auto target = world::Pos::from_saved(p.head->pos_14);
      if (law::patrol::point::drives(map_of(run), os::pos_of(p), car_at, target))
        return vehicles::gangster_drive::drive(p, w, run, target);
    }
  walk_leader(p, w, run);
}

void goto_step(Person& p, World& w, people::PeopleRun& run) {
  if (!p.head) return;
  auto& h = *p.head;
  const std::uint16_t f = os::flags(h);
  if ((f & fl::DONE) != 0) {
    // The flags decide what a finished go-to turns into. With WAIT it simply ends. With exactly
    // one of PLANNED and SILENT it becomes a wait order in phase 0.
    if ((f & fl::WAIT) != 0) return next_order(p, w, run);
    const bool planned = (f & fl::PLANNED) != 0, silent = (f & fl::SILENT) != 0;
    if (planned != silent) {
      h.order_type = os::type::WAIT;
      os::keep_with_phase(h, 0x00FF | fl::PUBLIC | fl::PLAN_END, 0);
    } else if (planned && (f & fl::PLAN_END) == 0) {
      // Planned and silent, but not the end of the plan: the person stands first, and type 4 makes
      // the following dispatch run next_order. Until then squad_ready ignores anyone with that
      // type.
      auto g = world::goals::Goal::make(world::goals::kind::STAND);
      g.set_u16(8, 32);
      p.goals.push_front(std::move(g));
      start(p, w, run);
      p.head->order_type = 4;
    } else {
      // Reached with neither PLANNED nor SILENT, or with both and PLAN_END. The lieutenant gets a
      // copy that still says go-to, before the head is rewritten as a wait order.
      if (const auto lt = world::person_links::lieutenant_of(w, p.id)) {
        const os::RouteHead copy = h;
        order_done::order_done_world_with(w, p.id, *lt, copy, run.opt(people::Opt::EXTRA));
      } else if (run.stubs) {
        run.stubs->hit(NOTE_GOTO_NO_LT);
      }
      p.head->order_type = os::type::WAIT;
      os::set_flags(*p.head, static_cast<std::uint16_t>((f & (0x00FF | fl::PUBLIC)) | fl::PLAN_END));
    }
    return;
  }
  const bool ready = squad_ready(w, p.id);
  const world::map::Map& map = map_of(run);
  switch (os::phase(h)) {
    case 0:
      // Tested before the squad check, so a fleeing leader does not wait for his members.
      if ((f & fl::WAIT) != 0) return flee(p, w, run);
      if (!ready) return push_stop_wait(p, w, run);
      if (is_squad_leader_class(w, p.id))
        if (const auto* c = w.obj(p.id).data.part<rec::Type1C>(); c && (c->squad_flags & 0x0C) == 4)
          os::set_flags(h, static_cast<std::uint16_t>(os::flags(h) | fl::PATH_MODE));
      walk_via_street_spot(p, w, run, 10);
      if (p.head) os::set_phase(*p.head, 1);
      return;
    case 1: {
      if (!ready) return push_stop_wait(p, w, run);
      const auto target = h.pos_14;
      const std::uint8_t g = os::gang_slot(p);
      // With no street tile near the target the go-to is given up: the person speaks and the order
      // is marked done. A failure is reported only when the target tile is of kind 1 to 11.
      if (!business::street_tile_near(w, run, g, target.x, target.y)) {
        people::sounds::human_say1(w, local_gang(w, p.id), p.id, p.pos, people::sounds::phrase_code(4, 2));
        os::set_done(*p.head);
        if (tile_kind_in(map, target, 1, 11)) business::report_failed(w, p, g);
        return;
      }
      walk_squad_n(p, w, run, -1);
      squad::alarm_tile_mode(w, run, p.id, target.x, target.y, 11, 3, false);
      if (p.head) os::set_phase(*p.head, 2);
      return;
    }
    case 2:
      if (!ready) return push_stop_wait(p, w, run);
      return os::set_done(h);
    default: return os::set_done(h);
  }
}

void block_walk_step(Person& p, World& w, people::PeopleRun& run, bool ambush) {
  if (!p.head) return;
  // An order with no area tiles is marked done and falls into the test below, so a patrol ends
  // within this same call. An ambush first needs its squad to be ready.
  if (grid_bits(p.head->grid_28) == 0) os::set_done(*p.head);
  if (os::has(*p.head, fl::DONE)) {
    if (!ambush || squad_ready(w, p.id)) next_order(p, w, run);
    return;
  }
  switch (os::phase(*p.head)) {
    case 0: {
      if (!squad_ready(w, p.id)) return push_stop_wait(p, w, run);
      const auto point = law::patrol::point::pick_point(map_of(run), w.rng, p.head->grid_28, 100000);
      // No point was found; the phase stays 0 and the next step tries again.
      if (!point) return;
      p.head->pos_14 = point->to_saved();
      // Set before the walk, so an order copied to the squad on the way is already in phase 1.
      os::set_phase(*p.head, 1);
      // A patrol with a car drives straight to the point. An ambush goes through walk_to_target,
      // which weighs driving against walking.
      if (ambush || !vehicles::gangster_drive::car(w, p.id)) return walk_to_target(p, w, run);
      return vehicles::gangster_drive::drive(p, w, run, *point);
    }
    case 1:
      // Going back to phase 0 makes the next step pick a new point, so the round repeats until the
      // order is marked done.
      if (!os::has(*p.head, fl::WAIT)) return os::set_phase(*p.head, 0);
      // The flag is used up before the wait starts; a later step in phase 1 would otherwise wait
      // again instead of moving on.
      os::set_flags(*p.head, static_cast<std::uint16_t>(os::flags(*p.head) & ~fl::WAIT));
      return order_wait::wait_order(p, w, run);
    default: return os::set_done(*p.head);
  }
}

}  // namespace sim::orders::order_steps
