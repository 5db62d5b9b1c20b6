/*
 * Keeps a lieutenant's plans in its record and converts them to and from the working model used
 * for checking and scheduling. The plans sit in two lists, while the person, group and car of a
 * plan are links on the lieutenant, keyed by a name and the plan's index, so list and links have
 * to change together. New ids come from a counter that is copied across the lieutenants' records.
 * view_of builds the model and write_back_of returns its results by index, so the list must keep
 * its order between the two.
 */
#include "sim/plans/store.hpp"

#include <algorithm>
#include <limits>
#include <vector>

#include "base/fatal.hpp"
#include "sim/core/divergence.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/map.hpp"
#include "sim/map/path/doors.hpp"
#include "sim/plans/areas.hpp"
#include "sim/world/order_flags.hpp"
#include "sim/world/order_kind.hpp"
#include "sim/map/territory.hpp"
#include "sim/world/game_fields.hpp"
#include "sim/world/world.hpp"
#include "sim/world/route_fields.hpp"

namespace sim::plans::store {

using world::object::Class;
using world::object::Link;
namespace city = formats::save::city;

// ---- records -------------------------------------------------------------------

const person::Type1F& t1f(const world::World& w, ObjId lt) {
  const auto* r = w.obj(lt).data.get<Class::Lieutenant>();
  if (!r) base::fatal("not a lieutenant");
  return *r;
}

person::Type1F& t1f_mut(world::World& w, ObjId lt) {
  // Tested through the read-only object first, so a wrong id ends in the fatal error before
  // anything is opened for writing.
  if (!w.obj(lt).data.get<Class::Lieutenant>()) base::fatal("not a lieutenant");
  return *w.obj_mut(lt).data.get<Class::Lieutenant>();
}

const std::vector<person::Plan>& plans_of(const person::Type1F& r, List list) {
  return list == List::A ? r.plans_a : r.plans_b;
}
std::vector<person::Plan>& plans_of(person::Type1F& r, List list) { return list == List::A ? r.plans_a : r.plans_b; }

std::uint16_t plan_flags(const person::Plan& record) { return world::order_flags::get(record.head); }

std::optional<Pos> obj_pos(const world::World& w, ObjId object) {
  const auto* e = w.obj(object).data.entity();
  // An object without an entity part has no position.
  if (!e) return std::nullopt;
  return Pos::from_saved(e->pos);
}

// ---- links ---------------------------------------------------------------------

namespace {

// Only the first of the link's three numbers is compared; set_plan_link writes the other two as 0.
bool at_index(const Link& l, std::string_view name, std::size_t index) { return l.field == name && l.at[0] == index; }

void drop_links(std::vector<Link>& links, std::string_view name, std::size_t index) {
  std::erase_if(links, [&](const Link& l) { return at_index(l, name, index); });
}

bool in_list(const world::object::Object& o, std::string_view list, ObjId x) {
  const auto ids = o.child_list(list);
  return std::find(ids.begin(), ids.end(), x) != ids.end();
}

}  // namespace

// The first matching link wins, and none gives an empty result. An index past the plan list is not
// an error here.
std::optional<ObjId> plan_link(const world::World& w, ObjId object, std::string_view name, std::size_t index) {
  for (const Link& l : w.obj(object).links)
    if (at_index(l, name, index)) return l.target.to();
  return std::nullopt;
}

void set_plan_link(world::World& w, ObjId lt, std::string_view name, std::size_t index, std::optional<ObjId> target) {
  auto& links = w.obj_mut(lt).links;
  // Dropping the old links first keeps at most one link for a name and index. With no target the
  // call just removes the link.
  drop_links(links, name, index);
  if (target)
    links.push_back(Link{name, {static_cast<std::uint32_t>(index), 0, 0}, world::object::To{*target}});
}

bool has_member(const world::World& w, ObjId lt, ObjId x) {
  // Called for its check alone: an object that is not a lieutenant ends in a fatal error.
  t1f(w, lt);
  if (x == lt) return true;
  const auto& o = w.obj(lt);
  if (in_list(o, world::link_names::HOODS, x) || in_list(o, world::link_names::HOODS_A, x)) return true;
  // A squad counts as a member itself, and so do its hoods. An id past the object table can still
  // match x but is not looked up.
  for (ObjId squad : o.child_list(world::link_names::TYPE1C))
    if (squad == x || (squad < w.objects.size() && in_list(w.obj(squad), world::link_names::HOODS, x))) return true;
  return false;
}

// ---- plan ids ------------------------------------------------------------------

std::optional<std::int32_t> next_plan_id(world::World& w) {
  // Takes the highest copy of the counter, compared as signed numbers, so a stored 0xFFFFFFFF
  // counts as -1 and loses to 0. Empty when no lieutenant supplies a copy.
  std::optional<std::int32_t> best;
  const auto take = [&](std::uint32_t copy) {
    const auto v = static_cast<std::int32_t>(copy);
    if (!best || v > *best) best = v;
  };
  const auto& split = w.dead_plan_ids.split_of(w.objects, w.dead);
  for (std::uint32_t i : split.written)
    if (const auto* r = w.objects[i].data.get<Class::Lieutenant>()) take(r->g_79be28);
  // The unwritten ones share a single value, so one look covers them all.
  if (!split.unwritten.empty()) take(w.dead_plan_ids.value);
  return best;
}

// The dead lieutenants are not written: they are never saved, and they
// count as holding the value, so the counter reads as if they were.
void set_next_plan_id(world::World& w, std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  auto& split = w.dead_plan_ids.split_of(w.objects, w.dead);
  std::vector<std::uint32_t> died;
  std::size_t kept = 0;
  // Closes the gaps in place: with 4, 7, 9 in the list and 7 dead, 4 and 9 move to the front, 7
  // goes to died, and the resize below cuts off the tail.
  for (std::uint32_t i : split.written) {
    if (w.is_dead(i)) {
      w.dead_plan_ids.slots.insert(i);
      died.push_back(i);
      continue;
    }
    split.written[kept++] = i;
    const auto* r = w.objects[i].data.get<Class::Lieutenant>();
    // The value is compared first, so a record that already holds it is not opened for writing.
    if (r && r->g_79be28 != v) w.obj_mut(i).data.get<Class::Lieutenant>()->g_79be28 = v;
  }
  split.written.resize(kept);
  if (!died.empty()) {
    std::vector<std::uint32_t> merged(split.unwritten.size() + died.size());
    // A merge needs both inputs in rising order. died inherits its order from written, so written
    // has to be kept sorted as well.
    std::merge(split.unwritten.begin(), split.unwritten.end(), died.begin(), died.end(), merged.begin());
    split.unwritten = std::move(merged);
  }
  // Tested after the merge, so that lieutenants moved over in this very call count too.
  if (!split.unwritten.empty()) w.dead_plan_ids.value = v;
}

// ---- filing and removing -------------------------------------------------------

namespace {

// Compares value, destination, hire kind, order type and the first grid. Men, flags and ids do not
// count, and the target person is a link, which add_plan compares itself.
bool same_head_place(const person::RouteHead& a, const person::RouteHead& b) {
  return a.value.v == b.value.v && world::destination(a) == world::destination(b) && a.hire_kind == b.hire_kind && a.order_type == b.order_type &&
         a.grid_28.w == b.grid_28.w && a.grid_28.h == b.grid_28.h && a.grid_28.data == b.grid_28.data;
}

std::uint8_t default_men(const world::World& w, std::uint8_t kind) {
  const auto& rows = w.tables.crime_types;
  // A kind past the table needs no men; a larger manpower is cut to one byte.
  return kind < rows.size() ? static_cast<std::uint8_t>(rows[kind].manpower) : 0;
}

}  // namespace

// Files the card as a new plan at the end of list A: fills the head, looks for an equal plan
// already held, draws an id, then stores the record and its links. An equal plan does not stop the
// filing; it is only reported in the result.
Added add_plan(world::World& w, ObjId lt, const OrderCard& card, std::uint16_t& serial) {
  t1f(w, lt);
  const std::uint16_t s = serial;
  // The caller's counter moves on by one if the card brings its own serials, otherwise by two.
  // From 10, a card without serials gets 10 as order id and serial, 11 in g_79d59c, and leaves the
  // counter at 12. The casts make it wrap from 65535 to 0.
  serial = static_cast<std::uint16_t>(s + 1);
  person::RouteHead head;
  head.grid_28 = BitGrid{};
  head.grid_38 = BitGrid{};
  head.order_id = static_cast<std::int16_t>(s);
  head.serial = static_cast<std::int16_t>(s);
  head.g_79d59c = static_cast<std::int16_t>(static_cast<std::uint16_t>(s + 1));
  head.countdown = 0;
  head.f_12 = 0;
  if (card.serials) {
    head.order_id = static_cast<std::int16_t>(card.serials->first);
    head.serial = static_cast<std::int16_t>(card.serials->second);
  } else {
    serial = static_cast<std::uint16_t>(s + 2);
  }
  head.value = static_cast<std::uint32_t>(card.money);
  world::destination(head) = card.target_pos.to_saved();
  head.pos_4a = card.second_pos.to_saved();
  head.order_type = card.kind;
  head.men = card.men;
  head.hire_kind = card.hire_kind;
  head.setup_kind = card.setup_kind;
  head.f_49 = card.f_49;
  if (card.area) {
    head.grid_28 = *card.area;
    // Thins out the head's own copy; the card's area stays as it was.
    keep_anchor_tiles(w, head.grid_28);
  }
  world::order_flags::set_stored(head, world::order_flags::card_to_stored(card.flags));
  // Zero men on the card means the crime table's number, which is looked up by the order type set
  // above.
  if (head.men == 0) head.men = default_men(w, head.order_type);

  // Has to run before the new plan is stored, or the plan would find itself. The search goes on
  // past a plan with an equal head but another person; two plans that both have no target person
  // count as equal.
  bool held = false;
  const auto& existing = t1f(w, lt).plans_a;
  for (std::size_t i = 0; i < existing.size() && !held; ++i) {
    if (!same_head_place(existing[i].head, head)) continue;
    held = plan_link(w, lt, LINKS[0].head, i) == card.target_person;
  }

  // The counter holds the id to hand out next: this plan takes it, and the counter is set one
  // higher.
  const std::int32_t id = next_plan_id(w).value_or(0);
  if (id == std::numeric_limits<std::int32_t>::max()) core::divergence::hit(NOTE_ID_WRAPPED);
  // Added as unsigned, because signed overflow has no defined result; past the highest id the
  // counter turns negative.
  set_next_plan_id(w, static_cast<std::int32_t>(static_cast<std::uint32_t>(id) + 1));

  person::Plan record;
  record.head = std::move(head);
  record.plan_id = static_cast<std::uint32_t>(id);
  auto& plans = t1f_mut(w, lt).plans_a;
  // Taken before the push, so it is the new plan's own position, the number its links are filed
  // under.
  const std::size_t index = plans.size();
  plans.push_back(std::move(record));
  // Set even when the card names nobody, which clears any link left under this index.
  set_plan_link(w, lt, LINKS[0].head, index, card.target_person);
  set_plan_link(w, lt, LINKS[0].group, index, card.group_object);
  return Added{index, id, held};
}

// Removes the first plan with this id and returns its order type, or nothing if the list has no
// such plan. Later plans move down by one index.
std::optional<std::uint8_t> remove_from(world::World& w, ObjId lt, List list, std::int32_t id) {
  const auto& plans = plans_of(t1f(w, lt), list);
  const auto want = static_cast<std::uint32_t>(id);
  const auto it = std::find_if(plans.begin(), plans.end(), [&](const person::Plan& p) { return p.plan_id == want; });
  if (it == plans.end()) return std::nullopt;
  const auto i = static_cast<std::size_t>(it - plans.begin());
  // A second plan with the same id is only noted; it stays in the list.
  if (std::any_of(it + 1, plans.end(), [&](const person::Plan& p) { return p.plan_id == want; }))
    core::divergence::hit(NOTE_DUPLICATE_ID);
  auto& o = w.obj_mut(lt);
  auto& mine = plans_of(*o.data.get<Class::Lieutenant>(), list);
  // Read before the erase, since the record is gone afterwards.
  const std::uint8_t kind = mine[i].head.order_type;
  mine.erase(mine.begin() + static_cast<std::ptrdiff_t>(i));
  const LinkNames& names = links_of(list);
  auto ours = [&](const Link& l) { return l.field == names.head || l.field == names.group || l.field == names.car; };
  // The removed plan's links go first and the later ones move down after that. Removing index 1 of
  // 0 to 3 turns links at 2 and 3 into 1 and 2; in the reverse order, the links just moved to 1
  // would be erased too.
  std::erase_if(o.links, [&](const Link& l) { return ours(l) && l.at[0] == i; });
  for (Link& l : o.links)
    if (ours(l) && l.at[0] > i) --l.at[0];
  return kind;
}

std::optional<std::size_t> find_plan(const world::World& w, ObjId lt, std::int32_t id) {
  // Searches list A alone, so an id held only in list B is not found.
  const auto& plans = t1f(w, lt).plans_a;
  for (std::size_t i = 0; i < plans.size(); ++i)
    if (plans[i].plan_id == static_cast<std::uint32_t>(id)) return i;
  return std::nullopt;
}

// ---- the check's working model -------------------------------------------------

namespace {

const person::Gang& gang_record(const world::World& w, ObjId gang) {
  const auto* g = w.obj(gang).data.get<Class::Gang>();
  if (!g) base::fatal("not a gang");
  return *g;
}

// The gang's tiles that hold a building of type 10 (Kind2 or Kind4 bodies).
std::vector<TilePos> gang_tiles(const world::World& w, ObjId gang) {
  std::vector<TilePos> out;
  const auto slot = std::find_if(w.gang_slots.begin(), w.gang_slots.end(),
                                 [&](const world::GangSlot& s) { return s.gang == gang; });
  // A gang without a slot has no tiles to offer.
  if (slot == w.gang_slots.end()) return out;
  const std::uint32_t width = w.game.city.width, height = w.game.city.height;
  for (const auto& t : slot->tiles.tiles_1fc) {
    if (t.x / 5u >= width || t.y / 5u >= height) continue;
    // Tile coordinates split by 5 into a block and a tile within it: x = 13, y = 6 is block (2, 1)
    // and tile 1 * 5 + 3 = 8.
    const city::Block* b = w.game.city.blocks.get(std::size_t{t.y} / 5 * width + t.x / 5u);
    if (!b) continue;
    const std::size_t k = std::size_t{t.y} % 5 * 5 + t.x % 5u;
    if (k >= b->tiles.size()) continue;
    const auto& body = b->tiles[k].body;
    const city::Kind2* k2 = nullptr;
    if (const auto* a = std::get_if<city::body::Kind2>(&body)) k2 = &a->k2;
    if (const auto* a = std::get_if<city::body::Kind4>(&body)) k2 = &a->k2;
    if (k2 && k2->business == 10) out.emplace_back(t.x, t.y);
  }
  return out;
}

std::optional<std::size_t> position_in(std::span<const ObjId> ids, ObjId x) {
  const auto it = std::find(ids.begin(), ids.end(), x);
  if (it == ids.end()) return std::nullopt;
  return static_cast<std::size_t>(it - ids.begin());
}

bool carries_money(std::uint8_t kind) {
  const world::OrderKindRow* row = world::order_kind_row(kind);
  // A kind without a row in the order table counts as carrying no money.
  return row && row->check == world::PlanCheck::Money;
}

}  // namespace

// Builds the model from the world without changing it. Plan i of the arena comes from record i of
// the chosen list, and this match lets links be read by index here and results be stored by index
// later.
View view_of(const world::World& w, ObjId gang, ObjId lt, List list) {
  const person::Type1F& r = t1f(w, lt);
  const person::Gang& g = gang_record(w, gang);
  const auto& o = w.obj(lt);
  View v;
  Lt& l = v.lt;
  l.gang_tiles = gang_tiles(w, gang);
  // Adds up the money in list A of the gang's other lieutenants. This one is left out, as its own
  // sum is kept apart in money_own.
  for (ObjId other : w.obj(gang).child_list(world::link_names::LIEUTENANTS_A)) {
    if (other == lt || other >= w.objects.size()) continue;
    if (const auto* t = w.obj(other).data.get<Class::Lieutenant>())
      for (const auto& p : t->plans_a)
        if (carries_money(p.head.order_type)) l.money_others += p.head.value.v;
  }
  l.weapons = {r.stock_weapon10, r.stock_weapon9, r.stock_weapon2, r.stock_weapon1, r.stock_weapon3};
  l.bombs_held = r.stock_explosives;
  l.hoods = static_cast<std::uint32_t>(o.child_list(world::link_names::HOODS_A).size());
  l.cars = static_cast<std::uint32_t>(o.child_list(world::link_names::VEHICLES).size());
  l.cash = g.cash;
  l.bombs_counted = r.bombs_counted;
  l.money_own = r.money_own;
  l.load = r.load;
  l.start = Pos::from_saved(g.pos_2d0);
  // The meeting spot begins at the gang's position, not at the one saved by an earlier write-back.
  l.spot = l.start;
  l.no_weapon_check = world::game_fields::gang_setting(w.game, g.gang_index) != 0;

  const LinkNames& names = links_of(list);
  const auto vehicles = o.child_list(world::link_names::VEHICLES);
  const auto& records = plans_of(r, list);
  v.arena.plans.reserve(records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    const person::Plan& rec = records[i];
    Plan p = Plan::make(rec.head.order_type, Pos::from_saved(world::destination(rec.head)));
    p.id = static_cast<std::int32_t>(rec.plan_id);
    p.men = rec.head.men;
    p.list = static_cast<std::uint8_t>(list);
    p.area = rec.head.grid_28;
    p.money = static_cast<std::int32_t>(rec.head.value.v);
    p.flags = plan_flags(rec);
    p.hours = static_cast<std::int32_t>(rec.hours);
    p.travel = static_cast<std::int32_t>(rec.travel);
    p.distance = static_cast<std::int32_t>(rec.distance);
    // The group is reduced to its game id, 0 if it has none, and whether it belongs to this
    // lieutenant.
    if (const auto x = plan_link(w, lt, names.group, i))
      p.group = GroupKey{w.obj(*x).game_id.value_or(0), has_member(w, lt, *x)};
    // The car is held as a position in the vehicle list; a linked car that is no longer in that
    // list counts as no car.
    if (const auto c = plan_link(w, lt, names.car, i)) p.car = position_in(vehicles, *c);
    if (const auto h = plan_link(w, lt, names.head, i)) p.head_spot = obj_pos(w, *h);
    v.arena.plans.push_back(std::move(p));
  }
  // Marks where the recorded plans end. Plans appended to the arena after this have no record, and
  // write_back_of stops before them.
  v.arena.base = v.arena.plans.size();
  return v;
}

void write_back_of(world::World& w, ObjId lt, const Lt& view, const Arena& arena, List list) {
  // Makes the type check before the first write, so a wrong id does not leave a meeting place
  // behind.
  t1f(w, lt);
  w.meeting_places.insert_or_assign(lt, view.spot);
  const auto& o = w.obj(lt);
  // Copied, because the loop below writes to the same object while car positions still have to be
  // looked up.
  const std::vector<ObjId> vehicles(o.child_list(world::link_names::VEHICLES).begin(), o.child_list(world::link_names::VEHICLES).end());
  const LinkNames& names = links_of(list);
  for (std::size_t i = 0; i < arena.base && i < arena.plans.size(); ++i) {
    const Plan& p = arena.plans[i];
    {
      // Fetched again on each pass, since set_plan_link opens the same object for writing in
      // between.
      auto& records = plans_of(t1f_mut(w, lt), list);
      if (i >= records.size()) break;
      auto& rec = records[i];
      rec.hours = static_cast<std::uint32_t>(p.hours);
      rec.travel = static_cast<std::uint32_t>(p.travel);
      rec.distance = static_cast<std::uint32_t>(p.distance);
      world::destination(rec.head) = p.target.to_saved();
    }
    std::optional<ObjId> car;
    // Without a car, or with a position past the vehicle list, the plan's car link is removed.
    if (p.car && *p.car < vehicles.size()) car = vehicles[*p.car];
    set_plan_link(w, lt, names.car, i, car);
  }
  auto& r = t1f_mut(w, lt);
  r.bombs_counted = view.bombs_counted;
  r.money_own = view.money_own;
  r.load = view.load;
  // The saved slots are rebuilt from nothing, so none from an earlier schedule remain.
  r.slots.clear();
  r.slots_none = false;
  for (const Slot& s : view.slots) {
    person::Type1FSlot out;
    // The model's cells hold arena indexes but the record holds plan ids: a cell with index 2,
    // whose plan has id 57, is saved as 57. A free cell keeps the record's default.
    for (std::size_t h = 0; h < HOURS; ++h)
      if (const auto u = s.hours[h]; u && *u < arena.plans.size())
        out.hours.v[h] = static_cast<std::uint32_t>(arena.plans[*u].id);
    out.plan_id.reset();
    out.pos = s.pos.to_saved();
    out.state = 0;
    r.slots.push_back(std::move(out));
  }
}

// ---- anchors -------------------------------------------------------------------

void keep_anchor_tiles(const world::World& w, BitGrid& g) {
  const auto map = w.place_map_shared();
  const auto [bw, bh] = map->rule_size();
  const std::int64_t fw = world::tiles_across(std::int64_t{bw}), fh = world::tiles_across(std::int64_t{bh});
  // Works only on a grid that spans the whole map in tiles; one of another size, or with no set
  // cells, is left as it is.
  if (world::width_of(g) != fw || world::height_of(g) != fh || gcount(g) == 0) return;
  const std::uint64_t cells = static_cast<std::uint64_t>(fw * fh);
  // Collected first and cleared after the loop, so the grid does not change while its set bits are
  // being read.
  std::vector<std::pair<std::int32_t, std::int32_t>> drop;
  for (std::size_t i : map::territory::set_bits(g)) {
    if (i >= cells) break;
    const auto x = static_cast<std::int32_t>(i % static_cast<std::uint64_t>(fw));
    const auto y = static_cast<std::int32_t>(i / static_cast<std::uint64_t>(fw));
    const std::int32_t cx = world::in_block(x), cy = world::in_block(y);
    // Only the inner three by three tiles of a block are tested; set cells on a block's edge stay.
    if (cx < 1 || cx > 3 || cy < 1 || cy > 3) continue;
    // A tile stays set if it is its own anchor; one that resolves to another tile is dropped.
    if (map::path::tile_anchor(*map, x, y) != map::path::Xy{x, y}) drop.emplace_back(x, y);
  }
  for (auto [x, y] : drop) world::gclear(g, x, y);
}

}  // namespace sim::plans::store
