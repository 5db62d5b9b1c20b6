/*
 * Settles the orders of gangsters and lieutenants and files one result code per order, applying
 * the effects due at that moment: takings moved up, premises bought or built, controllers changed,
 * marks set. lieutenant_report_orders runs the lieutenant's gangsters, then the lieutenant, then
 * his plans; each order goes through the order-kind table to a code, and an empty code means
 * nothing is filed or a report_* function has filed already. Area orders collect owners in a Scan,
 * which report() turns into report items and then trims to the items that survived. Many helpers
 * change the World, so callers copy orders and id lists first and fetch tiles and persons again
 * afterwards.
 */
#include "sim/orders/order_report/order_report.hpp"

#include <algorithm>
#include <utility>

#include "sim/ai/places_near.hpp"
#include "sim/ai/gang_intel.hpp"
#include "sim/combat/gangster_die.hpp"
#include "sim/core/arith.hpp"
#include "sim/core/money_trace.hpp"
#include "sim/economy/building_remove.hpp"
#include "sim/economy/legal_week.hpp"
#include "sim/economy/buildings.hpp"
#include "sim/economy/tile_sale.hpp"
#include "sim/map/gang_bits/tile_facts.hpp"
#include "sim/map/gang_bits/wide.hpp"
#include "sim/map/tile_controller.hpp"
#include "sim/orders/business/order_business.hpp"
#include "sim/orders/order_report/premises.hpp"
#include "sim/orders/order_state.hpp"
#include "sim/orders/plan_finish.hpp"
#include "sim/people/gang_ticks.hpp"
#include "sim/people/stubs.hpp"
#include "sim/week/business_week.hpp"
#include "sim/week/illegal_week.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/grid.hpp"
#include "sim/world/life_state.hpp"
#include "sim/world/order_kind.hpp"
#include "sim/world/person.hpp"
#include "sim/world/gang_slot_of.hpp"
#include "sim/world/route_fields.hpp"
#include "sim/world/world.hpp"
#include "sim/world/person_links.hpp"

namespace sim::orders::order_report {

namespace fl = world::order_flags;
namespace legal_week = economy::legal_week;
namespace os = order_state;
namespace rec = formats::save::objects::person;
using world::Person;
using world::World;
using K = world::OrderKind;
using world::object::Class;
using world::object::ObjId;

namespace {

// Gate used before reading a HoodBase part; the part pointer is still tested after it, because the
// class alone is not taken as proof.
bool hood_class(Class c) {
  return c == Class::Accountant || c == Class::Lawyer || c == Class::Gangster || c == Class::Hood || c == Class::Gang ||
         c == Class::Lieutenant;
}

// Nothing comes back both for an absent link and for a dead target, so callers treat a dead gang
// or lieutenant as having none.
std::optional<ObjId> live(const World& w, ObjId id, std::string_view field) {
  const auto to = os::linked(w, id, field);
  return to && !w.is_dead(*to) ? to : std::nullopt;
}

// Returns 0 for an id out of range or an object without actor data, the same value as life state
// 0. Callers that care about the difference must check the id first.
std::uint8_t life(const World& w, ObjId id) {
  const auto* a = id < w.objects.size() ? w.obj(id).data.actor() : nullptr;
  return a ? world::life_state(*a) : 0;
}

// Code for an order that was not completed. The life state is tested first, so a person with a
// nonzero state gives 4 even if no_return also holds; otherwise 7 for no_return and 2 for the
// rest.
std::uint32_t fallback(const Person& p) { return world::life_state(p) != 0 ? 4 : os::no_return(p) ? 7 : 2; }

// The gang's cash covers the order's money.
bool cash_ok(const World& w, const Person& p, const RouteHead& head) {
  // A gang that is dead or holds no gang slot counts as unable to pay.
  const auto gang = live(w, p.id, world::link_names::GANG);
  if (!gang || !world::gang_slot_of(w, *gang)) return false;
  const auto* g = w.obj(*gang).data.get<Class::Gang>();
  // Both sides are compared as signed numbers, since cash is stored unsigned but can hold a debt:
  // stored 0xFFFFFFFF reads as -1 and fails even against a price of 0. Exactly enough cash passes.
  return g && static_cast<std::int32_t>(g->cash) >= static_cast<std::int32_t>(head.value.v);
}

// Files an order that has no scanned owners: the item list starts empty, and report_result_items
// fills in what it wants.
void file(World& w, const RouteHead& head, std::uint32_t code, const Person& p) {
  std::vector<formats::save::report::Item> items;
  combat::gangster_die::report_result_items(w, head, code, p, items);
}

// The attack test of bomb, smash up and torch orders; `otherwise` is the
// code of an unfinished order.
std::uint32_t attack_code(const World& w, const RouteHead& head, std::uint32_t otherwise) {
  const std::int32_t x = world::destination(head).x, y = world::destination(head).y;
  if (!w.on_map(x, y)) return 0;
  const auto info = tile_info(w, static_cast<std::size_t>(world::block_index(x, y, w.city_width())),
                              static_cast<std::size_t>(world::tile_in_block(x, y)));
  // Off the map or outside kinds 1 to 10 the answer is 0, not `otherwise`, so a bad destination
  // does not look like an unfinished order.
  if (!info || info->kind < 1 || info->kind > 10) return 0;
  // The damage needed depends on the order type: 25 wants exactly 3, 27 accepts anything but 0,
  // and the other types want exactly 2. Damage 3 therefore satisfies 25 and 27 but not the rest,
  // which then fall through to the phase test.
  const bool hit = head.order_type == 25 ? info->damage == 3 : head.order_type == 27 ? info->damage != 0 : info->damage == 2;
  if (hit) return 1;
  // Without the damage, reaching the final phase still counts as success. That phase is 4 with
  // REPEAT set and 3 without it.
  const std::uint16_t done_phase = os::has(head, fl::REPEAT) ? 4 : 3;
  return os::phase(head) == done_phase ? 1 : otherwise;
}

std::uint32_t recruit_code(World& w, const Person& p, const RouteHead& head, std::uint32_t f) {
  const auto l = world::person_links::route_target_link(w.obj(p.id));
  // With no target link, someone in the gang of the wanted hire kind is enough.
  if (!l) return candidate_found(w, p, head.hire_kind, false, 0) ? 1 : f;
  const auto to = l->to();
  const bool has = to && *to < w.objects.size();
  const ObjId target = has ? *to : 0;
  if (!candidate_found(w, p, head.hire_kind, has, target)) return f;
  // From here the candidate has been found, so the result is 1 on each path. The remaining test
  // only decides whether the recruit's wage demand goes up.
  if (!has || life(w, target) != 0) return 1;
  const auto* e = w.obj(target).data.entity();
  // The raise of 50 needs a live target of entity kind 26 to 31 that already has a living gang,
  // with the order in phase 2 and DONE set. The class check comes before the HoodBase part is
  // touched.
  if (e && e->kind >= 26 && e->kind <= 31 && os::phase(head) == 2 && os::has(head, fl::DONE) &&
      live(w, target, world::link_names::GANG) && hood_class(w.obj(target).cls))
    if (auto* hb = w.obj_mut(target).data.part<rec::HoodBase>())
      hb->wage_demanded = static_cast<std::uint16_t>(hb->wage_demanded + 50);
  return 1;
}

}  // namespace

std::optional<TileInfo> tile_info(const World& w, std::size_t block, std::size_t tile) {
  const auto* b = w.game.city.blocks.get(block);
  if (!b || tile >= b->tiles.size()) return std::nullopt;
  const auto& t = b->tiles[tile];
  const auto* bld = economy::buildings::building_of(t.body);
  // A tile of kind 3 or 9 whose a and b both lie in 0 to 4 is part of a larger building and points
  // at its anchor tile, a + 5 * b. With a = 2 and b = 1 the anchor is tile 7. Links are then read
  // from the anchor, and so is the building when the anchor has one; the kind stays that of the
  // tile asked for.
  std::size_t link_at = tile;
  if ((t.kind == 3 || t.kind == 9) && t.a >= 0 && t.a <= 4 && t.b >= 0 && t.b <= 4) {
    link_at = static_cast<std::size_t>(t.a + 5 * t.b);
    if (link_at != tile && link_at < b->tiles.size())
      if (const auto* ab = economy::buildings::building_of(b->tiles[link_at].body)) bld = ab;
  }
  TileInfo info;
  if (const auto* l = w.tile_links.find(block, link_at)) {
    // The names cross here: TileInfo::owner takes the link's controller, and TileInfo::controller
    // takes the link's owner. Code below depends on it, for example report_extort, which compares
    // info->controller with the gang and treats info->owner as the one to list.
    info.owner = l->controller.to();
    info.controller = l->owner.to();
  }
  // Flags are the low 11 bits of one word and damage the low 3 bits of another. A tile without a
  // building gives 0 for both, which reads as no flags and no damage.
  info.flags = bld ? static_cast<std::uint16_t>(bld->bits_38_b & 0x7FF) : 0;
  info.damage = bld ? static_cast<std::uint8_t>(bld->bits_38_a & 7) : 0;
  info.kind = t.kind;
  return info;
}

// Yields 0 for an object without entity data. Ids that come from links are checked against
// objects.size() before they get here.
std::uint8_t entity_class(const World& w, ObjId id) {
  const auto* e = w.obj(id).data.entity();
  return e ? e->kind : 0;
}

bool candidate_found(const World& w, const Person& p, std::uint8_t wanted, bool has_target, ObjId target) {
  const auto gang = live(w, p.id, world::link_names::GANG);
  if (!gang) return false;
  const auto any = w.obj(*gang).child_list(world::link_names::ANY);
  if (any.empty()) return false;
  // A named target must be in the gang's child list, and its kind is not compared with `wanted`.
  // The kind matters just for the search without a target.
  if (has_target) return std::find(any.begin(), any.end(), target) != any.end();
  return std::any_of(any.begin(), any.end(),
                     [&](ObjId id) { return id < w.objects.size() && entity_class(w, id) == wanted; });
}

void move_money(World& w, const Person& p, std::uint8_t column) {
  const Class c = w.obj(p.id).cls;
  if (c != Class::Gangster && c != Class::Lieutenant) return;
  auto* own = w.obj_mut(p.id).data.part<rec::Type1C>();
  // The takings are read and zeroed in one step, so a second call for the same person moves 0.
  // That lets several orders of one person each call this without counting money twice.
  const std::uint32_t amount = own ? std::exchange(own->takings, 0) : 0;
  // A lieutenant is credited himself, a gangster through his AT_C0 link. Takings of 120 become 0,
  // the lieutenant's illegal_takings grow by 120, and so does the gang's counter in the chosen
  // column.
  const auto lt = c == Class::Lieutenant ? std::optional<ObjId>(p.id) : live(w, p.id, world::link_names::AT_C0);
  if (lt)
    if (auto* r = w.obj_mut(*lt).data.get<Class::Lieutenant>()) r->illegal_takings += amount;
  if (const auto gang = live(w, p.id, world::link_names::GANG))
    if (const auto s = world::gang_slot_of(w, *gang); s && *s < w.gang_takings.size()) {
      auto& counter = w.gang_takings[*s][column];
      // The sum is made in unsigned arithmetic because signed overflow is undefined in C++. The
      // column is not checked here; callers in this file pass 0 for extortion and collection and 1
      // for a raid.
      counter = static_cast<std::int32_t>(static_cast<std::uint32_t>(counter) + amount);
    }
}

void gang_part_tile_target(World& w, const RouteHead& head, std::uint32_t code, const Person& p,
                           std::optional<ObjId> target) {
  const auto gang = live(w, p.id, world::link_names::GANG);
  if (!gang) return;
  const auto* gr = w.obj(*gang).data.get<Class::Gang>();
  if (!gr) return;
  const std::uint32_t g = gr->gang_index;
  // Codes 0, 3 and 4 are the failures that leave a mark. Others, such as 2 or 7, change nothing
  // below unless the code is 1 on a tile order.
  const bool failed = code == 0 || code == 3 || code == 4;
  const std::uint8_t t = head.order_type;
  // These types aim at a tile. Failure marks the attacked tile itself, while success resets the
  // gang's known value on the anchor tile to 0.
  if (t == 21 || t == 25 || t == 27 || t == 28) {
    const std::int32_t x = world::destination(head).x, y = world::destination(head).y;
    if (!w.on_map(x, y)) return;
    const auto block = static_cast<std::uint32_t>(world::block_index(x, y, w.city_width()));
    const auto cell = static_cast<std::uint32_t>(world::tile_in_block(x, y));
    const auto* b = w.game.city.blocks.get(block);
    if (!b || cell >= b->tiles.size() || b->tiles[cell].kind < 1 || b->tiles[cell].kind > 10) return;
    if (failed) {
      map::gang_bits::building_attack_mark(w, block, cell, g);
    } else if (code == 1) {
      const auto& tl = b->tiles[cell];
      const bool part = (tl.kind == 3 || tl.kind == 9) && tl.a >= 0 && tl.a <= 4 && tl.b >= 0 && tl.b <= 4;
      // Same anchor rule as in tile_info: a = 3 and b = 2 lead to tile 13. The known value is kept
      // for the whole building, so writing it to a part tile would miss it.
      const auto anchor = part ? static_cast<std::uint32_t>(tl.a + 5 * tl.b) : cell;
      business::set_known(w, block, anchor, static_cast<std::uint8_t>(g), 0);
    }
    return;
  }
  // Types 24 and 26 aim at a person, and only a failed attempt on a usable target id goes further.
  if ((t != 24 && t != 26) || !failed || !target || *target >= w.objects.size()) return;
  const auto* a = w.obj(*target).data.actor();
  const std::uint8_t k = entity_class(w, *target);
  // The mark is kept for targets still in life state 0, of kind 26 to 31 except 30, and of a hood
  // class. The gang index is written into the target's own marks and then passed on to
  // hood_attack_bump.
  if (!a || world::life_state(*a) != 0 || k < 26 || k > 31 || k == 30 || !hood_class(w.obj(*target).cls)) return;
  if (auto* hb = w.obj_mut(*target).data.part<rec::HoodBase>()) map::gang_bits::attack_mark(hb->attack_marks, g);
  map::gang_bits::hood_attack_bump(w, *target, g);
}

void gangster_report_orders(World& w, people::Stubs& stubs, const Person& p) {
  const std::uint32_t f = fallback(p);
  if (p.head) {
    // Worked on as a copy because buy_result writes the price into the head for the report. The
    // person's stored order stays as it was.
    RouteHead head = *p.head;
    // Left empty when the order calls for no report, or when report_collect, report_extort or
    // report has already filed one. Setting a code in those cases would file the order twice.
    std::optional<std::uint32_t> code;
    if (world::life_state(p) != 0) {
      code = 4;
    } else {
      const bool has_target = world::person_links::route_target_of(w, p.id).has_value();
      const std::uint16_t ph = os::phase(head);
      const world::OrderKindRow* row = world::order_kind_row(head.order_type);
      // An order type with no table row is handled like Fallback, so it still gets a report with
      // code f.
      switch (row ? row->report : world::Report::Fallback) {
        case world::Report::Reached:
          if (!os::has(head, fl::PLAN_END)) code = 1;
          break;
        case world::Report::Done: code = os::has(head, fl::DONE) ? 1 : f; break;
        case world::Report::One: code = 1; break;
        case world::Report::Nothing: break;
        case world::Report::Attack: code = attack_code(w, head, f); break;
        case world::Report::Fallback: code = f; break;
        case world::Report::Own:
          switch (row->kind) {
            case K::OwnBusiness:
              if (ph == 2) {
                take_over(w, p, world::destination(head).x, world::destination(head).y);
                code = 1;
              } else {
                code = f;
              }
              break;
            // buy_result spends money and changes the map, so phase and cash are tested before it
            // in the same && chain. Failing either gives f and leaves the world untouched.
            case K::BuyPremises: code = ph == 4 && cash_ok(w, p, head) ? buy_result(w, p, head) : f; break;
            case K::CollectProtection: report_collect(w, stubs, head, p); break;
            // construct runs inside build_result, which is why it stands last in the chain. A
            // result of 0 is turned into f here, whereas judge_plan reports the 0 itself.
            case K::SetUpBusiness: code = ph == 2 && cash_ok(w, p, head) && build_result(w, stubs, p.id, false, head) != 0 ? 1 : f; break;
            case K::Recruit: code = recruit_code(w, p, head, f); break;
            case K::Extort: report_extort(w, stubs, head, p); break;
            case K::Intimidate:
              // With a named target the phase decides. Without one, the whole marked area is
              // scanned; an empty scan counts as 1, otherwise the scan's own code is used.
              if (has_target) {
                code = ph == 4 ? 1 : f;
              } else {
                Scan scan = scan_0x13(w, head, stubs);
                report(w, stubs, head, scan.targets.empty() ? 1 : scan.code, p, scan);
              }
              break;
            default: code = f; break;
          }
          break;
      }
    }
    if (code) file(w, head, *code, p);
  }
  // Orders still waiting in the queue are reported after the current one, all with the fallback
  // code, and return orders are skipped.
  if (!hood_class(w.obj(p.id).cls)) return;
  const auto* hb = w.obj(p.id).data.part<rec::HoodBase>();
  if (!hb) return;
  // The heads are copied out first because file() gets a mutable World, and the loop must not
  // depend on the route list staying put.
  std::vector<RouteHead> queued;
  for (const auto& r : hb->routes) queued.push_back(r.head);
  for (const auto& h : queued)
    if (h.order_type != os::type::RETURN) file(w, h, f, p);
}

void gangster_report_orders(World& w, const Person& p) {
  // Notes gathered in this local Stubs are dropped on return. Callers that need them use the
  // overload taking one.
  people::Stubs stubs;
  gangster_report_orders(w, stubs, p);
}

namespace {

// The report code of plan j of the lieutenant; none for no report.
std::optional<std::uint32_t> judge_plan(World& w, people::Stubs& stubs, const Person& lt, rec::Plan& plan,
                                        std::optional<ObjId> target) {
  // Refers to the caller's copy of the plan, so a price written by buy_result is still there when
  // the caller files the head.
  RouteHead& head = plan.head;
  const std::uint16_t flags = os::flags(head);
  const std::uint16_t ph = os::phase(head);
  const bool dead = world::life_state(lt) != 0, has = target.has_value();
  const ObjId t = target.value_or(0);
  // Tested before everything else: with this flag the plan reports 8 whether or not it was
  // started.
  if ((flags & fl::BIT_40) != 0) return 8;
  // A plan that never started uses the same codes as fallback(), here chosen from the lieutenant's
  // flags: 4 for flag 1, 7 for flag 2, else 2. Flag 1 wins when both are set. Order type 0 is an
  // empty plan and gives no report.
  if (plan.started == 0) {
    if (head.order_type == 0) return std::nullopt;
    return w.lt_flag(lt.id, 1) ? 4 : w.lt_flag(lt.id, 2) ? 7 : 2;
  }
  // The upper limit also protects the table lookup on the next step, which indexes ORDER_KIND_ROWS
  // directly with the type.
  if (plan.settled == 0 || head.order_type > 31) return std::nullopt;
  const world::OrderKindRow& row = world::ORDER_KIND_ROWS[head.order_type];
  switch (row.judge) {
    case world::Judge::None: return std::nullopt;
    case world::Judge::One: return 1;
    // Phases are compared for equality, so a plan past the judged phase gives 0 just like one
    // short of it.
    case world::Judge::AtPhase: return ph == row.judge_phase ? 1 : 0;
    case world::Judge::Attack: return attack_code(w, head, 0);
    case world::Judge::Own: break;
  }
  switch (row.kind) {
    case K::GoTo:
      if (os::has(head, fl::DONE) && !os::has(head, fl::PLAN_END)) return 1;
      return std::nullopt;
    case K::OwnBusiness:
      if (ph != 2) return 0;
      take_over(w, lt, world::destination(head).x, world::destination(head).y);
      return 1;
    case K::BuyPremises: return ph == 4 && cash_ok(w, lt, head) ? buy_result(w, lt, head) : 0;
    case K::CollectProtection:
      if (dead) return 0;
      report_collect(w, stubs, head, lt);
      return std::nullopt;
    case K::Donate: {
      if (ph != 3) return 0;
      // The bribe is paid only if the gang holds a slot, but the attitudes at the destination are
      // updated in either case once phase 3 is reached.
      if (const auto gang = world::person_links::gang_of(w, lt.id))
        if (const auto s = world::gang_slot_of(w, *gang)) plan_finish::bribe_pay(w, *s, static_cast<std::int32_t>(head.value.v));
      plan_finish::bribe_attitudes(w, os::gang_slot(lt), world::destination(head).x, world::destination(head).y);
      return 1;
    }
    case K::SetUpBusiness: return ph == 2 && cash_ok(w, lt, head) ? build_result(w, stubs, lt.id, dead, head) : 0;
    case K::Recruit:
      // Unlike recruit_code, the wage demand is left to raise_wage_demand, and a failed search
      // gives 0 instead of the fallback.
      if (!candidate_found(w, lt, head.hire_kind, has, t)) return 0;
      plan_finish::raise_wage_demand(w, flags, has, t);
      return 1;
    case K::Extort: report_extort(w, stubs, head, lt); return std::nullopt;
    case K::Intimidate:
      if (has) return ph == 4 ? 1 : 0;
      {
        Scan scan = scan_0x13(w, head, stubs);
        report(w, stubs, head, scan.targets.empty() ? 1 : scan.code, lt, scan);
      }
      return std::nullopt;
    case K::Kidnap:
      // Runs in whatever phase the plan ended; the phase decides just the code.
      plan_finish::order14_finish(w, lt, flags, has, t);
      return ph == 7 ? 1 : 0;
    case K::Raid:
      if (dead || ph != 4) return 0;
      // Done after the life and phase tests, so a failed raid leaves the takings with the
      // lieutenant.
      move_money(w, lt, 1);
      return 1;
    case K::Assault:
      plan_finish::hit_finish(w, lt, head, has, t);
      return ph == 5 ? 1 : 0;
    case K::Kill:
      plan_finish::hit_finish(w, lt, head, has, t);
      // The target is examined after hit_finish, so its effect on the target counts. No target, a
      // dead one, or one with a nonzero life state gives 1; a target still in life state 0 gives
      // 0.
      if (!has || w.is_dead(t)) return 1;
      return life(w, t) != 0 ? 1 : 0;
    default: return 1;
  }
}

}  // namespace

void lieutenant_report_orders(World& w, people::Stubs& stubs, ObjId lt) {
  const auto ids = w.obj(lt).child_list(world::link_names::TYPE1C);
  // Copied because reporting a gangster can change the World that the child list is read from.
  const std::vector<ObjId> gangsters(ids.begin(), ids.end());
  for (ObjId id : gangsters) {
    if (id >= w.objects.size() || w.is_dead(id)) continue;
    if (const auto p = Person::load(w, id)) gangster_report_orders(w, stubs, *p);
  }
  if (const auto p = Person::load(w, lt)) gangster_report_orders(w, stubs, *p);
  if (w.obj(lt).cls != Class::Lieutenant) return;
  const std::size_t n = w.obj(lt).data.get<Class::Lieutenant>()->plans_b.size();
  for (std::size_t j = 0; j < n; ++j) {
    // Settling one plan can change the lieutenant, so he is loaded again for each plan and his
    // class and plan count are checked again. The count n from the start is just the upper limit.
    const auto p = Person::load(w, lt);
    if (!p || w.obj(lt).cls != Class::Lieutenant) return;
    const auto& plans = w.obj(lt).data.get<Class::Lieutenant>()->plans_b;
    if (j >= plans.size()) return;
    // A copy again, so changes made while judging reach the report but not the stored plan.
    rec::Plan plan = plans[j];
    std::optional<ObjId> target;
    for (const auto& l : w.obj(lt).links)
      if (l.field == world::link_names::PLANS_B_HEAD && l.at[0] == j) {
        if (const auto to = l.target.to(); to && *to < w.objects.size()) target = to;
        break;
      }
    if (const auto code = judge_plan(w, stubs, *p, plan, target)) file(w, plan.head, *code, *p);
  }
}

namespace {

constexpr std::string_view NO_SAVED_BYTE = "order report: +0x28 bit 0x80 of a person without the saved bit byte";

// Low five bits of the hood flags. 0 means either slot 0 or no hood at all, so judge_other checks
// the entity kind before comparing two slots.
std::uint8_t hood_slot(const World& w, ObjId id) {
  if (!hood_class(w.obj(id).cls)) return 0;
  const auto* hb = w.obj(id).data.part<rec::HoodBase>();
  return hb ? static_cast<std::uint8_t>(hb->flags & 0x1F) : 0;
}

void set_saved(World& w, people::Stubs& stubs, ObjId id, std::uint8_t value) {
  auto* a = w.obj_mut(id).data.actor();
  // Byte 10 exists only if the actor carries the full saved bit block. Without it the write is
  // skipped and noted, as indexing a shorter buffer would run past its end.
  if (!a || a->bits_24.v.size() != rec::ActorBits::SAVE_LEN) {
    stubs.hit(NO_SAVED_BYTE);
    return;
  }
  a->bits_24.v[10] = value;
}

void add(Scan& scan, ObjId id) {
  // A business covering several tiles is met once per tile but must appear once in the report. The
  // order of first sight is kept.
  if (std::find(scan.targets.begin(), scan.targets.end(), id) == scan.targets.end()) scan.targets.push_back(id);
}

// Adds the owner with the given code and saved byte 0 (`refused`), or with
// saved byte 1.
void list(World& w, people::Stubs& stubs, Scan& scan, ObjId owner, std::optional<std::uint32_t> refused) {
  add(scan, owner);
  // The code belongs to the whole scan: the last refusal sets it, and an accepted owner does not
  // clear it. Accepting A, refusing B with 5 and accepting C leaves the scan at 5 with all three
  // listed.
  if (refused) scan.code = *refused;
  set_saved(w, stubs, owner, refused ? 0 : 1);
}

bool owner_of_business(const World& w, ObjId id) { return w.obj(id).data.entity() && entity_class(w, id) == 15; }

std::optional<TileInfo> info_at(const World& w, std::int64_t x, std::int64_t y) {
  return tile_info(w, static_cast<std::size_t>(world::block_index(x, y, w.city_width())),
                   static_cast<std::size_t>(world::tile_in_block(x, y)));
}

// Calls `visit` for every set cell of the tile-grained area, x outer.
template <class Visit>
void each_tile(const World& w, const RouteHead& head, Visit visit) {
  // The grid here has one bit per tile, five to a block side, and may be larger or smaller than
  // the city, so both limits apply. A city 12 blocks wide with a grid 40 wide is scanned over
  // columns 0 to 39, not 59.
  const auto& g = head.grid_28;
  const std::int64_t xs = std::min<std::int64_t>(5 * w.city_width(), g.w);
  const std::int64_t ys = std::min<std::int64_t>(5 * w.city_height(), g.h);
  for (std::int64_t x = 0; x < xs; ++x)
    for (std::int64_t y = 0; y < ys; ++y)
      if (world::gbit(g, x, y)) visit(x, y);
}

std::uint32_t item_game_id(const World& w, ObjId id) {
  const auto* a = w.obj(id).data.actor();
  // 0 for an object without an actor matches the all-zero item that item_of makes for it, so
  // report() can still pair the two.
  return a ? a->game_id : 0;
}

formats::save::report::Item item_of(const World& w, ObjId id) {
  formats::save::report::Item item{};
  const auto* a = w.obj(id).data.actor();
  if (!a) return item;
  const std::uint32_t gid = a->game_id;
  const std::uint16_t x = a->spot_x, y = a->spot_y;
  // Bytes 0 to 3 hold the game id, lowest byte first. The position follows split: low bytes of x
  // and y, then their high bytes. x = 300 and y = 5 give 44, 5, 1, 0 in bytes 4 to 7.
  for (std::size_t k = 0; k < 4; ++k) item[k] = static_cast<std::uint8_t>(gid >> (8 * k));
  item[4] = static_cast<std::uint8_t>(x);
  item[5] = static_cast<std::uint8_t>(y);
  item[6] = static_cast<std::uint8_t>(x >> 8);
  item[7] = static_cast<std::uint8_t>(y >> 8);
  return item;
}

}  // namespace

std::vector<formats::save::report::Item> Scan::items(const World& w) const {
  std::vector<formats::save::report::Item> out;
  for (ObjId id : targets) out.push_back(item_of(w, id));
  return out;
}

void judge_other(World& w, people::Stubs& stubs, ObjId person, ObjId other, Scan& scan) {
  const std::uint8_t k = entity_class(w, other);
  // Hoods with the same slot as the person are left out. Anyone else found in place of a business
  // owner is listed with code 5, which becomes the code of the scan.
  if (k >= 26 && k <= 31 && hood_slot(w, person) == hood_slot(w, other)) return;
  list(w, stubs, scan, other, 5);
}

void report(World& w, people::Stubs&, const RouteHead& head, std::uint32_t code, const Person& p, Scan& scan) {
  // The list is handed over by reference and may come back changed. Owners whose game id is no
  // longer in it are erased from the scan, so later steps, such as the known values in
  // report_extort, act on what was actually reported.
  auto items = scan.items(w);
  combat::gangster_die::report_result_items(w, head, code, p, items);
  std::erase_if(scan.targets, [&](ObjId id) {
    const std::uint32_t gid = item_game_id(w, id);
    return std::none_of(items.begin(), items.end(), [&](const auto& i) {
      std::uint32_t v = 0;
      // Puts the id together again from the four bytes written by item_of, lowest first.
      for (std::size_t k = 0; k < 4; ++k) v |= static_cast<std::uint32_t>(i[k]) << (8 * k);
      return v == gid;
    });
  });
}

void report_extort(World& w, people::Stubs& stubs, const RouteHead& head, const Person& p) {
  // Takings move before anything is scanned, so they reach the lieutenant and gang even if the
  // area turns out empty.
  move_money(w, p, 0);
  const auto gang = live(w, p.id, world::link_names::GANG);
  Scan scan;
  each_tile(w, head, [&](std::int64_t x, std::int64_t y) {
    const auto info = info_at(w, x, y);
    if (!info || !info->owner || *info->owner >= w.objects.size() || (info->kind != 3 && info->kind != 9)) return;
    const ObjId owner = *info->owner;
    if (!owner_of_business(w, owner)) return judge_other(w, stubs, p.id, owner, scan);
    // A business already linked to the person's own gang is passed over and has no influence on
    // the code.
    if (info->controller && gang && *info->controller == *gang) return;
    list(w, stubs, scan, owner, (info->flags & 0x006) != 0 ? std::optional<std::uint32_t>(5) : std::nullopt);
  });
  report(w, stubs, head, scan.targets.empty() ? 1 : scan.code, p, scan);
  // Must follow report(), which trims the targets. Just planned orders of a person with a living
  // gang raise the known values.
  if (!os::has(head, fl::PLANNED) || !gang) return;
  const auto* gr = w.obj(*gang).data.get<Class::Gang>();
  if (!gr) return;
  const auto g = static_cast<std::uint8_t>(gr->gang_index);
  for (ObjId t : scan.targets) {
    // A target of kind 28 is skipped unless it belongs to this gang.
    if (entity_class(w, t) == 28 && hood_slot(w, t) != g) continue;
    const auto* a = w.obj(t).data.actor();
    if (!a) continue;
    // Read as unsigned 16-bit values, so a negative coordinate turns into a large one and is
    // caught by the upper limits alone.
    const std::int64_t x = static_cast<std::uint16_t>(a->spot_x), y = static_cast<std::uint16_t>(a->spot_y);
    if (x >= 5 * w.city_width() || y >= 5 * w.city_height()) continue;
    const auto block = static_cast<std::uint32_t>(world::block_index(x, y, w.city_width()));
    const auto cell = static_cast<std::uint32_t>(world::tile_in_block(x, y));
    const std::uint8_t k = business::known(w, block, cell, g);
    // Each remaining target raises its tile by one step up to 4: 2 becomes 3, and 4 stays.
    if (k < 4) business::set_known(w, block, cell, g, static_cast<std::uint8_t>(k + 1));
  }
}

void report_collect(World& w, people::Stubs& stubs, const RouteHead& head, const Person& p) {
  // The middle 3 by 3 tiles of a 5 by 5 block, numbered x + 5 * y and listed column by column: 6
  // is (1, 1), 11 is (1, 2), 7 is (2, 1). The outer ring of the block is not visited.
  static constexpr std::uint32_t INNER[9] = {6, 11, 16, 7, 12, 17, 8, 13, 18};
  move_money(w, p, 0);
  Scan scan;
  const auto& g = head.grid_28;
  const std::int64_t bw = w.city_width();
  // Here a grid bit stands for a whole block, unlike the tile-grained grid of each_tile, so the
  // limits are in blocks and the block index is bx + bw * by.
  for (std::int64_t bx = 0; bx < std::min<std::int64_t>(bw, g.w); ++bx)
    for (std::int64_t by = 0; by < std::min<std::int64_t>(w.city_height(), g.h); ++by) {
      if (!world::gbit(g, bx, by)) continue;
      for (std::uint32_t tile : INNER) {
        const auto info = tile_info(w, static_cast<std::size_t>(bx + bw * by), tile);
        if (!info || !info->owner || *info->owner >= w.objects.size() || (info->kind != 3 && info->kind != 9))
          continue;
        const ObjId owner = *info->owner;
        if (w.obj(owner).cls == Class::CrimeEvent || !owner_of_business(w, owner)) {
          judge_other(w, stubs, p.id, owner, scan);
          continue;
        }
        // The refusal bits are tested first. Flags 0x009 list the owner with code 5 because of
        // 0x008, flags 0x001 alone leave him out, and flags 0x000 list him as accepted.
        if ((info->flags & 0x00A) != 0) list(w, stubs, scan, owner, 5);
        else if ((info->flags & 0x001) == 0) list(w, stubs, scan, owner, std::nullopt);
      }
    }
  report(w, stubs, head, scan.targets.empty() ? 1 : scan.code, p, scan);
}

Scan scan_0x13(World& w, const RouteHead& head, people::Stubs& stubs) {
  Scan scan;
  each_tile(w, head, [&](std::int64_t x, std::int64_t y) {
    const auto info = info_at(w, x, y);
    if (!info || !info->owner || *info->owner >= w.objects.size() || info->kind < 1 || info->kind > 10) return;
    const ObjId owner = *info->owner;
    if (!owner_of_business(w, owner)) return;
    // Refusal gives 11 here, against 5 in the extortion and collection scans. With no refusal bit,
    // an owner whose flag 0x010 is set is left out entirely.
    if ((info->flags & 0x006) != 0) list(w, stubs, scan, owner, 11);
    else if ((info->flags & 0x010) == 0) list(w, stubs, scan, owner, std::nullopt);
  });
  return scan;
}

namespace {

namespace body = formats::save::city::body;

bool small_map(const World& w) {
  return w.game.city.width <= formats::save::city::STANDARD_WIDTH &&
         w.game.city.height <= formats::save::city::STANDARD_HEIGHT;
}

std::uint32_t block_of(const World& w, std::int64_t x, std::int64_t y) {
  return static_cast<std::uint32_t>(world::block_index(x, y, w.city_width()));
}
std::uint32_t cell_of(std::int64_t x, std::int64_t y) { return static_cast<std::uint32_t>(world::tile_in_block(x, y)); }

// Asking for the tile already stamps its block, even if the result is not used; build_outcome
// relies on this for kind 7. Use it only where the tile is meant to change.
formats::save::city::Tile* tile_mut(World& w, std::uint32_t block, std::uint32_t cell) {
  auto* b = w.game.city.blocks.get_mut(block);  // stamps the block
  return b && cell < b->tiles.size() ? &b->tiles[cell] : nullptr;
}

std::uint32_t kind7_word(const formats::save::city::TileBody& b) {
  const auto* k7 = std::get_if<body::Kind7>(&b);
  // 0 stands for a Kind7 body with a zero word as well as for other bodies, so callers that need a
  // Kind7 must test the body too.
  return k7 ? k7->v_44[0] : 0;
}

// The buyer takes charge of the bought business.
void hand_over(World& w, ObjId buyer, std::uint32_t block, std::uint32_t cell, std::uint16_t bx, std::uint16_t by) {
  // The buyer becomes controller and gets his run bit, and his spot moves to the building's own
  // base position, which can differ from the ordered tile.
  map::tile_controller::set_controller_on(w, nullptr, block, cell, true, buyer);
  set_runs(w, buyer, 1);
  if (auto* a = w.obj_mut(buyer).data.actor()) {
    a->spot_x = bx;
    a->spot_y = by;
  }
}

// Business numbers of Kind3 bodies that report_business lets into the report; other Kind3
// businesses change hands without an entry.
constexpr std::uint8_t REPORTED_TYPES[] = {31, 67, 68, 79, 102, 103, 110, 139, 142};

}  // namespace

void pay(World& w, bool has_gang, ObjId gang, std::int32_t amount) {
  // Without a gang slot nothing is charged. The balance is not tested here: both order paths call
  // cash_ok before they get to buy_result.
  if (!has_gang || !world::gang_slot_of(w, gang)) return;
  auto* g = w.obj_mut(gang).data.get<Class::Gang>();
  if (!g) return;
  // Cash is an unsigned field used as a signed balance, hence the casts. Paying 200 from 500
  // leaves 300, books -200 and adds 200 to f_508.
  g->cash = static_cast<std::uint32_t>(core::arith::wrap_add(static_cast<std::int32_t>(g->cash), -amount));
  core::money_trace::book(g->gang_index, "purchases and building", -std::int64_t{amount});
  g->f_508 = static_cast<std::uint32_t>(core::arith::wrap_add(static_cast<std::int32_t>(g->f_508), amount));
}

void list_add(std::vector<world::GangSlot>& slots, bool has_gang, ObjId gang, std::uint8_t kind, ListPos pos) {
  // Controlled lists are kept here for kinds 2, 3, 6 and 7 alone; other kinds are ignored quietly.
  // A position already in the list is not added again.
  if (!has_gang || (kind != 2 && kind != 3 && kind != 6 && kind != 7)) return;
  for (auto& s : slots)
    if (s.gang == gang) {
      auto* list = map::tile_controller::controlled_list(s.tiles, kind);
      if (list && std::find(list->begin(), list->end(), pos) == list->end()) list->push_back(pos);
      return;
    }
}

ListPos packed(const World& w, std::int32_t x, std::int32_t y) {
  const auto cut = [&](std::int32_t v) {
    // Positions are cut to one byte on a map within the standard size and to two bytes on a larger
    // one. list_add compares for equality, so entries must be cut the same way to be recognised as
    // duplicates.
    return static_cast<std::uint16_t>(small_map(w) ? v & 0xFF : v & 0xFFFF);
  };
  return ListPos{cut(x), cut(y)};
}

void church_priest(World& w, std::uint16_t x, std::uint16_t y, std::uint8_t g) {
  for (ObjId id : w.lists.rows[3]) {
    if (id >= w.objects.size() || w.is_dead(id)) continue;
    const auto* t = w.obj(id).data.get<Class::DockGroup>();
    if (!t || static_cast<std::uint16_t>(t->pos.x) != x || static_cast<std::uint16_t>(t->pos.y) != y) continue;
    // Both the number of gang slots and the limit of 8 apply before g is used as an index. g is
    // the same for each object in the row, so there is no point in searching on.
    if (g >= std::min<std::size_t>(people::gang_slot_width(w), 8)) return;
    if (auto* a = w.obj_mut(id).data.actor()) {
      // Hostility is halved, 90 to 45, and fear drops by 64 but not below 0: 100 becomes 36 and 40
      // becomes 0. Just the first living match at the position is changed.
      a->hostility[g] = static_cast<std::uint8_t>(a->hostility[g] / 2);
      a->fear[g] = a->fear[g] < 64 ? 0 : static_cast<std::uint8_t>(a->fear[g] - 64);
    }
    return;
  }
}

void report_business(World& w, std::uint16_t x, std::uint16_t y, std::uint8_t g, bool bought) {
  if (x >= 5 * w.city_width() || y >= 5 * w.city_height()) return;
  const auto* b = w.game.city.blocks.get(block_of(w, x, y));
  std::uint32_t cell = cell_of(x, y);
  if (!b || cell >= b->tiles.size()) return;
  const auto& t = b->tiles[cell];
  if ((t.kind == 3 || t.kind == 9) && t.a >= 0 && t.a <= 4 && t.b >= 0 && t.b <= 4)
    cell = static_cast<std::uint32_t>(t.a + 5 * t.b);
  if (cell >= b->tiles.size()) return;
  const auto& body = b->tiles[cell].body;
  const auto* k3 = std::get_if<body::Kind3>(&body);
  // Two cases qualify: a Kind7 body whose word is 0, or a Kind3 body with a business in
  // REPORTED_TYPES.
  const bool listed = (std::holds_alternative<body::Kind7>(body) && kind7_word(body) == 0) ||
                      (k3 && std::find(std::begin(REPORTED_TYPES), std::end(REPORTED_TYPES), k3->k3.business) !=
                                 std::end(REPORTED_TYPES));
  if (!listed) return;
  formats::save::report::Entry e;
  // A purchase is entry kind 13 and carries the gang slot; a new building is kind 14 with the
  // place alone, so g is ignored for it.
  if (bought) {
    e.kind = 13;
    e.data = formats::save::report::PlaceByte{x, y, g};
  } else {
    e.kind = 14;
    e.data = formats::save::report::Place{x, y};
  }
  w.game.report.entries.push_back(std::move(e));
}

std::uint32_t buy_result(World& w, const Person& p, RouteHead& head) {
  if (world::life_state(p) != 0) return 1;
  // The destination may be a part tile, so it is first moved to the building's anchor, and the
  // purchase works on that tile.
  const auto [x, y] = ai::gang_intel::tile_anchor_world(w, world::destination(head).x, world::destination(head).y);
  if (!w.on_map(x, y)) return 1;
  const std::uint32_t block = block_of(w, x, y), cell = cell_of(x, y);
  const auto info = tile_info(w, block, cell);
  if (!info || info->kind < 1 || info->kind > 11) return 1;
  const world::object::Ref owner = info->owner ? world::object::Ref(world::object::To{*info->owner}) : world::object::Ref();
  // 0 is returned in this one case, a place whose controller_gang is not 15. The other early exits
  // return 1 without buying, so 1 does not prove that a purchase took place.
  if (ai::places_near::controller_gang(w, owner) != 15) return 0;

  // Everything needed from the tile is read now, because t refers into the city data, and removal
  // or a change of controller below may alter it.
  const auto& t = w.game.city.blocks.get(block)->tiles[cell];
  const std::uint16_t bx = t.base.own_x, by = t.base.own_y;
  const auto* bld = economy::buildings::building_of(t.body);
  const bool pending = bld && (bld->bits_28 & 0x10) != 0;
  const bool unsold = kind7_word(t.body) != 0;
  const auto* k3 = std::get_if<body::Kind3>(&t.body);
  const auto* k9 = std::get_if<body::Kind9>(&t.body);
  const bool church = (k3 && k3->k3.business == 139) || (k9 && k9->k3.business == 139);
  const auto gang = live(w, p.id, world::link_names::GANG);
  const ObjId gid = gang.value_or(0);
  const std::uint8_t slot = os::gang_slot(p);
  const auto price = static_cast<std::int32_t>(head.value.v);

  // A building with bit 0x10 set is cleared away rather than taken over. The tile is fetched again
  // after the removal, and a resulting Kind1 body gets the bit back. The gang itself becomes
  // controller instead of the person, and no list entry or run bit is set.
  if (pending) {
    economy::building_remove::remove_destroyed(w, block, cell);
    if (auto* now = tile_mut(w, block, cell); now && std::holds_alternative<body::Kind1>(now->body))
      std::get<body::Kind1>(now->body).building.bits_28 |= 0x10;
    pay(w, gang.has_value(), gid, price);
    if (gang) map::tile_controller::set_controller_on(w, nullptr, block, cell, true, *gang);
    return 1;
  }
  const auto at = map::tile_controller::list_pos(w, block, cell);
  // Paid, the price shown in the report, listed and handed over.
  const auto shown_purchase = [&](std::uint8_t list_kind) {
    pay(w, gang.has_value(), gid, price);
    // The low 16 bits of the price go into the caller's copy of the head, which is filed
    // afterwards. Kind 7 and cleared buildings do not set this.
    head.pos_4a.x = static_cast<std::int16_t>(price & 0xFFFF);
    list_add(w.gang_slots, gang.has_value(), gid, list_kind, at);
    hand_over(w, p.id, block, cell, bx, by);
  };
  switch (info->kind) {
    case 3: case 9:
      // The entry uses the ordered destination, while church_priest needs the base position, since
      // it compares with the exact place of the object it looks for.
      report_business(w, static_cast<std::uint16_t>(world::destination(head).x), static_cast<std::uint16_t>(world::destination(head).y), slot,
                      true);
      if (church) church_priest(w, bx, by, slot);
      shown_purchase(3);
      break;
    case 6: shown_purchase(6); break;
    case 7:
      // A Kind7 body with a nonzero word is not for sale: nothing is paid or handed over.
      if (unsold) break;
      pay(w, gang.has_value(), gid, price);
      hand_over(w, p.id, block, cell, bx, by);
      list_add(w.gang_slots, gang.has_value(), gid, 7, at);
      break;
    default: break;
  }
  return 1;
}

std::uint32_t build_result(World& w, people::Stubs& stubs, ObjId person, bool dead, RouteHead& head) {
  // A dead person builds nothing and the result is 1. The gangster path passes false, having dealt
  // with the life state before.
  if (dead) return 1;
  return build_outcome(w, stubs, person, head,
                       economy::building_construct::construct(w, world::destination(head).x, world::destination(head).y, head.setup_kind, head.f_49));
}

std::uint32_t build_outcome(World& w, people::Stubs& stubs, ObjId person, const RouteHead& head,
                            const economy::building_construct::ConstructResult& r) {
  const std::int32_t x = world::destination(head).x, y = world::destination(head).y;
  const ListPos order_at = packed(w, x, y);
  report_business(w, order_at.x, order_at.y, 0, false);
  using economy::building_construct::Answer;
  if (r.answer == Answer::Refused) return 0;
  // Diverged ends like a refusal, with 0, but leaves a note in stubs so that the two can be told
  // apart.
  if (r.answer == Answer::Diverged) {
    stubs.hit(NOTE_BUILD_DIVERGED);
    return 0;
  }
  const auto* b = w.game.city.blocks.get(r.block);
  if (!b || r.cell >= b->tiles.size()) return 1;
  const auto& built = b->tiles[r.cell];
  // Copied by value because the calls below can change the tile that `built` refers to.
  const std::uint8_t kind = built.kind;
  const std::int32_t a = built.a, bb = built.b;
  const auto gang = live(w, person, world::link_names::GANG);
  const bool has = gang.has_value();
  const ObjId gid = gang.value_or(0);
  // pay() is not called on this path. The price is stored as works_cost in the new body for kinds
  // 2, 3 and 6.
  const auto price = head.value.v;
  const auto give = [&](std::uint32_t cell) {
    map::tile_controller::set_controller_on(w, nullptr, r.block, cell, true, person);
  };
  legal_week::LegalWeekTally tally;
  switch (kind) {
    case 1: return 1;
    case 3:
      // a == -1 marks a building that stands on this tile alone. It goes through both the legal
      // and the business week, after works_cost is set, so the weekly code runs on a complete
      // tile.
      if (a == -1) {
        list_add(w.gang_slots, has, gid, 3, order_at);
        give(r.cell);
        set_runs(w, person, 1);
        if (auto* t = tile_mut(w, r.block, r.cell))
          if (auto* k3 = std::get_if<body::Kind3>(&t->body)) k3->k3.works_cost = price;
        legal_week::week_tile(w, r.block, r.cell, 0, tally);
        week::business_week_tile(w, r.block, r.cell);
      } else {
        const bool inside = a >= 0 && a <= 4 && bb >= 0 && bb <= 4;
        // For a part tile the controller and the business week belong to the anchor: a = 1 and b =
        // 2 give tile 11. Values outside 0 to 4 fall back to the built tile.
        const auto anchor = inside ? static_cast<std::uint32_t>(a + 5 * bb) : r.cell;
        list_add(w.gang_slots, has, gid, 3, order_at);
        give(anchor);
        set_runs(w, person, 1);
        if (auto* t = tile_mut(w, r.block, r.cell))
          if (auto* k3 = std::get_if<body::Kind3>(&t->body)) k3->k3.works_cost = price;
        week::business_week_tile(w, r.block, anchor);
      }
      return 1;
    case 6:
      give(r.cell);
      // Kind 6 is listed under the position list_pos gives for the built tile, not under the
      // ordered position as the other kinds are.
      if (has) list_add(w.gang_slots, has, gid, 6, map::tile_controller::list_pos(w, r.block, r.cell));
      set_runs(w, person, 1);
      if (auto* t = tile_mut(w, r.block, r.cell))
        if (auto* k6 = std::get_if<body::Kind6>(&t->body)) k6->works_cost = price;
      legal_week::week_tile(w, r.block, r.cell, 0, tally);
      return 1;
    case 7:
      give(r.cell);
      set_runs(w, person, 1);
      list_add(w.gang_slots, has, gid, 7, order_at);
      // Called for its side effect: nothing in the body is set for kind 7, but fetching the tile
      // stamps the block as changed.
      tile_mut(w, r.block, r.cell);
      legal_week::week_tile(w, r.block, r.cell, 0, tally);
      return 1;
    // Remaining kinds are listed as kind 2. The body check still guards the write, so another body
    // gets no rec_56 or works_cost.
    default: {
      list_add(w.gang_slots, has, gid, 2, order_at);
      give(r.cell);
      set_runs(w, person, 1);
      if (auto* t = tile_mut(w, r.block, r.cell))
        if (auto* k2 = std::get_if<body::Kind2>(&t->body)) {
          const auto& q = head.pos_4a;
          k2->k2.rec_56 = {static_cast<std::uint16_t>(q.x), static_cast<std::uint16_t>(q.y), q.sx, q.sy};
          k2->k2.works_cost = price;
        }
      week::illegal_week::Kind2WeekCounts counts;
      week::illegal_week::week_tile(w, r.block, r.cell, tally, counts);
      week::business_week_tile(w, r.block, r.cell);
      return 1;
    }
  }
}

void set_runs(World& w, ObjId id, std::uint8_t value) {
  const Class c = w.obj(id).cls;
  if (c != Class::Gangster && c != Class::Lieutenant) return;
  // Changes bit 0 and keeps the others: flags 0x06 with value 1 become 0x07. Persons who are
  // neither gangster nor lieutenant are left alone.
  if (auto* r = w.obj_mut(id).data.part<rec::Type1C>()) r->squad_flags = static_cast<std::uint8_t>((r->squad_flags & ~1u) | (value & 1));
}

void take_over(World& w, const Person& p, std::int16_t x, std::int16_t y) {
  // These early exits leave the person's run bit as it was, unlike the end of the function, which
  // clears it.
  if (world::life_state(p) != 0 || !w.on_map(x, y)) return;
  const auto block = static_cast<std::uint32_t>(world::block_index(x, y, w.city_width()));
  const auto cell = static_cast<std::uint32_t>(world::tile_in_block(x, y));
  const auto* b = w.game.city.blocks.get(block);
  if (!b || cell >= b->tiles.size() || b->tiles[cell].kind < 1 || b->tiles[cell].kind > 11) return;
  const auto info = tile_info(w, block, cell);
  // Without a usable owner the kind is 0, which fails the test below, so *info->owner is read
  // there only when it holds an id.
  const std::uint8_t k = info && info->owner && *info->owner < w.objects.size() ? entity_class(w, *info->owner) : 0;
  if (economy::tile_sale::controlled_by_gang(w, block, cell, static_cast<std::int8_t>(os::gang_slot(p))) &&
      (k == 28 || k == 30)) {
    // The old holder's bit is cleared before the new one is set. If the person already holds the
    // place himself, the reverse order would leave him with the bit off.
    if (k == 28) set_runs(w, *info->owner, 0);
    set_runs(w, p.id, 1);
    map::tile_controller::set_controller_on(w, nullptr, block, cell, true, p.id);
    // Fetched again after the controller change instead of reusing b, and the person's spot moves
    // to the building's base position.
    const auto& t = w.game.city.blocks.get(block)->tiles[cell];
    if (auto* a = w.obj_mut(p.id).data.actor()) {
      a->spot_x = t.base.own_x;
      a->spot_y = t.base.own_y;
    }
    return;
  }
  // The place is not held by the person's own gang, or its holder is of neither kind 28 nor 30, so
  // the person ends up running nothing.
  set_runs(w, p.id, 0);
}

}  // namespace sim::orders::order_report
