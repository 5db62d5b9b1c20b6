/*
 * Works out what an order type may be aimed at, packs the pick into a card, and stores, checks and
 * withdraws a lieutenant's plans; it also edits lawyers' job lists and queues audits. A target
 * from target_at or candidates goes through card_in into give_order_with, which adds the plan and
 * passes its id to confirm_plan_with. The check made there decides whether the plan stays in the
 * list. A lawyer's jobs and their targets are stored apart, joined only by the job's position in
 * the list, so adding and removing must keep both in step. The serial counter is the caller's and
 * is passed on by reference.
 */
#include "sim/orders/order_issue.hpp"

#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <vector>

#include "formats/tables/exe.hpp"
#include "sim/economy/buildings.hpp"
#include "sim/orders/accountant/accountant_orders.hpp"
#include "sim/plans/areas.hpp"
#include "sim/plans/checks.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/order_flags.hpp"
#include "sim/plans/street_order.hpp"
#include "sim/world/grid.hpp"
#include "sim/world/order_kind.hpp"
#include "sim/world/route_fields.hpp"
#include "sim/world/world.hpp"

namespace sim::orders::order_issue {

using world::object::Class;
using world::object::Link;
using world::object::ObjId;
using world::Pos;

namespace {

using world::link_names::ITEMS;

}  // namespace

// The link's first index is the position in the list, not a job number. A job given without a
// target has no link, so an empty result is normal; if several links matched, the first would win.
std::optional<ObjId> item_target(const world::World& w, ObjId object, std::uint32_t n) {
  for (const Link& l : w.obj(object).links)
    if (l.field == ITEMS && l.at[0] == n) return l.target.to();
  return std::nullopt;
}

// The pairs follow no fixed offset: 29 gives 43 while 30 gives 42, so the table can't be replaced
// by arithmetic.
std::uint8_t lawyer_type(std::uint8_t crime_type) {
  switch (crime_type) {
    case 25: return 41;
    case 26: return 38;
    case 27: return 39;
    case 28: return 40;
    case 29: return 43;
    case 30: return 42;
    default: return 0;
  }
}

// A duplicate is only reported, not refused: the job is appended and numbered either way. With a
// job_serial of 7 the new job gets number 7 and the counter moves on to 8. Numbers stay with their
// job, while positions shift when an earlier job is removed.
std::pair<std::uint32_t, bool> lawyer_give(world::World& w, ObjId lawyer, formats::save::objects::person::RouteHead head,
                                           bool with_target, std::optional<ObjId> target) {
  if (w.obj(lawyer).cls != Class::Lawyer) return {0, false};
  const auto& items = w.obj(lawyer).data.get<Class::Lawyer>()->items;
  bool duplicate = false;
  // The search has to run before the append, or the new job would match itself, and before head is
  // moved from. Job numbers play no part in the comparison.
  for (std::size_t k = 0; k < items.size() && !duplicate; ++k) {
    const auto& h = items[k].head;
    const auto t = item_target(w, lawyer, k);
    // An order without a target matches only jobs that have no link; one with a target needs the
    // same object, or no object on both sides.
    const bool same_target = with_target ? t == target : !t;
    const bool same_pos = world::destination(h).x == world::destination(head).x && world::destination(h).y == world::destination(head).y &&
                          world::destination(h).sx == world::destination(head).sx && world::destination(h).sy == world::destination(head).sy;
    duplicate = h.value.v == head.value.v && same_pos && same_target && h.order_type == head.order_type &&
                h.hire_kind == head.hire_kind && h.grid_28.w == head.grid_28.w && h.grid_28.h == head.grid_28.h &&
                h.grid_28.data == head.grid_28.data;
  }
  // The comparison above doesn't read this bit, so a caller's head without it still matches a
  // stored job that has it.
  head.bits_0c[0] |= 0x08;
  auto& r = *w.obj_mut(lawyer).data.get<Class::Lawyer>();
  const std::uint32_t n = r.job_serial;
  r.job_serial = n + 1;
  // Taken before the push, so it is the new job's own position and the right index for its link:
  // with two jobs present it is 2.
  const std::size_t index = r.items.size();
  formats::save::objects::person::Type1BItem item;
  item.head = std::move(head);
  item.job_number = n;
  r.items.push_back(std::move(item));
  if (with_target && target)
    w.obj_mut(lawyer).links.push_back(Link{ITEMS, {static_cast<std::uint32_t>(index), 0, 0}, world::object::To{*target}});
  return {n, duplicate};
}

// Finds the job by number, then works by position. Removing position 1 of three drops the link at
// 1 and turns the link at 2 into 1; without that shift item_target would give later jobs the wrong
// target.
bool lawyer_job_remove(world::World& w, ObjId lawyer, std::uint32_t job) {
  if (w.obj(lawyer).cls != Class::Lawyer) return false;
  auto& items = w.obj_mut(lawyer).data.get<Class::Lawyer>()->items;
  const auto it = std::find_if(items.begin(), items.end(), [&](const auto& i) { return i.job_number == job; });
  if (it == items.end()) return false;
  const auto i = static_cast<std::uint32_t>(it - items.begin());
  items.erase(it);
  auto& links = w.obj_mut(lawyer).links;
  std::erase_if(links, [&](const Link& l) { return l.field == ITEMS && l.at[0] == i; });
  for (Link& l : links)
    if (l.field == ITEMS && l.at[0] > i) --l.at[0];
  return true;
}

namespace {

namespace city = formats::save::city;
namespace person_rec = formats::save::objects::person;

// Null stands for every place outside the city. The column is tested here because an x past the
// right edge would otherwise give the index of a block in another row; a y past the bottom is left
// to the null from blocks.get.
const city::Tile* tile_at(const world::World& w, std::int64_t x, std::int64_t y) {
  const auto& c = w.game.city;
  if (x < 0 || y < 0 || c.width == 0) return nullptr;
  if (world::block_of(x) >= c.width) return nullptr;
  const auto* b = c.blocks.get(static_cast<std::size_t>(world::block_index(x, y, c.width)));
  if (!b) return nullptr;
  return &b->tiles[static_cast<std::size_t>(world::tile_in_block(x, y))];
}

// The number of block rows of the city.
std::uint32_t block_rows(const world::World& w) {
  // A width of 0 or 1 returns the block count itself, which also avoids a division by zero. An
  // incomplete last row is dropped: 85 blocks at width 40 make 2 rows.
  const auto& c = w.game.city;
  const auto n = static_cast<std::uint32_t>(c.blocks.size());
  return c.width < 2 ? n : n / c.width;
}

// Falls back to a default position for an id out of range or an object that is no gang, so
// candidates still gets a point to measure from.
Pos home_of(const world::World& w, ObjId gang) {
  if (gang < w.objects.size())
    if (const auto* g = w.obj(gang).data.get<Class::Gang>()) return Pos::from_saved(g->pos_2d0);
  return Pos{};
}

// Adds the distances along both axes, with no diagonal: from (10, 10) to (13, 6) is 3 + 4 = 7.
std::int32_t distance(const Pos& home, std::int32_t x, std::int32_t y) {
  return std::abs(x - home.x) + std::abs(y - home.y);
}

// These three alternatives count as having no body; any other one the variant holds counts as a
// building for candidates.
bool has_body(const city::Tile& t) {
  return !std::holds_alternative<city::body::Kind0>(t.body) && !std::holds_alternative<city::body::Kind0B>(t.body) &&
         !std::holds_alternative<city::body::Plain>(t.body);
}

bool is_gang(const world::World& w, ObjId id) { return id < w.objects.size() && w.obj(id).cls == Class::Gang; }

}  // namespace

std::uint8_t target_class(std::uint8_t t) { return static_cast<std::uint8_t>(world::target_of(t)); }

std::optional<std::string> pick_prompt(const formats::tables::exe::ExeTexts& texts, std::uint8_t t) {
  // Indexed by target class, with both block classes sharing entry 209. The first 0 is only a
  // filler, as class 0 returns before it is used; a further class would need its own entry here.
  static constexpr std::array<std::size_t, 5> ENTRY = {0, 207, 208, 209, 209};
  const auto c = target_class(t);
  if (c == 0 || ENTRY[c] >= texts.templates.size()) return std::nullopt;
  return texts.templates[ENTRY[c]];
}

// The result runs in slot order and, within a gang, in the order of the six lists. Slots whose
// gang id lies past the objects are skipped before obj is called.
std::vector<ObjId> rivals(const world::World& w, ObjId gang) {
  std::vector<ObjId> out;
  for (const auto& slot : w.gang_slots) {
    if (slot.gang == gang || slot.gang >= w.objects.size()) continue;
    const auto& g = w.obj(slot.gang);
    for (std::string_view list : {world::link_names::LIEUTENANTS_A, world::link_names::LIEUTENANTS_B, world::link_names::GANGSTERS, world::link_names::ACCOUNTANT, world::link_names::HOODS_A, world::link_names::HOODS_B}) {
      const auto ids = g.child_list(list);
      out.insert(out.end(), ids.begin(), ids.end());
    }
  }
  return out;
}

// Walks all objects, so the ids come out in ascending order. The kind is read from the entity
// part, and objects without one are passed over.
std::vector<ObjId> officials(const world::World& w) {
  std::vector<ObjId> out;
  for (ObjId id = 0; id < w.objects.size(); ++id) {
    if (w.is_dead(id)) continue;
    const auto* e = w.obj(id).data.entity();
    if (e && (e->kind == 15 || e->kind == 24 || e->kind == 25 || e->kind == 35)) out.push_back(id);
  }
  return out;
}

// Type 17 draws on the officials and other person types on the rivals. The same choice is made in
// candidates, and the two must agree or a listed person would be turned down when picked.
bool person_ok(const world::World& w, ObjId gang, std::uint8_t t, ObjId person) {
  if (target_class(t) != 2 || person >= w.objects.size() || w.is_dead(person)) return false;
  const auto list = t == 17 ? officials(w) : rivals(w, gang);
  return std::ranges::find(list, person) != list.end();
}

// Gives nothing for a bad pick instead of moving it to a near valid one. Coordinates are used for
// building and block types only, the clicked person for person types only.
std::optional<Target> target_at(const world::World& w, ObjId gang, std::uint8_t t, std::int32_t x, std::int32_t y,
                                bool person_clicked, ObjId person) {
  const auto& c = w.game.city;
  switch (target_class(t)) {
    case 1: {
      // Both limits lie beyond the last tile they allow for: 40 by 32 blocks of 5 tiles end at x
      // 199 and y 159. The upper one keeps the casts to 16 bits below from losing digits.
      const std::int32_t most = c.width <= 40 && block_rows(w) <= 32 ? 255 : 65535;
      if (x < 0 || y < 0 || x > most || y > most) return std::nullopt;
      const auto* tile = tile_at(w, x, y);
      if (!tile || tile->kind < 1 || tile->kind > 10) return std::nullopt;
      if (!economy::buildings::building_at(w, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)))
        return std::nullopt;
      return Building{static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), tile->kind};
    }
    case 2:
      if (person_clicked && person_ok(w, gang, t, person)) return Person{person};
      return std::nullopt;
    case 3:
    case 4:
      // The signs are tested first because the casts to unsigned would turn a negative block
      // number into a huge one. A tile x of 12 lies in block 2.
      if (x < 0 || y < 0 || static_cast<std::uint32_t>(world::block_of(x)) >= c.width ||
          static_cast<std::uint32_t>(world::block_of(y)) >= block_rows(w))
        return std::nullopt;
      return Block{static_cast<std::uint8_t>(world::block_of(x)), static_cast<std::uint8_t>(world::block_of(y))};
    default: return std::nullopt;
  }
}

// Each branch collects all matches, sorts them by distance from home and only then is the list
// cut, so the limit keeps the nearest ones. Cutting earlier would keep whichever came first in
// storage order.
std::vector<Target> candidates(const world::World& w, ObjId gang, std::uint8_t t, std::size_t limit) {
  std::vector<Target> out;
  const auto cls = target_class(t);
  if (cls == 0 || limit == 0) return out;
  const Pos home = home_of(w, gang);
  const auto& c = w.game.city;
  if (cls == 1) {
    std::vector<std::tuple<std::int32_t, std::int32_t, std::int32_t, std::uint8_t>> found;
    for (std::size_t b = 0; b < c.blocks.size(); ++b) {
      const auto* block = c.blocks.get(b);
      for (std::size_t k = 0; k < city::TILES_PER_BLOCK; ++k) {
        const auto& tile = block->tiles[k];
        if (tile.kind < 1 || tile.kind > 10 || !has_body(tile)) continue;
        // The block number gives the row and column of blocks, k the tile inside. At width 40,
        // block 41 and k 7 give x = 5 * 1 + 2 = 7 and y = 5 * 1 + 1 = 6.
        const auto x = static_cast<std::int32_t>(5 * (b % c.width) + k % 5);
        const auto y = static_cast<std::int32_t>(5 * (b / c.width) + k / 5);
        found.emplace_back(distance(home, x, y), x, y, tile.kind);
      }
    }
    // Equal distances are settled by x, then y, which keeps the order the same from call to call.
    // The building kind is carried along but not compared.
    std::ranges::stable_sort(found, [](const auto& a, const auto& b) {
      return std::tie(std::get<0>(a), std::get<1>(a), std::get<2>(a)) <
             std::tie(std::get<0>(b), std::get<1>(b), std::get<2>(b));
    });
    for (const auto& [d, x, y, kind] : found)
      out.push_back(Building{static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), kind});
  } else if (cls == 2) {
    std::vector<std::pair<std::int32_t, ObjId>> found;
    // People without an entity have no position to measure and are left out. At equal distance the
    // lower id comes first.
    for (ObjId id : t == 17 ? officials(w) : rivals(w, gang))
      if (const auto* e = id < w.objects.size() ? w.obj(id).data.entity() : nullptr)
        found.emplace_back(distance(home, e->pos.x, e->pos.y), id);
    std::ranges::stable_sort(found);
    for (const auto& [d, id] : found) out.push_back(Person{id});
  } else {
    std::vector<std::tuple<std::int32_t, std::uint32_t, std::uint32_t>> found;
    const auto rows = block_rows(w);
    // Distance is taken to the middle tile of the block, two tiles in from its start: block 3
    // covers tiles 15 to 19 and is measured at 17.
    for (std::uint32_t by = 0; by < rows; ++by)
      for (std::uint32_t bx = 0; bx < c.width; ++bx)
        found.emplace_back(std::abs(home.x - static_cast<std::int32_t>(world::block_start(bx) + 2)) +
                               std::abs(static_cast<std::int32_t>(world::block_start(by) + 2) - home.y),
                           bx, by);
    std::ranges::sort(found);
    for (const auto& [d, bx, by] : found) out.push_back(Block{static_cast<std::uint8_t>(bx), static_cast<std::uint8_t>(by)});
  }
  // The size test matters, since resize on a shorter list would pad it with default targets.
  if (out.size() > limit) out.resize(limit);
  return out;
}

// The order type decides which fields count: money is zeroed for types other than 6, 8, 9 and 17.
// Without a target the card goes back with only its plain fields set, and each kind of target
// fills a single field.
OrderCard card_in(std::uint32_t w, std::uint32_t h, std::uint8_t t, const std::optional<Target>& target,
                  std::uint8_t r, std::int32_t money, std::uint8_t men, std::uint16_t flags) {
  OrderCard out;
  out.money = t == 6 || t == 8 || t == 9 || t == 17 ? money : 0;
  out.flags = flags;
  out.kind = t;
  out.men = men;
  if (!target) return out;
  if (const auto* b = std::get_if<Building>(&*target)) {
    out.target_pos = Pos::at(b->x, b->y, 0x30, 0x30);
  } else if (const auto* p = std::get_if<Person>(&*target)) {
    out.target_person = p->id;
  } else if (const auto* k = std::get_if<Block>(&*target)) {
    // Guards the unsigned subtraction: block 1 with radius 2 starts at 0 instead of wrapping. Its
    // end is 1 + 2 + 1 = 4, so columns 0 to 3 are set, cut on the left but not widened on the
    // right.
    const std::uint32_t c0 = k->bx > r ? k->bx - r : 0, r0 = k->by > r ? k->by - r : 0;
    // Class 4 uses 5 cells to a block side. The factor has to go on the grid size, the starts and
    // the ends alike; columns 0 to 3 then become cells 0 to 19.
    const std::uint32_t s = target_class(t) == 4 ? 5 : 1;
    auto area = plans::grid(s * w, s * h);
    const auto x_end = std::min(s * w, s * (std::uint32_t{k->bx} + r + 1));
    const auto y_end = std::min(s * h, s * (std::uint32_t{k->by} + r + 1));
    for (std::uint32_t y = s * r0; y < y_end; ++y)
      for (std::uint32_t x = s * c0; x < x_end; ++x) world::gset(area, x, y);
    out.area = std::move(area);
  }
  return out;
}

OrderCard card(std::uint8_t t, const std::optional<Target>& target, std::uint8_t r, std::int32_t money, std::uint8_t men,
               std::uint16_t flags) {
  return card_in(plans::BLOCKS_W, plans::BLOCKS_H, t, target, r, money, men, flags);
}

// A plan that is already held is checked again with the result dropped, and the answer is
// AlreadyHeld whatever that check finds. No explosives move in that case.
Given give_order_with(world::World& w, ObjId gang, ObjId lt, const OrderCard& card, std::uint16_t& serial,
                      std::uint8_t mode) {
  const auto added = plans::store::add_plan(w, lt, card, serial);
  if (added.already_held) {
    (void)plans::checks::run_check(w, gang, lt, serial);
    return AlreadyHeld{added.id};
  }
  return confirm_plan_with(w, gang, lt, added.id, serial, mode);
}

// Runs in a fixed order: move one explosive if the mode asks for it, check, try a smaller area on
// failure, then remove the plan. Only Accepted leaves the plan in the list; after Reduced the
// caller holds just the proposed area and the error.
Given confirm_plan_with(world::World& w, ObjId gang, ObjId lt, std::int32_t id, std::uint16_t& serial,
                        std::uint8_t mode) {
  // Looks the plan up by id on each call, as it is used both before and after run_check. An id
  // that isn't found gives no kind, and then no area order either.
  auto kind_of = [&]() -> std::optional<std::uint8_t> {
    const auto at = plans::store::find_plan(w, lt, id);
    if (!at) return std::nullopt;
    return plans::store::t1f(w, lt).plans_a[*at].head.order_type;
  };
  (void)plans::store::t1f(w, lt);  // "not a lieutenant" for any other object
  const bool take = mode == TAKE_ALWAYS || (mode == TAKE_FOR_BOMB && kind_of() == CRIME_BOMB);
  if (take && is_gang(w, gang)) {
    auto& r = plans::store::t1f_mut(w, lt);
    auto* g = w.obj_mut(gang).data.get<Class::Gang>();
    // One is taken only when the lieutenant has none to spare: with 2 held and 2 counted he goes
    // to 3, with 3 held and 2 counted nothing moves. The last test keeps the gang's stock from
    // being decremented at zero. The move comes before run_check, which therefore sees the new
    // stock.
    if (r.stock_explosives <= r.bombs_counted && r.stock_explosives <= 199 && g->stock_explosives != 0) {
      --g->stock_explosives;
      ++r.stock_explosives;
    }
  }
  const auto checked = plans::checks::run_check(w, gang, lt, serial);
  if (checked.result) return Accepted{id, *checked.result};
  const plans::CheckError error = checked.result.error();
  std::optional<std::pair<std::int32_t, formats::save::objects::BitGrid>> smaller;
  const auto kind = kind_of();
  const world::OrderKindRow* row = kind ? world::order_kind_row(*kind) : nullptr;
  const bool area_order = row && world::tours_area(row->time);
  // A smaller area can help only when time or men ran out; other errors go straight to Refused.
  if (area_order && (error.kind == plans::CheckError::Kind::Time || error.kind == plans::CheckError::Kind::Men)) {
    // Needs the plan still in the list, since it is named by id, so this must stay ahead of
    // remove_plan.
    auto [code, area] = plans::checks::shrink_plan(w, gang, lt, id, checked.spot, serial);
    if (area) smaller.emplace(code, std::move(*area));
  }
  plans::store::remove_plan(w, lt, id);
  if (smaller) return Reduced{smaller->first, std::move(smaller->second), error};
  return Refused{error};
}

// The plan is removed first, so the check covers what remains, and its result is returned even if
// it is an error. For a bomb plan one spare explosive then goes back to the gang.
plans::CheckResult cancel_plan(world::World& w, ObjId gang, ObjId lt, std::int32_t id, std::uint16_t& serial) {
  const auto kind = plans::store::remove_plan(w, lt, id);
  const auto checked = plans::checks::run_check(w, gang, lt, serial);
  if (kind == CRIME_BOMB) {
    auto& r = plans::store::t1f_mut(w, lt);
    auto* g = is_gang(w, gang) ? w.obj_mut(gang).data.get<Class::Gang>() : nullptr;
    // Without a valid gang the stock counts as 0, so the lieutenant still gives one up and nobody
    // receives it. The signed 64-bit difference below lets 2 held against 3 counted come out as
    // -1, not as a surplus.
    const std::int64_t stock = g ? g->stock_explosives : 0;
    if (std::int64_t{r.stock_explosives} - r.bombs_counted > 0 && stock < 200) {
      --r.stock_explosives;
      if (g) ++g->stock_explosives;
    }
  }
  return checked.result;
}

// Index i serves both the plan and its target link, so the lines keep the order of the stored
// list. An id that is no lieutenant gives an empty list before t1f is called.
std::vector<PlanLine> plan_lines(const world::World& w, ObjId lt) {
  std::vector<PlanLine> out;
  if (lt >= w.objects.size() || w.obj(lt).cls != Class::Lieutenant) return out;
  const auto& plans = plans::store::t1f(w, lt).plans_a;
  for (std::size_t i = 0; i < plans.size(); ++i) {
    const auto& p = plans[i];
    PlanLine l;
    l.target = plans::store::plan_link(w, lt, world::link_names::PLANS_A_HEAD, i);
    l.id = static_cast<std::int32_t>(p.plan_id);
    // The amount is stored unsigned; the second cast brings a negative one back, so 0xFFFFFFFF
    // reads as -1.
    l.money = static_cast<std::int32_t>(static_cast<std::uint32_t>(p.head.value));
    l.area = plans::area_cells(p.head.grid_28);
    l.flags = plans::store::plan_flags(p);
    l.x = world::destination(p.head).x;
    l.y = world::destination(p.head).y;
    l.kind = p.head.order_type;
    l.men = p.head.men;
    l.hire_kind = p.head.hire_kind;
    out.push_back(l);
  }
  return out;
}

namespace {
// A blank head of a staff order of that type, with the card flags' wait
// and planned bits; takes one serial number.
person_rec::RouteHead staff_head(std::uint8_t type, std::uint16_t flags, std::uint16_t& serial) {
  person_rec::RouteHead h = plans::street_order::order_template(serial, type, false, std::nullopt);
  h.men = 1;
  // Bit 0x100 stays in place and bit 0x02 moves up to 0x20, while all others are dropped: flags of
  // 0x102 are stored as 0x120.
  world::order_flags::set_stored(h, static_cast<std::uint16_t>((flags & 0x100) | ((flags << 4) & 0x20)));
  return h;
}
}  // namespace

person_rec::RouteHead lawyer_head(const world::World& w, std::uint8_t crime_type, std::int32_t value,
                                  const std::optional<formats::save::objects::BitGrid>& area, std::uint16_t flags,
                                  std::uint16_t& serial) {
  person_rec::RouteHead h = staff_head(lawyer_type(crime_type), flags, serial);
  // Only types 25 and 28 keep the amount; for the others the caller's value is ignored.
  h.value = crime_type == 25 || crime_type == 28 ? static_cast<std::uint32_t>(value) : 0u;
  // Type 26 gets a grid with one cell per city block, allocated even when no area is given. The
  // tile area is folded into it, so a single set tile marks its whole block: tile (12, 3) sets
  // cell (2, 0).
  if (crime_type == 26) {
    const auto& c = w.game.city;
    const std::uint32_t width = c.width < 2 ? 1 : c.width;
    const auto height = static_cast<std::uint32_t>(c.blocks.size() / width);
    h.grid_28 = plans::galloc(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
    if (area) {
      // Clipping to the smaller of both sizes keeps the reads inside the area and the writes
      // inside the grid.
      const auto xs = std::min<std::uint64_t>(area->w, world::tiles_across(std::uint64_t{width}));
      const auto ys = std::min<std::uint64_t>(area->h, world::tiles_across(std::uint64_t{height}));
      for (std::uint64_t y = 0; y < ys; ++y)
        for (std::uint64_t x = 0; x < xs; ++x)
          if (world::gbit(*area, static_cast<std::int64_t>(x), static_cast<std::int64_t>(y)))
            world::gset(h.grid_28, static_cast<std::int64_t>(world::block_of(x)), static_cast<std::int64_t>(world::block_of(y)));
    }
  }
  return h;
}

// Position k picks both the job and its link, while job_number is the value lawyer_job_remove
// expects back.
std::vector<LawyerJob> lawyer_jobs(const world::World& w, ObjId lawyer) {
  std::vector<LawyerJob> out;
  if (lawyer >= w.objects.size() || w.obj(lawyer).cls != Class::Lawyer) return out;
  const auto& items = w.obj(lawyer).data.get<Class::Lawyer>()->items;
  for (std::size_t k = 0; k < items.size(); ++k) {
    const auto& job = items[k];
    out.push_back(LawyerJob{item_target(w, lawyer, static_cast<std::uint32_t>(k)), job.head.grid_28, job.job_number,
                            static_cast<std::int32_t>(static_cast<std::uint32_t>(job.head.value)),
                            world::order_flags::get(job.head), job.head.order_type});
  }
  return out;
}

person_rec::RouteHead audit_head(std::uint16_t flags, std::uint16_t& serial) {
  auto h = staff_head(accountant::AUDIT, flags, serial);
  h.value = 0;
  return h;
}

// The head is built before the class test, so the serial number is used up even when the answer is
// (false, false). Class numbers 20 to 25 pass on to the accountant's own queue.
std::pair<bool, bool> issue_audit(world::World& w, ObjId accountant, ObjId target, std::uint16_t flags,
                                  std::uint16_t& serial) {
  auto h = audit_head(flags, serial);
  const auto n = static_cast<std::uint8_t>(w.obj(accountant).cls);
  if (n < 20 || n > 25) return {false, false};
  const auto given = accountant::give_order(w, accountant, h, true, target);
  return {given.queued, given.duplicate};
}

}  // namespace sim::orders::order_issue
