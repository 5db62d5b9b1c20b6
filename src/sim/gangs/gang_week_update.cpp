/*
 * Carries out one gang's weekly steps on the shared world, each entered by slot number: staff,
 * recruits on offer, vehicles, headquarters, intel, hostility and bribes. Results go straight into
 * the world's records, and small summaries or counts go back to the caller. The steps meet through
 * that state: the takings feed the intel codes, the hostility and fear bytes set the bribe order
 * and are changed by it, and the low five bits of a member's flags name his gang. Lists that a
 * step may change are copied before they are walked.
 */
#include "sim/gangs/gang_week_update.hpp"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <iostream>

#include "base/fatal.hpp"
#include "base/text.hpp"
#include "sim/core/arith.hpp"
#include "sim/core/draw_probe.hpp"
#include "sim/ai/event_has_gang.hpp"
#include "sim/ai/move_hq.hpp"
#include "sim/combat/death_report.hpp"
#include "sim/combat/gangster_die.hpp"
#include "sim/core/traces.hpp"
#include "sim/economy/buildings.hpp"
#include "sim/economy/net_worth.hpp"
#include "sim/gangs/actions.hpp"
#include "sim/gangs/resources.hpp"
#include "sim/gangs/roster.hpp"
#include "sim/gangs/succession.hpp"
#include "sim/map/gang_bits/wide.hpp"
#include "sim/map/tile_virtuals.hpp"
#include "sim/news/message_log.hpp"
#include "sim/vehicles/vehicle_leave/week_map.hpp"
#include "sim/vehicles/vehicle_week.hpp"
#include "sim/world/block_stamps.hpp"
#include "sim/world/person.hpp"
#include "sim/world/world.hpp"
#include "sim/world/person_links.hpp"
#include "sim/world/life_state.hpp"

namespace sim::gangs::gang_week_update {

namespace {

namespace rec = formats::save::objects::person;
namespace city = formats::save::city;
using world::object::Class;
using world::object::To;

// The slot must hold a gang, or the program stops here. Several functions call this and discard
// the result, to check the slot before they change anything.
rec::Gang& gang_rec(world::World& w, std::uint32_t slot) {
  auto* g = w.obj_mut(w.gang_slots.at(slot).gang).data.get<Class::Gang>();
  if (!g) base::fatal("gang slot holds a gang");
  return *g;
}
const rec::Gang& gang_rec(const world::World& w, std::uint32_t slot) {
  const auto* g = w.obj(w.gang_slots.at(slot).gang).data.get<Class::Gang>();
  if (!g) base::fatal("gang slot holds a gang");
  return *g;
}

bool live(const world::World& w, ObjId id) { return !w.is_dead(id); }

bool any_live(const world::World& w, ObjId holder, const char* list) {
  return std::ranges::any_of(w.obj(holder).child_list(list), [&](ObjId id) { return live(w, id); });
}
std::size_t live_count(const world::World& w, ObjId holder, const char* list) {
  return static_cast<std::size_t>(
      std::ranges::count_if(w.obj(holder).child_list(list), [&](ObjId id) { return live(w, id); }));
}

// Classes are compared by number, so this range depends on the order of the Class enumeration: a
// class moved into or out of 20 to 25 changes who counts as a member.
bool member(const world::World& w, ObjId id) {
  const auto c = static_cast<std::uint8_t>(w.obj(id).cls);
  return c >= 20 && c <= 25;
}
// Gives 0 for an object that is no member. Callers that take the low five bits then read gang 0,
// so zero does not tell "no member" from "gang 0 with no other flag".
std::uint32_t member_flags(const world::World& w, ObjId id) {
  const auto* h = w.obj(id).data.part<rec::HoodBase>();
  return member(w, id) && h ? h->flags : 0;
}

// The bytes stop at their ends instead of wrapping: 250 + 10 gives 255, and 20 - 32 gives 0.
std::uint8_t clamp_byte(std::int32_t v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }

// A signed 16-bit field of a record.
std::int32_t s16(std::uint16_t v) { return static_cast<std::int16_t>(v); }

// The tile at (x, y) when it lies on the map and in the stored blocks.
const city::Tile* tile_at(const world::World& w, std::int32_t x, std::int32_t y) {
  const auto c = map::tile_virtuals::saved_cell(w, x, y);
  return c ? c->tile : nullptr;
}

// Tile index of the tile's anchor within its block of n tiles.
std::size_t anchor_index(const city::Tile& t, std::size_t i, std::size_t n) {
  // Tiles of kind 3 and 9 carry the anchor's column a and row b within the 5 by 5 block, so a = 2,
  // b = 1 gives index 7. An anchor outside the block or past its n tiles is ignored and the tile
  // stands for itself, which keeps the result a valid index whenever i is one.
  if ((t.kind == 3 || t.kind == 9) && t.a >= 0 && t.b >= 0 && t.a <= 4 && t.b <= 4 &&
      static_cast<std::size_t>(t.a + 5 * t.b) < n)
    return static_cast<std::size_t>(t.a + 5 * t.b);
  return i;
}

// Compares the gang's current business sum v with its two stored takings. With m0 = 100 and m1 =
// 300, a sum of 200 lies below m1 and gives 54; with m0 = 500 and m1 = 300, a sum of 400 lies
// below m0 and gives 56. When m1 is not positive and m0 is negative, a negative sum gives 57. Sums
// that do not fall short give 55, and an unknown slot gives 56.
std::int32_t intel_code(const world::World& w, std::uint32_t t) {
  if (t >= w.gang_slots.size()) return 56;
  const std::int32_t m0 = w.gang_takings[t][0], m1 = w.gang_takings[t][1];
  const std::int32_t v = intel_business_sum(w, t);
  if (m1 > 0 && m1 > m0) return v < m1 ? 54 : 55;
  if (m1 <= 0 && m0 < 0) return v < 0 ? 57 : 55;
  return v < m0 ? 56 : 55;
}

// The gang's first live lawyer, if any.
std::optional<ObjId> live_lawyer(const world::World& w, std::uint32_t slot) {
  // Looks at the first entry alone: when that one is removed the gang counts as having no lawyer,
  // even if a live one follows in the list.
  const auto t1b = w.obj(w.gang_slots.at(slot).gang).child_list(world::link_names::LAWYER);
  if (t1b.empty() || !live(w, t1b.front())) return std::nullopt;
  return t1b.front();
}

// A negative step lowers the byte, so this serves for both directions.
void raise(std::uint8_t& b, std::int32_t by) { b = clamp_byte(b + by); }

bool starts_with_any(std::string_view s, std::initializer_list<std::string_view> prefixes) {
  return std::ranges::any_of(prefixes, [&](std::string_view p) { return s.starts_with(p); });
}

// Removes every "+0x28" link of the vehicle; how many went.
std::int32_t drop_arrival_links(world::World& w, ObjId v) {
  // Looks through the links read-only first, so that a vehicle without such a link is not fetched
  // for writing.
  if (std::ranges::none_of(w.obj(v).links, [](const auto& l) { return l.field == world::link_names::AT_28; })) return 0;
  return static_cast<std::int32_t>(
      std::erase_if(w.obj_mut(v).links, [](const world::object::Link& l) { return l.field == world::link_names::AT_28; }));
}

// Checks the range before the live test, since an id from a child list may lie past the end of the
// objects.
bool stored(const world::World& w, ObjId id) { return id < w.objects.size() && live(w, id); }

// Reports the staff member's routes of the kinds `kinds` (flag set), and of
// kind `special` when bits 10 to 14 of its head's `bits_0c` equal `bits`.
void report_routes(world::World& w, ObjId member, const std::vector<rec::Route>& routes,
                   std::initializer_list<std::uint8_t> kinds, std::uint8_t special, std::uint32_t bits,
                   StaffSummary& summary) {
  for (const auto& r : routes) {
    // The two bytes form a 16-bit word, low byte first. Bytes 0x00 and 0x0C give 0x0C00, and
    // shifting by 10 leaves 3, the value the accountant's special kind asks for.
    const std::uint32_t word = r.head.bits_0c[0] | std::uint32_t{r.head.bits_0c[1]} << 8;
    const bool report = std::ranges::find(kinds, r.head.order_type) != kinds.end() ||
                        (r.head.order_type == special && ((word >> 10) & 31) == bits);
    if (!report) continue;
    // The person is loaded anew for every reported route, since the report before it may have
    // changed the world. If he cannot be loaded, the remaining routes are skipped too.
    const auto person = world::Person::load(w, member);
    if (!person) return;
    std::vector<formats::save::report::Item> items;
    combat::gangster_die::report_result_items(w, r.head, 1, *person, items);
    ++summary.reports;
  }
}

// Empties the member's routes, his record's own, and drops his route links.
template <class Rec>
void clear_staff_routes(world::World& w, ObjId member, std::initializer_list<std::string_view> prefixes) {
  // Routes lie in two places, the shared hood part and the member's own record, and their links
  // lie in a third. All three are emptied together, so no link is left that refers to a route that
  // is gone.
  auto& o = w.obj_mut(member);
  if (auto* h = o.data.part<rec::HoodBase>()) h->routes.clear();
  if (auto* r = o.data.get_if<Rec>()) r->routes.clear();
  std::erase_if(o.links, [&](const world::object::Link& l) { return starts_with_any(l.field, prefixes); });
}

// The staff's records' own routes (a copy: reporting changes the world).
template <class Rec>
std::vector<rec::Route> own_routes(const world::World& w, ObjId member) {
  const auto* r = w.obj(member).data.get_if<Rec>();
  return r ? r->routes : std::vector<rec::Route>{};
}

// The lent working map's changes recorded into the world's tile marks
// after `step`.
template <class Step>
void on_working_map(world::World& w, const vehicles::vehicle_leave::WeekMap& map, Step&& step) {
  step(*map);
  (void)map.record_marks(w);
}

}  // namespace

economy::net_worth::NetWorthParts gang_worth(const world::World& w, std::uint32_t slot) {
  return economy::net_worth::gang_net_worth(w, slot, *w.tile_links.link_map());
}

// ---- the staff ----

StaffSummary staff_week(world::World& w, std::uint32_t slot) {
  (void)gang_rec(w, slot);
  StaffSummary summary;
  const ObjId g = w.gang_slots[slot].gang;
  if (const auto t1a = w.obj(g).child_list(world::link_names::ACCOUNTANT); !t1a.empty()) accountant_week(w, slot, t1a.front(), summary);
  if (const auto l = live_lawyer(w, slot)) lawyer_week(w, slot, *l, summary);
  return summary;
}

void accountant_week(world::World& w, std::uint32_t slot, ObjId a, StaffSummary& summary) {
  summary.has_accountant = 1;
  hoodbase_week(w, a, summary.member);
  // Without a link to a gang that still resolves, the tax, car and report steps are skipped, but
  // the routes are still cleared and the week time reset below.
  const auto gang = world::person_links::gang_link(w.obj(a));
  if (gang && gang->to()) {
    if (auto* acc = w.obj_mut(a).data.get<Class::Accountant>(); acc && w.obj(a).cls == Class::Accountant) {
      // The tax cut history is a ring of 16 entries of four bytes each. The index steps on, from
      // 15 back to 0, and the entry it reaches is emptied, which overwrites the oldest week.
      acc->tax_cut_index = static_cast<std::uint8_t>((acc->tax_cut_index + 1) % 16);
      acc->week_time = 0;
      std::fill_n(acc->tax_cut_history.begin() + 4 * acc->tax_cut_index, 4, std::uint8_t{0});
    }
    staff_car_week(w, slot, a, summary);
    // Fetched after the car step, which can change the world, so that the record and the flags are
    // the current ones.
    const auto* h = w.obj(a).data.part<rec::HoodBase>();
    auto& g = gang_rec(w, slot);
    if (h && (h->flags & 0x80) == 0 && g.hidden_tax.has_value()) {
      const auto before = static_cast<std::int32_t>(*g.hidden_tax);
      // Intelligence times legal income, divided by -31 and cut toward zero, so a positive income
      // shrinks the hidden tax. Intelligence 62 and income 1000 give -2000: a hidden tax of 5000
      // falls to 3000. One of 1500 stops at 0, and the change noted in the summary is then -1500,
      // what was really taken off.
      const std::int32_t q = core::arith::wrap_mul(h->intelligence, static_cast<std::int32_t>(g.legal_income)) / -31;
      const std::int32_t after = std::max(0, core::arith::wrap_add(before, q));
      *g.hidden_tax = static_cast<std::uint32_t>(after);
      summary.hidden_tax_change = after - before;
    }
    const auto f4 = w.obj(a).link(world::link_names::AT_F4);
    const auto t = f4 ? f4->to() : std::nullopt;
    // The link stays while its target is a gangster or lieutenant with life state 0. An object
    // without a life state counts as 1 here, so its link goes as well.
    const bool keep = t && *t < w.objects.size() &&
                      (w.obj(*t).cls == Class::Gangster || w.obj(*t).cls == Class::Lieutenant) &&
                      w.obj(*t).data.life_state().value_or(1) == 0;
    if (!keep) std::erase_if(w.obj_mut(a).links, [](const world::object::Link& l) { return l.field == world::link_names::AT_F4; });
    report_routes(w, a, own_routes<rec::Type1A>(w, a), {0, 13}, 36, 3, summary);
  }
  // Must follow the reports, which read these same routes.
  clear_staff_routes<rec::Type1A>(w, a, {world::link_names::ROUTES_88_PREFIX, world::link_names::ROUTES_FC_PREFIX});
  if (auto* acc = w.obj_mut(a).data.get<Class::Accountant>()) acc->week_time = 0;
}

void lawyer_week(world::World& w, std::uint32_t slot, ObjId l, StaffSummary& summary) {
  summary.has_lawyer = 1;
  hoodbase_week(w, l, summary.member);
  if (auto* rec = w.obj_mut(l).data.get<Class::Lawyer>(); rec && w.obj(l).cls == Class::Lawyer) {
    // The items and their links go together: a link left behind would refer to a place in an
    // emptied list.
    rec->items.clear();
    rec->week_time = 0;
    std::erase_if(w.obj_mut(l).links, [](const world::object::Link& x) { return x.field == world::link_names::ITEMS; });
  }
  staff_car_week(w, slot, l, summary);
  // The routes are copied out and reported before the next step clears them; the other way round
  // there would be nothing to report.
  report_routes(w, l, own_routes<rec::Type1B>(w, l), {0, 13, 38}, 41, 2, summary);
  clear_staff_routes<rec::Type1B>(w, l, {world::link_names::ROUTES_88_PREFIX, world::link_names::ROUTES_110_PREFIX});
}

// Empties the list, lets each candidate live his week, then fills the list with those who remain.
// A candidate already gone at the start counts as dropped but not as handled; one found gone after
// his week counts as both. Of three entries, one gone before and one gone after, the result is (2,
// 2). Removed objects count in neither.
std::pair<std::uint32_t, std::uint64_t> candidates_week(world::World& w, std::uint32_t slot,
                                                        takings::MemberWeekRecord& record) {
  (void)gang_rec(w, slot);
  const ObjId g = w.gang_slots[slot].gang;
  const auto any = w.obj(g).child_list(world::link_names::ANY);
  // Copied because the list itself is emptied next and stays empty while the candidates' weeks
  // run.
  const std::vector<ObjId> copy(any.begin(), any.end());
  const bool has_list = std::ranges::any_of(w.obj(g).children, [](const auto& l) { return l.field == world::link_names::ANY; });
  if (has_list)
    for (auto& l : w.obj_mut(g).children)
      if (l.field == world::link_names::ANY) {
        l.ids.clear();
        break;
      }
  // Taken once before the loop, so every candidate is looked up in the same order, whatever the
  // loop changes in the world's lists.
  const std::vector<ObjId> order = w.id_search_order();
  std::vector<ObjId> fresh;
  std::uint32_t dropped = 0;
  std::uint64_t handled = 0;
  const auto gone = [&](ObjId id) { return w.obj(id).data.life_state().value_or(0) != 0; };
  for (ObjId r : copy) {
    if (!live(w, r)) continue;
    if (gone(r)) {
      ++dropped;
      continue;
    }
    takings::member_week(w, r, record);
    ObjId c = r;
    const auto gid = w.obj(r).data.game_id();
    if (!order.empty() && gid) {
      // Looks up the candidate by game id: the first live object in the order with the same id
      // takes his place. That may be another object than r, which is why life state is asked again
      // below, this time of c.
      const auto t = std::ranges::find_if(order, [&](ObjId o) { return live(w, o) && w.obj(o).data.game_id() == gid; });
      if (t != order.end()) {
        (void)w.list_remove(5, *t);
        const auto* a = w.obj(*t).data.actor();
        if (a && a->base.kind == 29) (void)w.list_remove(4, *t);
        // Lists were changed just above, so the index is marked for rebuilding.
        w.index.dirty = true;
        c = *t;
      }
    }
    if (gone(c)) {
      core::draw_probe::note([&] { return base::cat("path candidate dropped g", slot, " ", base::hex(gid.value_or(0))); });
      // The ownership is ended only if it still names this gang's list; an owner set meanwhile by
      // something else is left in place.
      if (const auto& o = w.obj(r).owner; o && o->id == g && o->field == world::link_names::ANY) w.obj_mut(r).owner.reset();
      // Two entries that resolve to the same object are stored once, though both count as handled.
      ++dropped;
    } else if (std::ranges::find(fresh, c) == fresh.end()) {
      fresh.push_back(c);
    }
    ++handled;
  }
  if (has_list)
    for (auto& l : w.obj_mut(g).children)
      if (l.field == world::link_names::ANY) {
        l.ids = std::move(fresh);
        break;
      }
  return {dropped, handled};
}

// ---- the vehicles ----

VehicleCounts vehicles_week(world::World& w, std::uint32_t slot) {
  (void)gang_rec(w, slot);
  const auto list = w.obj(w.gang_slots[slot].gang).child_list(world::link_names::VEHICLES);
  // The list is copied, as the weekly step receives the whole world for change and could alter the
  // list under the loop.
  const std::vector<ObjId> cars(list.begin(), list.end());
  VehicleCounts counts;
  if (cars.empty()) return counts;
  on_working_map(w, vehicles::vehicle_leave::lend_week_map(w, false), [&](world::map::Map& m) {
    for (ObjId v : cars) {
      if (!stored(w, v)) continue;
      ++counts.seen;
      // The step runs before the arrival links are dropped, so it still sees them.
      vehicles::vehicle_week::vehicle_week(w, m, v);
      counts.links_removed += drop_arrival_links(w, v);
    }
  });
  return counts;
}

void staff_car_week(world::World& w, std::uint32_t slot, ObjId member, StaffSummary& summary) {
  const auto list = w.obj(member).child_list(world::link_names::VEHICLE);
  const std::vector<ObjId> cars(list.begin(), list.end());
  if (cars.empty()) return;
  const auto hq = gang_rec(w, slot).pos_2d0;
  const world::Pos place = world::Pos::at(hq.x, hq.y, hq.sx, hq.sy);
  on_working_map(w, vehicles::vehicle_leave::lend_week_map(w), [&](world::map::Map& m) {
    for (ObjId v : cars) {
      if (!stored(w, v)) continue;
      ++summary.vehicles_seen;
      // The car is put at the headquarters position first, and its weekly step then starts from
      // there.
      vehicles::vehicle_week::place_pool_car(w, m, v, place);
      vehicles::vehicle_week::vehicle_week(w, m, v);
      (void)drop_arrival_links(w, v);
    }
  });
}

// ---- headquarters, death, intel ----

std::uint32_t kind_state(const world::World& w, std::int32_t x, std::int32_t y) {
  // No tile gives plain 0, which differs from a found tile of kind 0, as that has bit 0 set. A
  // tile of kind 2 whose building bits are 3 gives 0x30201.
  const auto* t = tile_at(w, x, y);
  if (!t) return 0;
  const auto* b = economy::buildings::building_of(t->body);
  const std::uint32_t bits = b ? (b->bits_38_a & 7u) : 0u;
  return 1u | std::uint32_t{t->base.own_kind} << 8 | bits << 16;
}

std::uint8_t hq_check(world::World& w, std::uint32_t slot) {
  const auto hq = gang_rec(w, slot).pos_2d0;
  const std::uint32_t s = kind_state(w, hq.x, hq.y);
  // The headquarters stands when its tile exists, is of kind 2 and has its three building bits
  // clear, that is, when the state is 0x201.
  if ((s & 1) != 0 && ((s >> 8) & 0xFF) == 2 && (s >> 16) == 0) return 0;
  // A copy, since the move changes the world. The first tile in list order whose building bits are
  // clear is taken; its kind is not asked.
  const auto list = w.gang_slots[slot].tiles.tiles_1fc;
  for (const auto& t : list) {
    const std::uint32_t k = kind_state(w, t.x, t.y);
    if ((k & 1) != 0 && (k >> 16) == 0) {
      ai::move_hq(w, slot, static_cast<std::int16_t>(t.x), static_cast<std::int16_t>(t.y));
      return 1;
    }
  }
  return 2;
}

void gang_die(world::World& w, std::uint32_t slot) {
  (void)gang_rec(w, slot);
  const ObjId g = w.gang_slots[slot].gang;
  const std::uint8_t e = world::life_state(*w.obj(g).data.actor());
  const std::uint32_t f = w.obj(g).data.part<rec::HoodBase>()->flags;
  // A gang in any state but 0 or 4 is just taken off the map. As the path below ends in state 2, a
  // second call reports nothing again.
  if (e != 0 && e != 4) {
    w.unlink_from_map(g);
    return;
  }
  // The reports and the message come first, while the gang still has its old state and its
  // position on the map. State 0 gets one report more than state 4.
  combat::death_report::report_dead_obj(w, g, f);
  if (e == 0) combat::death_report::report_kind6(w, g, 2);
  if (w.obj(g).data.entity())
    if (const auto pos = news::message_log::pos_of(w, g)) news::message_log::dead(w, g, f, *pos);
  world::set_life_state(*w.obj_mut(g).data.actor(), 2);
  w.unlink_from_map(g);
}

void intel_week(world::World& w, std::uint32_t slot) {
  // The gang's own column is left out by its gang index, so that entry keeps its old value. The
  // table has eight entries a row: slot 2 on gang 5 is entry 21. The code depends on the gang
  // looked at alone, so all observers get the same one.
  const std::uint32_t b = gang_rec(w, slot).gang_index;
  if (slot >= 8) return;
  for (std::uint32_t t = 0; t < w.gang_bytes(); ++t)
    if (t != b) w.gang_pair_values[slot * 8 + t] = static_cast<std::uint32_t>(intel_code(w, t));
}

std::pair<bool, std::int32_t> intel_income_type(const world::World& w, std::uint32_t t) {
  // The flag tells whether t has both a slot and a gang column. The code is given either way, so
  // callers must read the flag first.
  return {t < w.gang_slots.size() && t < w.gang_bytes(), intel_code(w, t)};
}

std::int32_t intel_business_sum(const world::World& w, std::uint32_t slot) {
  if (slot >= w.gang_slots.size()) return 0;
  const auto& tiles = w.gang_slots[slot].tiles;
  // Summed unsigned, so an overflow wraps instead of being undefined. The 16-bit values are read
  // as signed first: 0xFFFF adds -1, and the result can be negative.
  std::uint32_t sum = 0;
  for (const auto& p : tiles.tiles_1fc)
    if (const auto* t = tile_at(w, p.x, p.y)) {
      if (const auto* k = std::get_if<city::body::Kind2>(&t->body)) sum += static_cast<std::uint32_t>(s16(k->k2.w_46));
      if (const auto* k = std::get_if<city::body::Kind4>(&t->body)) sum += static_cast<std::uint32_t>(s16(k->k2.w_46));
    }
  for (const auto& p : tiles.tiles_1dc)
    if (const auto* t = tile_at(w, p.x, p.y))
      if (const auto* k = economy::buildings::business_of(t->body)) sum += static_cast<std::uint32_t>(s16(k->net));
  return static_cast<std::int32_t>(sum);
}

// ---- wages and attitudes ----

std::vector<ObjId> wage_walk(const world::World& w, ObjId gang) { return roster::loyalty_members(w, gang); }

std::uint32_t wage_hostility(world::World& w, std::uint32_t slot, std::int32_t delta) {
  // A zero delta answers 0 without walking the list, so here the result is not the number of live
  // members.
  if (delta == 0) return 0;
  const std::uint8_t b = gang_rec(w, slot).gang_index;
  return static_cast<std::uint32_t>(hostility_all(w, w.gang_slots[slot].gang, b, delta));
}

std::int32_t hostility_all(world::World& w, ObjId gang, std::uint8_t b, std::int32_t delta) {
  std::int32_t n = 0;
  for (ObjId id : wage_walk(w, gang)) {
    if (!live(w, id)) continue;
    // Each live member counts, even when he has no attitude bytes or the gang has no column and
    // nothing is raised.
    ++n;
    if (b < w.gang_bytes() && w.obj(id).data.actor()) raise(w.obj_mut(id).data.actor()->hostility[b], delta);
  }
  return n;
}

std::pair<std::uint8_t, std::uint8_t> bytes_of(const world::World& w, ObjId id, std::uint32_t slot) {
  const auto* a = w.obj(id).data.actor();
  if (!a) return {0, 0};
  const std::uint32_t i = w.gang_slot_index(slot);
  return {a->hostility[i], a->fear[i]};
}

// ---- the free recruit ----

bool new_recruit_needed(const world::World& w, std::uint32_t slot) {
  (void)gang_rec(w, slot);
  const ObjId g = w.gang_slots[slot].gang;
  // One live member in these lists is enough to refuse the free recruit.
  for (const char* l : {world::link_names::LIEUTENANTS_A, world::link_names::HOODS_A, world::link_names::LIEUTENANTS_B})
    if (any_live(w, g, l)) return false;
  // The gangster test holds for slots marked in computer_gangs alone: two live gangsters do
  // without a recruit there, while an unmarked gang may have any number and still get one.
  if (slot < w.computer_gangs.size() && w.computer_gangs[slot] != 0 && live_count(w, g, world::link_names::GANGSTERS) >= 2) return false;
  return !any_live(w, g, world::link_names::ANY);
}

std::int32_t new_recruit(world::World& w, std::uint32_t slot, const NewHood& new_hood) {
  if (!new_recruit_needed(w, slot)) return 0;
  const auto hood = new_hood(w);
  if (!hood) return 0;
  const ObjId g = w.gang_slots[slot].gang;
  const std::uint8_t index = gang_rec(w, slot).gang_index;
  // The low five bits name the gang and the others stay: flags 0xA3 with index 2 become 0xA2. This
  // is done before the hood joins the list, so he enters it already marked as the gang's.
  if (auto* h = w.obj_mut(*hood).data.part<rec::HoodBase>()) h->flags = (h->flags & ~31u) | (index & 31u);
  actions::attach(w, *hood, g, world::link_names::ANY);
  return 1;
}

// ---- the lawyer ----

std::vector<Bribe> bribes(const world::World& w, ObjId lawyer) {
  std::vector<Bribe> out;
  if (w.obj(lawyer).cls != Class::Lawyer) return out;
  for (const auto& r : resources::bribes(w, lawyer))
    out.push_back({r.official ? 1 : 0, r.official.value_or(0), r.index, static_cast<std::int32_t>(r.pair.payment),
                   static_cast<std::uint8_t>(r.pair.underpaid != 0 ? 1 : 0)});
  return out;
}

void set_bribes(world::World& w, ObjId lawyer, const std::vector<Bribe>& kept) {
  auto& o = w.obj_mut(lawyer);
  if (auto* l = o.data.get<Class::Lawyer>(); l && o.cls == Class::Lawyer) {
    // Pairs are written in the order of `kept`, so their places change and every old link must go.
    // A link carries the new place j: with kept = (unknown, A, B) the links are 1 to A and 2 to B,
    // and the unknown one gets none.
    l->pairs.clear();
    for (const Bribe& b : kept) l->pairs.push_back({static_cast<std::uint32_t>(b.amount), b.flag});
  }
  std::erase_if(o.links, [](const world::object::Link& x) { return x.field == world::link_names::PAIRS_AT_4; });
  for (std::size_t j = 0; j < kept.size(); ++j)
    if (kept[j].kind == 1)
      o.links.push_back({world::link_names::PAIRS_AT_4, {static_cast<std::uint32_t>(j), 0, 0}, To{kept[j].official}});
}

std::int32_t lawyer_weeks(world::World& w, std::uint32_t slot) {
  std::int32_t weeks = static_cast<std::int32_t>(gang_rec(w, slot).lawyer_weeks);
  if (weeks <= 0) return weeks;
  // Without a live lawyer nothing is checked and the counter just grows. A failed check sets 0
  // before the step, so 5 becomes 1 instead of 6.
  if (const auto l = live_lawyer(w, slot); l && lawyer_can_go_straight(w, slot, *l) < 0) weeks = 0;
  gang_rec(w, slot).lawyer_weeks = static_cast<std::uint32_t>(weeks + 1);
  return weeks + 1;
}

std::int32_t lawyer_can_go_straight(const world::World& w, std::uint32_t slot, ObjId lawyer) {
  const std::uint32_t flags = member_flags(w, lawyer);
  if ((flags & 0x80) != 0) return -7;
  const std::uint32_t m = flags & 31;
  const std::int32_t worth = gang_worth(w, slot).total();
  // The worth counts only while the counter is at 0. Once it runs, a gang that falls below 250000
  // passes this test, so a call from lawyer_weeks, made with a counter above 0, cannot fail on
  // worth.
  if (worth < 250000 && gang_rec(w, slot).lawyer_weeks == 0) return -7;
  if (const auto holder = w.lists.police)
    for (ObjId e : w.obj(*holder).child_list(world::link_names::EVENTS)) {
      if (!live(w, e) || w.obj(e).cls != Class::CrimeEvent) continue;
      const auto* ev = w.obj(e).data.get<Class::CrimeEvent>();
      // Bits 2 to 4 of the field must hold the value 1, as 0x1C masks them and 4 is 1 shifted by
      // two. The gang asked for is the one in the lawyer's flags, not the slot.
      if (ev && ai::event_has_gang(w, e, m) && (ev->bits_14a & 0x1C) == 4) return -11;
    }
  const std::uint32_t width = std::max<std::uint32_t>(w.game.city.width, 1);
  for (const auto& p : w.gang_slots[slot].tiles.tiles_1fc) {
    if (p.x / 5u >= width) continue;
    // Map tiles are split into blocks of 5 by 5. With a width of 10 blocks, tile (13, 7) lies in
    // block 10 * 1 + 2 = 12, at cell 3 + 5 * 2 = 13.
    const auto* block = w.game.city.blocks.get(std::size_t{width} * (p.y / 5u) + p.x / 5u);
    const std::size_t cell = p.x % 5u + 5u * (p.y % 5u);
    if (!block || cell >= std::min<std::size_t>(25, block->tiles.size())) continue;
    if (const auto* k = std::get_if<city::body::Kind2>(&block->tiles[cell].body); k && k->k2.business != 10) return -11;
  }
  return 1;
}

void clear_payroll(world::World& w, ObjId o, std::uint32_t s) {
  const Class c = w.obj(o).cls;
  // Gangs 0 to 3 have their bit in the official's own bits_90; from 4 up to the column count the
  // bit is kept by gang_bits. For gang 2 the mask is 4, so 0x07 becomes 0x03.
  if (s >= 4 && s < w.gang_bytes()) {
    if (c == Class::Policeman || c == Class::PoliceSquad) map::gang_bits::set_officer_bit(w, o, s, false);
    return;
  }
  const auto bit = static_cast<std::uint8_t>(1u << (s % 8));
  if (c == Class::Policeman) {
    if (auto* p = w.obj_mut(o).data.get<Class::Policeman>()) p->bits_90 = static_cast<std::uint8_t>(p->bits_90 & ~bit);
  } else if (c == Class::PoliceSquad) {
    if (auto* p = w.obj_mut(o).data.get<Class::PoliceSquad>())
      p->base.bits_90 = static_cast<std::uint8_t>(p->base.bits_90 & ~bit);
  }
}

// Goes through the bribes in sorted order with a state t: 0 pays in full, 1 pays halves, 2 pays
// nothing more. With money 100 and bribes of 60, 50, 30 and 20, the first is paid in full, the
// second would reach 110 and is halved, for 85 in all, the third adds 15 for 100, and the fourth
// is refused and dropped.
std::pair<bool, std::int32_t> lawyer_bribes_week(world::World& w, std::uint32_t slot, std::int32_t money) {
  const auto lawyer = live_lawyer(w, slot);
  if (!lawyer) return {false, 0};
  const std::uint32_t g = member_flags(w, *lawyer) & 31;
  const std::uint32_t i = w.gang_slot_index(g);
  const bool bytes = g < w.gang_bytes();
  const std::vector<Bribe> list = bribes(w, *lawyer);

  std::vector<std::int32_t> weight(list.size(), 0);
  for (std::size_t k = 0; k < list.size(); ++k) {
    if (list[k].kind != 1) continue;
    const auto* a = w.obj(list[k].official).data.actor();
    // Hostility 100 and fear 40 weigh 158. The range is 0 to 255, and an official without attitude
    // bytes gets the middle, 128. The weights are taken once, so changes made during payment do
    // not alter the order.
    weight[k] = a ? (256 + a->hostility[i] - a->fear[i]) / 2 : 128;
  }
  std::vector<std::size_t> order(list.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  order = succession::list_sort(
      std::move(order),
      [&](std::size_t x, std::size_t p) {
        return weight[x] > weight[p]   ? succession::Rank::Before
               : weight[x] == weight[p] ? succession::Rank::With
                                        : succession::Rank::After;
      },
      w.rng);

  const auto wrap_sub = [](std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
  };
  // d is the fear lost so far: each official who breaks away adds 32, and those after him fear the
  // gang that much less.
  std::int32_t d = 0, paid = 0;
  int t = 0;
  std::vector<Bribe> kept;
  for (std::size_t k : order) {
    Bribe b = list[k];
    // A pair without a known official is kept as it is and costs nothing.
    if (b.kind != 1) {
      kept.push_back(b);
      continue;
    }
    const ObjId o = b.official;
    rec::Actor* a = w.obj(o).data.actor() ? w.obj_mut(o).data.actor() : nullptr;
    if (a && bytes) a->fear[i] = clamp_byte(a->fear[i] - d);
    // The sum the official expects, from 10 to 35. Hostility 100 and fear 40 give 316 / 4 = 79,
    // then 129 / 5 = 25. The 22 for a missing actor is the same sum with both bytes equal.
    const std::int32_t q = a ? (((256 + a->hostility[i] - a->fear[i]) / 4) + 50) / 5 : 22;
    // Changes of the hostility toward the gang (i is g whenever g < G).
    const auto hostile = [&](std::int32_t by) {
      if (a && bytes) raise(a->hostility[g], by);
    };
    // Each unit short of the expected sum adds one to the hostility: 20 paid where 25 is expected
    // adds 5. This comes before the test below and can tip an official over it.
    if (b.amount < q) hostile(static_cast<std::int16_t>(q - b.amount));
    // Such an official takes no money and is not kept, so his bribe is gone from the list next
    // week. Hostility 200 against fear 60 is enough, at 140.
    if (a && a->hostility[i] - a->fear[i] > 128) {
      hostile(32);
      d += 32;
      if (w.faults.gl6) clear_payroll(w, o, g);
      continue;
    }
    const std::int32_t half = b.amount / 2;
    const std::int32_t h_half = a ? a->hostility[i] / 2 : 0;
    if (t == 0) {
      paid += b.amount;
      if (wrap_sub(money, paid) < 0) {
        // The full amount was added above, so taking half off leaves the other half paid. Of an
        // odd 51 this pays 26, while the halves in the next state pay 25.
        paid -= half;
        hostile(h_half);
        b.flag = 1;
        t = 1;
      } else {
        // Paying in full after a short week takes back half of the hostility: 41 falls to 21. The
        // flag is read here before it is cleared.
        if (b.flag != 0) hostile(-h_half);
        b.flag = 0;
      }
      kept.push_back(b);
    } else if (t == 1) {
      hostile(h_half);
      paid += half;
      if (wrap_sub(money, paid) >= 0) {
        b.flag = 1;
        kept.push_back(b);
      } else {
        // Read after the raise by half above, so the two add up: a hostility of 40 goes to 60 and
        // then to 120. Officials reached later, in state 2, just double theirs, from 40 to 80.
        hostile(a ? a->hostility[i] : 0);
        clear_payroll(w, o, g);
        paid -= half;
        t = 2;
      }
    } else {
      hostile(a ? a->hostility[i] : 0);
      clear_payroll(w, o, g);
    }
  }
  if (core::traces::PAIRS.on()) {
    const auto gid = w.obj(*lawyer).data.game_id();
    std::cerr << "SET_BRIBES id=" << (gid ? *gid : *lawyer) << " n=" << kept.size() << "\n";
  }
  set_bribes(w, *lawyer, kept);
  return {true, paid};
}

// ---- the map ----

namespace {

// Bit u: the block's tile u anchors a marked building that some tile of the
// block on the map and of a lot kind 1..10 points at; who controls it aside.
std::uint32_t marked_anchors(const world::World& w, std::size_t h) {
  // A width of 0 is taken as 1, so that the division is defined.
  const std::uint32_t wp = w.game.city.width == 0 ? 1 : w.game.city.width;
  const std::uint32_t col = static_cast<std::uint32_t>(h % wp), row = static_cast<std::uint32_t>(h / wp);
  const auto& tiles = w.game.city.blocks[h].tiles;
  std::uint32_t mask = 0;
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    if (!w.on_map(std::int64_t{col} * 5 + i % 5, std::int64_t{row} * 5 + i / 5)) continue;
    if (tiles[i].base.own_kind < 1 || tiles[i].base.own_kind > 10) continue;
    const std::size_t u = anchor_index(tiles[i], i, tiles.size());
    const auto* b = economy::buildings::building_of(tiles[u].body);
    // Several tiles of one building point at the same anchor and set the same bit, so each
    // building appears once in the mask.
    if (b && (b->bits_38_b & 8) != 0) mask |= 1u << u;
  }
  return mask;
}

// Every block's marked anchors, kept from one gang slot to the next: only
// the blocks stamped since are asked again.
struct MarkedWalk {
  // The masks depend on the tiles and on the map's size, so both are remembered. The controllers
  // are left out and must be looked up anew by the caller.
  world::BlockStamps stamps;
  std::uint32_t width = 0, height = 0;
  std::vector<std::uint32_t> masks;
};

const std::vector<std::uint32_t>& marked_walk(const world::World& w) {
  // A cache: the same answer as computing anew, only faster.
  thread_local MarkedWalk kept;
  const auto& blocks = w.game.city.blocks;
  // A change of size or of the number of blocks rebuilds everything, as a block's row and column
  // follow from the width and its tiles' place on the map from both. Otherwise only the stamped
  // blocks are computed again, so a tile change that does not stamp its block would leave an old
  // mask here.
  const bool fits = kept.stamps.follows(blocks) && kept.width == w.game.city.width &&
                    kept.height == w.game.city.height && kept.masks.size() == blocks.size();
  if (!fits) {
    kept.width = w.game.city.width;
    kept.height = w.game.city.height;
    kept.masks.assign(blocks.size(), 0);
    for (std::size_t h = 0; h < blocks.size(); ++h) kept.masks[h] = marked_anchors(w, h);
    kept.stamps.take(blocks);
  } else {
    kept.stamps.catch_up(blocks, [&](std::size_t h) { kept.masks[h] = marked_anchors(w, h); });
  }
  if (HOSTILE_WALK_VERIFY.on())
    for (std::size_t h = 0; h < blocks.size(); ++h)
      if (kept.masks[h] != marked_anchors(w, h))
        base::fatal(base::cat("QZ_HOSTILE_WALK_VERIFY: the kept marked anchors of block ", h,
                              " differ from the block's tiles"));
  // The reference leads into the thread's own cache, and the next call on the same thread may
  // change what it shows.
  return kept.masks;
}

}  // namespace

// First marks the blocks where the gang controls a marked building, then raises the hostility of
// the owners found in those blocks. Marking is finished before any raise.
std::uint32_t hostile_blocks(world::World& w, std::uint32_t slot) {
  (void)gang_rec(w, slot);
  const ObjId g = w.gang_slots[slot].gang;
  const std::uint32_t W = w.game.city.width, H = w.game.city.height;
  const bool small = W <= 40 && H <= 32;
  // The grid has at least 40 by 32 cells, and takes the map's own size as soon as either side is
  // larger.
  const std::uint32_t gw = small ? 40 : W, gh = small ? 32 : H;
  std::vector<bool> grid(std::size_t{gw} * gh, false);
  const std::uint32_t wp = W == 0 ? 1 : W;
  const auto& blocks = w.game.city.blocks;
  // The tile's last link counts; the links' index is read in block order.
  const auto controller = [&](std::size_t block, std::size_t tile) -> std::optional<ObjId> {
    const world::TileLink* l = w.tile_links.find_last(block, tile);
    if (!l) return std::nullopt;
    return l->controller.to();
  };
  // A block is marked when the gang controls one of its marked anchors.
  const auto& marked = marked_walk(w);
  for (std::size_t h = 0; h < blocks.size(); ++h) {
    const std::uint32_t col = static_cast<std::uint32_t>(h % wp), row = static_cast<std::uint32_t>(h / wp);
    if (row >= gh || col >= gw) continue;
    // Walks the set bits from the lowest: a mask of 0b10100 asks anchors 2 and 4. One controlled
    // anchor is enough to mark the block.
    for (std::uint32_t m = marked[h]; m != 0; m &= m - 1)
      if (controller(h, static_cast<std::size_t>(std::countr_zero(m))) == g) {
        grid[std::size_t{row} * gw + col] = true;
        break;
      }
  }
  std::uint32_t count = 0;
  const std::size_t gangs = w.gang_bytes();
  for (std::uint32_t r = 0; r < H && r < gh; ++r)
    for (std::uint32_t c = 0; c < W && c < gw; ++c) {
      if (!grid[std::size_t{r} * gw + c]) continue;
      const std::size_t block = std::size_t{r} * W + c;
      if (block >= blocks.size()) continue;
      const auto& tiles = blocks[block].tiles;
      for (std::size_t m = 1; m <= 3; ++m)
        for (std::size_t k = 1; k <= 3; ++k) {
          // Visits the inner nine tiles of the block, 6 to 8, 11 to 13 and 16 to 18, and leaves
          // out the rim. It goes by tile, not by building: an owner whose building covers four of
          // them is counted four times and raised by 32.
          const std::size_t at = m + 5 * k;
          if (at >= tiles.size()) continue;
          const std::size_t u = anchor_index(tiles[at], at, tiles.size());
          if (tiles[u].base.own_kind < 1 || tiles[u].base.own_kind > 10) continue;
          const auto o = controller(block, u);
          if (!o || *o >= w.objects.size() || !live(w, *o)) continue;
          const auto* e = w.obj(*o).data.entity();
          if (!e || e->kind != 15) continue;
          // Counted before the actor test, so an owner without attitude bytes adds to the result
          // though nothing is raised.
          ++count;
          if (!w.obj(*o).data.actor()) continue;
          auto& hostility = w.obj_mut(*o).data.actor()->hostility;
          // The raise goes to the first columns, whichever slot was given: at least two and at
          // most four. With three gangs it is three columns, with eight it is four.
          for (std::size_t s = 0; s < 4 && s < std::max<std::size_t>(gangs, 2); ++s) raise(hostility[s], 8);
        }
    }
  return count;
}

}  // namespace sim::gangs::gang_week_update
