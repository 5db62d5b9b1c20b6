/*
 * Turns the links of a live world back into the reference records of a save. `to_refs` first
 * gathers the set of objects the save will hold, then walks the world's lists; for each object an
 * `r_` function builds the record from an `Lk`, which looks up that object's links by name and
 * place. Ids pass through `saved_id`, which gives none for a target outside the set. The load
 * pairs records and references by position, so lists here must keep the order and the number of
 * the objects written, and an object of an unexpected class ends in `stop`.
 */
#include "sim/lifecycle/refs_out.hpp"

#include <algorithm>

#include "base/text.hpp"
#include "sim/lifecycle/save_out.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/id_set.hpp"
#include "sim/world/world.hpp"

namespace sim::lifecycle::refs_out {

using world::object::Class;
using world::object::Link;
using save_out::show;
using save_out::stop;

namespace {

std::string kid_shown(const world::World& w, ObjId id) { return base::cat(show(id), ": ", show(w.obj(id).data)); }

// Calls `f` on each child that `live_kids` returns and collects the results in that order. The
// element type is whatever `f` returns; the call inside `decltype` is not executed.
template <class F>
auto each_kid(const world::World& w, ObjId id, std::string_view list, F f) {
  std::vector<decltype(f(ObjId{}))> out;
  for (ObjId k : live_kids(w, id, list)) out.push_back(f(k));
  return out;
}

// The same for a plain list of ids. Dead objects leave no gap, so a position in the result counts
// living objects only.
template <class F>
auto each_live(const world::World& w, std::span<const ObjId> ids, F f) {
  std::vector<decltype(f(ObjId{}))> out;
  for (ObjId id : ids)
    if (!w.is_dead(id)) out.push_back(f(id));
  return out;
}

std::uint32_t u32(std::size_t i) { return static_cast<std::uint32_t>(i); }

// The part shared by policemen, FBI agents and the leaders of both. The civilian part and the
// routes are passed separately because the callers take them from records of different classes.
r::Type11Refs t11_parts(const Lk& l, const p::Civilian& civ, const std::vector<p::Route>& routes) {
  return r::Type11Refs{r_civ(l, civ), r_routes(l, "routes_78", routes), l.opt0(world::link_names::AT_88), l.opt0(world::link_names::CHIEF)};
}

// Serves gangsters directly and lieutenants as their base part. It needs `id` as well as the
// links, because the hoods are children of the object.
r::Type1CRefs t1c_parts(const world::World& w, ObjId id, const Lk& l, const p::Type1C& t, const world::id_set::IdSet* written) {
  r::Type1CRefs out;
  out.base = r_hood_parts(l, t.base);
  out.hoods = each_kid(w, id, world::link_names::HOODS, [&](ObjId k) { return r_hood(w, k, written); });
  out.f_154 = l.opt0(world::link_names::AT_154);
  out.routes = r_routes(l, "routes_140", t.routes);
  return out;
}

std::vector<r::VehicleRefs> vehicles(const world::World& w, ObjId id, const world::id_set::IdSet* written) {
  return each_kid(w, id, world::link_names::VEHICLES, [&](ObjId k) { return r_vehicle(w, k, written); });
}

std::vector<r::CrimeEventRefs> events(const world::World& w, ObjId id, const world::id_set::IdSet* written) {
  return each_kid(w, id, world::link_names::EVENTS, [&](ObjId k) { return r_event(w, k, written); });
}

// The link's second place goes out as a single byte, followed by a fixed 1 and the id. A link
// whose target has no id to save is left out.
std::vector<r::EventLink> event_links(const Lk& l, std::string_view key) {
  std::vector<r::EventLink> out;
  for (const Link* k : l.all(key))
    if (auto id = saved_id(l.w, k->target, l.written)) out.push_back(r::EventLink{static_cast<std::uint8_t>(k->at[1]), 1, *id});
  return out;
}

// The record has room for one vehicle, so the first living child in the list is taken, and none if
// there is no such child.
std::optional<r::VehicleRefs> first_vehicle(const world::World& w, ObjId id, const world::id_set::IdSet* written) {
  auto kids = live_kids(w, id, world::link_names::VEHICLE);
  if (kids.empty()) return std::nullopt;
  return r_vehicle(w, kids.front(), written);
}

// Nodes are numbered in the order they are entered, parent before children, through the shared
// counter: the root is 0, its first child 1, that child's child 2, the root's second child 3. The
// links of the tree are keyed by these numbers, so another walking order would attach them to the
// wrong nodes.
r::TreeNodeRefs tree_node(const Lk& l, const p::TreeNode& n, std::uint32_t& number, std::uint32_t gang_id) {
  std::uint32_t me = number++;
  r::TreeNodeRefs out;
  // `find` is asked first because `opt` gives none both for a missing link and for a link with
  // nothing to save. Only a missing link falls back to the gang's id.
  if (l.find(world::link_names::TREE_NODE_AT_10, {me, 0, 0}))
    out.f_10 = l.opt(world::link_names::TREE_NODE_AT_10, {me, 0, 0});
  else
    out.f_10 = gang_id;
  for (const auto& c : n.children) out.children.push_back(tree_node(l, c, number, gang_id));
  out.ids_20 = l.ids(world::link_names::TREE_NODE_AT_20, {me});
  // The kind is the low byte of the word; the upper bits are masked off before it is compared.
  auto kind = n.head.kind_word & 0xFF;
  if (kind == r::NODE_KIND_F8) out.f_8 = l.opt(world::link_names::TREE_NODE_AT_8, {me, 0, 0});
  if (kind == r::NODE_KIND_COURT_CASE && l.w.saved_layout) out.court_case = l.opt(world::link_names::TREE_NODE_AT_C, {me, 0, 0});
  return out;
}

// The objects the save writes: the live members of the world's lists (the
// second mixed-hood list in the saved layout only), the gangs of the slots,
// their deliveries, the police, the FBI, type 0x20 and the train, and their
// live children, their children's children and so on.
world::id_set::IdSet written_objects(const world::World& w) {
  world::id_set::IdSet seen;
  std::vector<ObjId> work;
  // The range test must come before `is_dead`. `insert` reports whether the id is new, so an
  // object reached twice is queued once and a loop among children still ends.
  auto add = [&](ObjId id) {
    if (id < w.objects.size() && !w.is_dead(id) && seen.insert(id)) work.push_back(id);
  };
  for (std::size_t row = 0; row < w.lists.rows.size(); ++row)
    if (row != 6 || w.saved_layout)
      for (ObjId id : w.lists.rows[row]) add(id);
  for (const auto& s : w.gang_slots) {
    add(s.gang);
    for (const auto& d : s.deliveries) add(d.vehicle);
  }
  for (const auto& one : {w.lists.mayor, w.lists.police, w.lists.fbi})
    if (one) add(*one);
  // Goes through the same filter as the rest, so a train id out of range or of a dead object adds
  // nothing.
  add(w.lists.train);
  // The work list is taken from the back. The order does not matter, since the result is a set.
  // Children are followed through all of their lists, whatever the name.
  while (!work.empty()) {
    const ObjId id = work.back();
    work.pop_back();
    for (const auto& list : w.obj(id).children)
      for (ObjId k : list.ids) add(k);
  }
  return seen;
}

// The object's record as class `C`. The dereference relies on `stop` not returning when the class
// is another one.
template <Class C>
const world::object::RecordOf<C>& need(const world::World& w, ObjId id, std::string_view what) {
  auto* r = w.obj(id).data.get<C>();
  if (!r) stop(base::cat("refs_out: ", show(id), " ", what));
  return *r;
}

}  // namespace

// The id to write for a target, or none. A null `written` turns the filter by set off. For a
// resolved target the result is the object's own `game_id`, which may itself be empty.
r::OptId saved_id(const world::World& w, const world::object::Ref& target, const world::id_set::IdSet* written) {
  if (auto to = target.to()) {
    // An object the save does not write would be an id that names nothing.
    if (written && !written->contains(*to)) return std::nullopt;
    return w.obj(*to).game_id;
  }
  // Of the unresolved targets, these two lookups keep their raw id: an unresolved 7 looked up as
  // `CourtCase` is written as 7, while one looked up as `ById` gives none.
  if (auto* u = target.unresolved())
    if (u->lookup == world::object::Lookup::CourtCase || u->lookup == world::object::Lookup::Ignored) return u->id;
  return std::nullopt;
}

// The links of a field whose leading places equal `prefix`, sorted by place. With prefix 2, 1 the
// places 2, 1, 0 and 2, 1, 5 match and 2, 3, 0 does not; an empty prefix matches all links of the
// field.
std::vector<const Link*> Lk::all(std::string_view key, std::span<const std::uint32_t> prefix) const {
  std::vector<const Link*> out;
  for (const Link& l : links) {
    if (l.field != key) continue;
    // A link has three places. The length is tested first, so a longer prefix matches nothing
    // instead of reading past them.
    if (prefix.size() > 3 || !std::equal(prefix.begin(), prefix.end(), l.at.begin())) continue;
    out.push_back(&l);
  }
  // The sort restores the list order from the places, whatever order the links are stored in;
  // links with equal places keep their stored order.
  std::stable_sort(out.begin(), out.end(), [](const Link* a, const Link* b) { return a->at < b->at; });
  return out;
}

// Targets without an id to save are skipped and the list closes up, so a position here can be
// lower than the link's own number.
r::IdList Lk::ids(std::string_view key, std::span<const std::uint32_t> prefix) const {
  r::IdList out;
  for (const Link* l : all(key, prefix))
    if (auto id = saved_id(w, l->target, written)) out.push_back(*id);
  return out;
}

// All three places must match exactly, and the first such link in stored order is the one used.
const Link* Lk::find(std::string_view key, std::array<std::uint32_t, 3> at) const {
  for (const Link& l : links)
    if (l.at == at && l.field == key) return &l;
  return nullptr;
}

r::OptId Lk::opt(std::string_view key, std::array<std::uint32_t, 3> at) const {
  const Link* l = find(key, at);
  return l ? saved_id(w, l->target, written) : std::nullopt;
}

Lk links_of(const world::World& w, ObjId id, const world::id_set::IdSet* written) { return Lk{w, w.obj(id).links, written}; }

std::vector<ObjId> live_kids(const world::World& w, ObjId id, std::string_view list) {
  return save_out::out_kids(w, id, list);
}

// Replaces each listed tile by the position that the city's tile record holds for it. One entry
// comes out for each one going in, in the same order.
std::array<std::vector<r::TilePos>, 5> tile_lists_out(const formats::save::game::GameState& g,
                                                      const world::GangTiles& tiles) {
  const auto& city = g.city;
  auto one = [&](const std::vector<r::TilePos>& list) {
    std::vector<r::TilePos> out;
    out.reserve(list.size());
    for (r::TilePos t : list) {
      auto x = static_cast<std::int16_t>(t.x), y = static_cast<std::int16_t>(t.y);
      // The signs are tested before the positions are used as indices. The comparison with the
      // city's extent is made in 64 bits.
      bool inside = x >= 0 && y >= 0 && std::int64_t{x} < world::tiles_across(std::int64_t{city.width}) &&
                    std::int64_t{y} < world::tiles_across(std::int64_t{city.height});
      const formats::save::city::Block* b = nullptr;
      // Blocks and the tiles inside them are both stored row by row. In a city 10 blocks wide,
      // column 13 and row 7 lie in block 1 * 10 + 2 = 12, at tile 2 * 5 + 3 = 13.
      if (inside) b = city.blocks.get(std::size_t(world::block_of(y)) * city.width + std::size_t(world::block_of(x)));
      std::size_t ti = std::size_t(world::in_block(y)) * 5 + std::size_t(world::in_block(x));
      if (b && ti < b->tiles.size()) {
        const auto& base = b->tiles[ti].base;
        out.push_back(r::TilePos{base.own_x, base.own_y});
      } else {
        // A position outside the city, or without a tile record, is passed on unchanged.
        out.push_back(t);  // the low half is the column, the high half the row
      }
    }
    return out;
  };
  return {one(tiles.tiles_1dc), one(tiles.tiles_1fc), one(tiles.tiles_21c), one(tiles.tiles_23c),
          one(tiles.tiles_25c)};
}

r::ActorRefs r_actor(const Lk& l, const p::Actor& a) {
  r::ActorRefs out;
  // With any of these bits set the record goes out empty, whatever links the actor has.
  if (a.bits_24b != 0) return out;
  for (const Link* k : l.all(world::link_names::AT_2C, std::array<std::uint32_t, 1>{0})) {
    // The limit of three counts ids already taken, not links looked at, so links that yield no id
    // do not use up a place.
    if (out.f_2c.size() == 3) break;
    if (k->target.is_null()) continue;
    if (auto id = saved_id(l.w, k->target, l.written)) out.f_2c.push_back(*id);
  }
  out.count = static_cast<std::uint8_t>(out.f_2c.size());
  out.f_48 = l.opt0(world::link_names::AT_48);
  return out;
}

// Link names are put together from the name of the route list, and `index` is the route's place in
// it; a person's single route uses the name "route" and index 0.
r::RouteRefs r_route(const Lk& l, std::string_view list, std::uint32_t index, const p::Route& route) {
  r::RouteRefs out;
  std::string step_key = base::cat(list, ".step"), f1c_key = base::cat(list, ".+0x1C");
  // Only steps of a kind that has a target get a record, and it carries the step's own number: if
  // just step 2 has one, the result is a single record numbered 2.
  for (std::size_t s = 0; s < route.steps.size(); ++s)
    if (r::has_target(route.steps[s].kind))
      out.steps.push_back(r::StepRefs{u32(s), l.opt(step_key, {index, u32(s), 0})});
  // Stricter than `opt`: the link must be resolved to an object, so the raw ids that `saved_id`
  // would let through are not written here.
  if (const Link* k = l.find(f1c_key, {index, 0, 0}); k && k->target.to()) out.f_1c = saved_id(l.w, k->target, l.written);
  return out;
}

// A route without targets still yields a record, which keeps positions in line with the routes
// themselves.
std::vector<r::RouteRefs> r_routes(const Lk& l, std::string_view list, const std::vector<p::Route>& routes) {
  std::vector<r::RouteRefs> out;
  for (std::size_t i = 0; i < routes.size(); ++i) out.push_back(r_route(l, list, u32(i), routes[i]));
  return out;
}

r::CivRefs r_civ(const Lk& l, const p::Civilian& c) {
  r::CivRefs out;
  out.person.actor = r_actor(l, c.base.base);
  if (c.base.route) out.person.route = r_route(l, "route", 0, *c.base.route);
  return out;
}

r::CivRefs r_civ_of(const world::World& w, ObjId id, const world::id_set::IdSet* written) {
  const auto& d = w.obj(id).data;
  auto n = static_cast<std::uint8_t>(d.cls());
  const p::Civilian* c = d.civilian();
  // The range test relies on the numeric order of the `Class` values from `Civilian` to
  // `Informer`. An object outside it is refused even if it has a civilian part, because its
  // references need a different record.
  if (n < static_cast<std::uint8_t>(Class::Civilian) || n > static_cast<std::uint8_t>(Class::Informer) || !c)
    stop(base::cat("refs_out: ", show(id), " has no civilian part"));
  return r_civ(links_of(w, id, written), *c);
}

r::Type11Refs r_t11(const world::World& w, ObjId id, const world::id_set::IdSet* written) {
  const auto& d = w.obj(id).data;
  Lk l = links_of(w, id, written);
  if (auto* t = d.get<Class::Policeman>()) return t11_parts(l, t->base, t->routes);
  if (auto* t = d.get<Class::FbiAgent>()) return t11_parts(l, t->base, t->routes);
  stop(base::cat("refs_out: ", show(id), " is not type 0x11 / 0x13: ", show(d)));
}

// Squads and FBI leaders fill the same record from different links: "AT_BC" gives `f_a` for a
// squad but `f_b` for an FBI leader, so the two branches cannot be merged by name.
r::Type12Refs r_t12(const world::World& w, ObjId id, const world::id_set::IdSet* written) {
  const auto& d = w.obj(id).data;
  Lk l = links_of(w, id, written);
  r::Type12Refs out;
  if (auto* t = d.get<Class::PoliceSquad>()) {
    out.base = t11_parts(l, t->base.base, t->base.routes);
    out.f_a = l.opt0(world::link_names::AT_BC);
    out.f_b = l.opt0(world::link_names::AT_C0);
  } else if (auto* t = d.get<Class::FbiLeader>()) {
    out.base = t11_parts(l, t->base.base, t->base.routes);
    out.f_a = l.opt0(world::link_names::AT_B8);
    out.f_b = l.opt0(world::link_names::AT_BC);
  } else {
    stop(base::cat("refs_out: ", show(id), " is not type 0x12 / 0x14: ", show(d)));
  }
  // Members are written with `r_t11`, which takes policemen and FBI agents alike, so it serves
  // both kinds of group.
  out.members = each_kid(w, id, world::link_names::MEMBERS, [&](ObjId k) { return r_t11(w, k, written); });
  out.vehicle = first_vehicle(w, id, written);
  return out;
}

r::Type19Refs r_t19(const world::World& w, ObjId id, const world::id_set::IdSet* written) {
  const auto& t = need<Class::DockPerson>(w, id, "is not type 0x19");
  Lk l = links_of(w, id, written);
  return r::Type19Refs{r_civ(l, t.base), l.opt0(world::link_names::AT_70)};
}

// Works from the links and the record part alone and does not check the class, which lets
// accountants, lawyers, plain hoods and gangs share it.
r::HoodBaseRefs r_hood_base(const Lk& l, const p::HoodBase& h) {
  return r::HoodBaseRefs{r_civ(l, h.base), r_routes(l, "routes_88", h.routes), l.opt0(world::link_names::GANG), l.opt0(world::link_names::AT_78),
                         l.opt0(world::link_names::AT_A4)};
}

r::HoodRefs r_hood_parts(const Lk& l, const p::Hood& h) {
  return r::HoodRefs{r_hood_base(l, h.base), l.opt0(world::link_names::AT_BC), l.opt0(world::link_names::AT_C0)};
}

r::HoodRefs r_hood(const world::World& w, ObjId id, const world::id_set::IdSet* written) {
  return r_hood_parts(links_of(w, id, written), need<Class::Hood>(w, id, "is not a hood"));
}

r::Type1ARefs r_t1a(const world::World& w, ObjId id, const world::id_set::IdSet* written) {
  const auto& t = need<Class::Accountant>(w, id, "is not type 0x1A");
  Lk l = links_of(w, id, written);
  return r::Type1ARefs{r_hood_base(l, t.base), r_routes(l, "routes_fc", t.routes), l.opt0(world::link_names::AT_F4)};
}

r::Type1BRefs r_t1b(const world::World& w, ObjId id, const world::id_set::IdSet* written) {
  const auto& t = need<Class::Lawyer>(w, id, "is not type 0x1B");
  Lk l = links_of(w, id, written);
  r::Type1BRefs out;
  out.base = r_hood_base(l, t.base);
  // The order comes from the second place of these links, which `resolve_all` renumbers when it
  // drops some of them.
  out.ids_ac = l.ids(world::link_names::AT_AC, {0});
  // Items and pairs get one entry each, even without a link. A missing item is written as none, a
  // missing pair as id 0.
  for (std::size_t i = 0; i < t.items.size(); ++i) out.items.push_back(l.opt(world::link_names::ITEMS, {u32(i), 0, 0}));
  for (std::size_t i = 0; i < t.pairs.size(); ++i) out.pairs.push_back(l.opt(world::link_names::PAIRS_AT_4, {u32(i), 0, 0}).value_or(0));
  out.routes = r_routes(l, "routes_110", t.routes);
  return out;
}

r::Type1CRefs r_t1c(const world::World& w, ObjId id, const world::id_set::IdSet* written) {
  return t1c_parts(w, id, links_of(w, id, written), need<Class::Gangster>(w, id, "is not type 0x1C"), written);
}

r::Type1FRefs r_t1f(const world::World& w, ObjId id, const world::id_set::IdSet* written) {
  const auto& t = need<Class::Lieutenant>(w, id, "is not type 0x1F");
  Lk l = links_of(w, id, written);
  r::Type1FRefs out;
  out.base = t1c_parts(w, id, l, t.base, written);
  // Only the standing plans store a head reference; the week copies do not.
  auto plans = [&](const std::vector<p::Plan>& list, std::string_view name, bool with_head) {
    std::vector<r::PlanRefs> v;
    std::string head = base::cat(name, ".head"), f58 = base::cat(name, ".+0x58"), f6c = base::cat(name, ".+0x6C");
    for (std::size_t i = 0; i < list.size(); ++i) {
      // The link names start with the name of the plan list, so plan 0 of `plans_a` and plan 0 of
      // `plans_b` keep separate links.
      r::PlanRefs p{std::nullopt, l.opt(f58, {u32(i), 0, 0}), l.opt(f6c, {u32(i), 0, 0})};
      if (with_head) p.head = l.opt(head, {u32(i), 0, 0});
      v.push_back(p);
    }
    return v;
  };
  out.plans_a = plans(t.plans_a, "plans_a", true);
  out.plans_b = plans(t.plans_b, "plans_b", false);
  // Each slot takes two links with the same place but different names, and a slot without links
  // still gets its pair of empty ids.
  for (std::size_t s = 0; s < t.slots.size(); ++s)
    out.slots.push_back(r::SlotPairRefs{l.opt(world::link_names::SLOTS_AT_0, {u32(s), 0, 0}), l.opt(world::link_names::SLOTS_AT_14, {u32(s), 0, 0})});
  out.hoods_a = each_kid(w, id, world::link_names::HOODS_A, [&](ObjId k) { return r_hood(w, k, written); });
  out.hoods_b = each_kid(w, id, world::link_names::HOODS_B, [&](ObjId k) { return r_hood(w, k, written); });
  out.type1c = each_kid(w, id, world::link_names::TYPE1C, [&](ObjId k) { return r_t1c(w, k, written); });
  out.vehicles = vehicles(w, id, written);
  return out;
}

// Chooses the record by the object's class, for lists that mix several kinds of hood. The
// alternative chosen here also tells a reader of the record which kind it is.
r::AnyHoodRefs r_any_hood(const world::World& w, ObjId id, const world::id_set::IdSet* written) {
  switch (w.obj(id).data.cls()) {
    case Class::Accountant: return r_t1a(w, id, written);
    case Class::Lawyer: return r_t1b(w, id, written);
    case Class::Gangster: return r_t1c(w, id, written);
    case Class::Hood: return r_hood(w, id, written);
    case Class::Lieutenant: return r_t1f(w, id, written);
    default: stop(base::cat("refs_out: ", show(id), " (", show(w.obj(id).data), ") is not a hood class"));
  }
}

// There is no class check, as nothing is read from the vehicle's record itself: trams, trucks,
// cars, the train and delivery vehicles all pass through here.
r::VehicleRefs r_vehicle(const world::World& w, ObjId id, const world::id_set::IdSet* written) {
  Lk l = links_of(w, id, written);
  return r::VehicleRefs{l.ids(world::link_names::AT_28, {0}), l.opt0(world::link_names::QUEUE_NEXT), l.opt0(world::link_names::QUEUE_PREV), l.opt0(world::link_names::WAITS_BEHIND)};
}

r::CrimeEventRefs r_event(const world::World& w, ObjId id, const world::id_set::IdSet* written) {
  Lk l = links_of(w, id, written);
  r::CrimeEventRefs out;
  out.f_2c = l.opt0(world::link_names::AT_2C);
  out.f_30 = l.opt0(world::link_names::AT_30);
  out.f_34 = l.opt0(world::link_names::AT_34);
  out.links_3c = event_links(l, world::link_names::JURORS);
  out.victim = l.opt0(world::link_names::VICTIM);
  out.ids_10 = l.ids(world::link_names::PERPETRATORS);
  out.links_1c = event_links(l, world::link_names::WITNESSES);
  return out;
}

r::Type21Refs r_t21(const world::World& w, ObjId id, const world::id_set::IdSet* written) {
  const auto& t = need<Class::PoliceHead>(w, id, "is not type 0x21");
  Lk l = links_of(w, id, written);
  r::Type21Refs out;
  out.civ = r_civ(l, t.base);
  out.events = events(w, id, written);
  // Squads are written group by group as `squad_groups` returns them, and a group without squads
  // still gives an empty list, so groups keep their numbers.
  for (const auto& g : save_out::squad_groups(w, id)) {
    auto& list = out.type12.emplace_back();
    for (ObjId k : g) list.push_back(r_t12(w, k, written));
  }
  out.type11 = each_kid(w, id, world::link_names::TYPE11, [&](ObjId k) { return r_t11(w, k, written); });
  out.ids_70 = l.ids(world::link_names::AT_70, {0});
  out.vehicles = vehicles(w, id, written);
  // The grid has a fixed number of cells, and a cell without links is written as an empty list.
  for (std::uint32_t row = 0; row < r::PATROL_CELLS; ++row) out.grid[row] = l.ids(world::link_names::GRID, {row});
  // The number of groups and of places in each comes from the record, the ids from the links at
  // group and place. Empty places therefore survive a save.
  for (std::size_t i = 0; i < t.items.size(); ++i) {
    auto& group = out.items.emplace_back();
    for (std::size_t j = 0; j < t.items[i].size(); ++j) group.push_back(l.ids(world::link_names::GUARDS, {u32(i), u32(j)}));
  }
  return out;
}

r::Type22Refs r_t22(const world::World& w, ObjId id, const world::id_set::IdSet* written) {
  const auto& t = need<Class::FbiHead>(w, id, "is not type 0x22");
  Lk l = links_of(w, id, written);
  r::Type22Refs out;
  out.civ = r_civ(l, t.base);
  out.events = events(w, id, written);
  // The same functions as for the police: `r_t12` for the leaders and `r_t11` for the agents.
  out.type14 = each_kid(w, id, world::link_names::TYPE14, [&](ObjId k) { return r_t12(w, k, written); });
  out.type13 = each_kid(w, id, world::link_names::TYPE13, [&](ObjId k) { return r_t11(w, k, written); });
  out.ids_b0 = l.ids(world::link_names::AT_B0, {0});
  out.vehicles = vehicles(w, id, written);
  return out;
}

r::Type23Refs r_t23(const world::World& w, ObjId id, const world::id_set::IdSet* written) {
  const auto& t = need<Class::DockGroup>(w, id, "is not type 0x23");
  Lk l = links_of(w, id, written);
  r::Type23Refs out;
  out.civ = r_civ(l, t.base.base);
  out.members = each_kid(w, id, world::link_names::MEMBERS, [&](ObjId k) { return r_t19(w, k, written); });
  // Each pair holds the link's second place and the event's id; a link without an id to save gives
  // no pair.
  for (const Link* k : l.all(world::link_names::NOTED_EVENTS))
    if (auto v = saved_id(w, k->target, written)) out.events.push_back(r::EventPair{k->at[1], *v});
  return out;
}

r::GangRefs r_gang(const world::World& w, ObjId id, const world::id_set::IdSet* written) {
  const auto& g = need<Class::Gang>(w, id, "is not a gang");
  Lk l = links_of(w, id, written);
  r::GangRefs out;
  // Stands in for a gang that no slot refers to, whose five tile lists then come out empty.
  world::GangTiles none;
  const world::GangTiles* tiles = &none;
  for (const auto& s : w.gang_slots)
    if (s.gang == id) {
      tiles = &s.tiles;
      break;
    }
  auto lists = tile_lists_out(w.game, *tiles);
  out.tiles_1dc = std::move(lists[0]);
  out.tiles_1fc = std::move(lists[1]);
  out.tiles_21c = std::move(lists[2]);
  out.tiles_23c = std::move(lists[3]);
  out.tiles_25c = std::move(lists[4]);
  out.base = r_hood_base(l, g.base);
  // One accountant and one lawyer fit in the record, the first living child of each list; without
  // one the field stays empty.
  if (auto k = live_kids(w, id, world::link_names::ACCOUNTANT); !k.empty()) out.t1a = r_t1a(w, k.front(), written);
  if (auto k = live_kids(w, id, world::link_names::LAWYER); !k.empty()) out.t1b = r_t1b(w, k.front(), written);
  out.t1f_a = each_kid(w, id, world::link_names::LIEUTENANTS_A, [&](ObjId k) { return r_t1f(w, k, written); });
  out.t1f_b = each_kid(w, id, world::link_names::LIEUTENANTS_B, [&](ObjId k) { return r_t1f(w, k, written); });
  out.t1c = each_kid(w, id, world::link_names::GANGSTERS, [&](ObjId k) { return r_t1c(w, k, written); });
  out.hoods_a = each_kid(w, id, world::link_names::HOODS_A, [&](ObjId k) { return r_hood(w, k, written); });
  out.hoods_b = each_kid(w, id, world::link_names::HOODS_B, [&](ObjId k) { return r_hood(w, k, written); });
  out.any = each_kid(w, id, world::link_names::ANY, [&](ObjId k) { return r_any_hood(w, k, written); });
  out.vehicles = vehicles(w, id, written);
  for (std::size_t i = 0; i < g.paths.size(); ++i)
    out.paths.push_back(r::GangPathRefs{l.opt(world::link_names::PATHS_AT_4, {u32(i), 0, 0}), l.ids(world::link_names::PATHS_AT_C, {u32(i)})});
  out.tree.f_4 = l.opt0(world::link_names::TREE_AT_4);
  if (g.tree.root) {
    // The count starts at 0 for each gang, as the tree's links belong to that gang alone. The
    // gang's id is the fallback for the nodes, or 0 if it has none.
    std::uint32_t number = 0;
    out.tree.root = tree_node(l, *g.tree.root, number, w.obj(id).game_id.value_or(0));
  }
  return out;
}

std::optional<r::ObjectRefs> r_object(const world::World& w, ObjId id, const world::id_set::IdSet* written) {
  namespace orf = r::object_refs;
  const auto& d = w.obj(id).data;
  // Wraps a record in the box type the variant expects, deduced from the record passed in.
  auto box = [](auto v) { return r::ObjectRefs{formats::save::objects::Box<decltype(v)>(std::move(v))}; };
  switch (d.cls()) {
    case Class::Actor: return r::ObjectRefs{r_actor(links_of(w, id, written), *d.get<Class::Actor>())};
    case Class::Civilian:
    case Class::Judge:
    case Class::Attorney:
    case Class::CityPerson:
    case Class::Mayor:
    case Class::Informer: return box(r_civ_of(w, id, written));
    case Class::Policeman: return box(r_t11(w, id, written));
    case Class::PoliceSquad: return box(r_t12(w, id, written));
    // `T13` and `T14` wrap records of the same types as those of policemen and squads, so that the
    // variant can tell the FBI from the police.
    case Class::FbiAgent: return box(orf::T13{r_t11(w, id, written)});
    case Class::FbiLeader: return box(orf::T14{r_t12(w, id, written)});
    case Class::DockPerson: return box(r_t19(w, id, written));
    case Class::Accountant:
    case Class::Lawyer:
    case Class::Gangster:
    case Class::Hood:
    case Class::Lieutenant: return box(r_any_hood(w, id, written));
    case Class::Gang: return box(r_gang(w, id, written));
    case Class::PoliceHead: return box(r_t21(w, id, written));
    case Class::FbiHead: return box(r_t22(w, id, written));
    case Class::DockGroup: return box(r_t23(w, id, written));
    default: return std::nullopt;
  }
}

r::Refs to_refs(const world::World& w) {
  // With a live goal cache the work is done on a copy of the world. The recursion depends on the
  // copy reporting a live count of 0; otherwise it would not end.
  if (w.objects.goal_cache().live != 0) {
    world::World copy = w;
    return to_refs(copy);
  }
  // The set is built once, before any reference is written, and one pointer to it is passed down
  // through all calls.
  const auto written_set = written_objects(w);
  const world::id_set::IdSet* written = &written_set;
  r::Refs out;
  const auto& blocks = w.game.city.blocks;
  // The last link of each tile of the city.
  std::vector<const world::TileLink*> last(blocks.size() * 25, nullptr);
  // A later link for the same tile replaces an earlier one, and a link outside the city is
  // ignored.
  for (const world::TileLink& t : w.tile_links)
    if (t.block < blocks.size() && t.tile < 25) last[std::size_t{t.block} * 25 + t.tile] = &t;
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    const auto& tiles = blocks[b].tiles;
    for (std::size_t i = 0; i < 25; ++i) {
      // The tiles of a block are stored row by row but visited column by column: step 1 is tile 5,
      // and step 7, column 1 and row 2, is tile 2 * 5 + 1 = 11.
      std::size_t t = (i % 5) * 5 + i / 5;
      const auto& body = tiles.v.at(t).body;
      using namespace formats::save::city::body;
      // These three kinds of tile have no reference record. The other kinds get one even when no
      // link exists, with both ids empty.
      if (std::holds_alternative<Kind0>(body) || std::holds_alternative<Kind0B>(body) ||
          std::holds_alternative<Plain>(body))
        continue;
      r::TileRefs tr{u32(b), static_cast<std::uint8_t>(t), std::nullopt, std::nullopt};
      if (const world::TileLink* k = last[b * 25 + t]) {
        tr.controller = saved_id(w, k->controller, written);
        tr.owner = saved_id(w, k->owner, written);
      }
      out.tiles.push_back(tr);
    }
  }
  const auto& rows = w.lists.rows;
  std::uint32_t number = 0;
  for (ObjId id : rows[11]) {
    if (w.is_dead(id)) continue;
    // The number advances for each living object, before the class is tested, so it is the
    // position among the objects written. With a dead object first, then a living non-actor, then
    // an actor, the actor gets 1. The load looks the record up by this number.
    std::uint32_t n = number++;
    if (!world::object::is_actor(w.obj(id).data.cls())) continue;
    if (auto rec = r_object(w, id, written)) out.objects.push_back(r::ObjectAt{n, std::move(*rec)});
  }
  for (const auto& s : w.gang_slots) {
    r::GangEntry e;
    e.gang = r_gang(w, s.gang, written);
    for (const auto& d : s.deliveries) e.stats.deliveries.push_back(r_vehicle(w, d.vehicle, written));
    e.stats.f_88 = saved_id(w, s.stats_target, written);
    out.gangs.push_back(std::move(e));
  }
  // The variable has the name of the namespace. Before `::` the name still means the namespace,
  // because that lookup ignores variables.
  Lk world{w, w.game_links.links(), written};
  const auto& entries = w.game.report.entries;
  // Each entry yields exactly one record, an empty one for kinds without references, so the list
  // stays as long as the report and positions match.
  for (std::size_t i = 0; i < entries.size(); ++i) {
    namespace rr = r::report_refs;
    const auto& e = entries[i];
    std::uint32_t at = u32(i);
    switch (e.kind) {
      case 0:
      case 4:
      case 7: out.report.push_back(rr::Object{world.opt(world::link_names::REPORT_OBJECT, {at, 0, 0})}); break;
      case 2: {
        auto* m = std::get_if<formats::save::report::MaybeObject>(&e.data);
        if (m && m->object)
          out.report.push_back(rr::Object{world.opt(world::link_names::REPORT_OBJECT, {at, 0, 0})});
        else
          out.report.push_back(rr::None{});
        break;
      }
      case 1:
      case 10:
      case 11:
      // This record has no way to say "none", so a missing link or a target without an id is
      // written as 0.
      case 20: out.report.push_back(rr::Id{world.opt(world::link_names::REPORT_AT_8, {at, 0, 0}).value_or(0)}); break;
      case 9: out.report.push_back(rr::Kind9{world.opt(world::link_names::REPORT_KIND9, {at, 0, 0}).value_or(0)}); break;
      case 19:
        out.report.push_back(rr::Pair{world.opt(world::link_names::REPORT_PAIR, {at, 0, 0}).value_or(0),
                                      world.opt(world::link_names::REPORT_PAIR, {at, 1, 0}).value_or(0)});
        break;
      default: out.report.push_back(rr::None{}); break;
    }
  }
  for (const Link* k : world.all(world::link_names::MOST_WANTED)) {
    // At most six ids are written. Links whose target has no id do not count towards the six.
    if (out.g_1e4.size() == 6) break;
    if (auto id = saved_id(w, k->target, written)) out.g_1e4.push_back(*id);
  }
  for (ObjId id : rows[7])
    if (!w.is_dead(id)) out.t7219.push_back(links_of(w, id, written).opt0(world::link_names::AT_28));
  for (std::uint32_t i = 0; i < r::G_2554_IDS; ++i) out.g_2554[i] = world.opt(world::link_names::RACES, {i, 0, 0});
  const auto& slots = w.game.city.slots;
  // `slot` 0 and 1 choose the first and the second reference of a junction slot; without such a
  // link the reference is none.
  auto slot_ref = [&](std::uint8_t slot, std::uint32_t i) -> r::OptId {
    auto pos = w.game_links.junction_pos(slot, i);
    return pos ? saved_id(w, w.game_links.links()[*pos].target, written) : std::nullopt;
  };
  // Only slots that hold something are written, each under its own index, which the load uses as
  // the place of the two links.
  for (std::size_t i = 0; i < slots.size(); ++i)
    if (slots[i]) out.slots.push_back(r::SlotRefs{u32(i) & 0xFFFF, slot_ref(0, u32(i)), slot_ref(1, u32(i))});
  // The base players are added to those the city's pairs stand for. All of them get four lists,
  // empty where there are no links.
  std::size_t players = w.game.city.pairs.size() + r::BASE_PLAYERS;
  for (std::size_t pi = 0; pi < players; ++pi) {
    r::PlayerRefs pr;
    for (std::uint32_t j = 0; j < 4; ++j) pr.lists[j] = world.ids(world::link_names::PLAYERS, {u32(pi), j});
    out.players.push_back(std::move(pr));
  }
  // The row numbers here and below must be the ones `build_objects` fills. Row 2, the junctions,
  // has no references to write, and rows 7 and 11 were dealt with above.
  out.residents = each_live(w, rows[0], [&](ObjId id) { return r_civ_of(w, id, written); });
  out.t24 = each_live(w, rows[1], [&](ObjId id) { return r_civ_of(w, id, written); });
  out.t23 = each_live(w, rows[3], [&](ObjId id) { return r_t23(w, id, written); });
  out.hoods = each_live(w, rows[4], [&](ObjId id) { return r_hood(w, id, written); });
  out.mixed_a = each_live(w, rows[5], [&](ObjId id) { return r_any_hood(w, id, written); });
  // Row 6 is tied to the same condition as in `written_objects`; if the two differed, ids and
  // records would disagree about which hoods are in the save.
  if (w.saved_layout) out.mixed_b = each_live(w, rows[6], [&](ObjId id) { return r_any_hood(w, id, written); });
  out.actors = each_live(w, rows[8], [&](ObjId id) {
    const auto* a = w.obj(id).data.actor();
    if (!a) stop(base::cat("refs_out: ", kid_shown(w, id), " is not an actor"));
    return r_actor(links_of(w, id, written), *a);
  });
  out.t15 = each_live(w, rows[9], [&](ObjId id) { return r_civ_of(w, id, written); });
  out.t16 = each_live(w, rows[10], [&](ObjId id) { return r_civ_of(w, id, written); });
  if (w.lists.fbi) out.t22 = r_t22(w, *w.lists.fbi, written);
  if (w.lists.police) out.t21 = r_t21(w, *w.lists.police, written);
  if (w.lists.mayor) out.t20 = r_civ_of(w, *w.lists.mayor, written);
  out.train = r_vehicle(w, w.lists.train, written);
  out.trams = each_live(w, rows[12], [&](ObjId id) { return r_vehicle(w, id, written); });
  out.trucks = each_live(w, rows[13], [&](ObjId id) { return r_vehicle(w, id, written); });
  out.cars = each_live(w, rows[14], [&](ObjId id) { return r_vehicle(w, id, written); });
  return out;
}

}  // namespace sim::lifecycle::refs_out
