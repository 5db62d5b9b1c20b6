/*
 * Empties an ended gang and then buries its object. gang_end_with releases the members, retires
 * the vehicles, gives up the tiles and frees the captives, while retire_gang drops the goal tree
 * and route and moves the object to the graveyard row. The two are separate steps, and neither
 * calls the other. news_entry stands apart and just adds a report entry linked to one or two
 * gangs.
 */
#include "sim/gangs/gang_end.hpp"

#include <cstring>

#include "base/fatal.hpp"
#include "formats/save/objects/gang.hpp"
#include "sim/gangs/actions.hpp"
#include "sim/gangs/roster.hpp"
#include "sim/law/patrol/officer/links.hpp"
#include "sim/map/tile_controller.hpp"
#include "sim/vehicles/vehicle_retire.hpp"
#include "sim/world/captive_links.hpp"
#include "sim/world/person_links.hpp"
#include "sim/world/world.hpp"
#include "sim/world/life_state.hpp"

namespace sim::gangs::gang_end {

namespace {

namespace rec = formats::save::objects::person;
using world::object::Class;

constexpr std::uint8_t GRAVEYARD_ROW = 11;
constexpr std::uint8_t GANG_ROW = 8;

// A snapshot, because the callers detach or release members while they loop, which would change
// the list under them.
std::vector<ObjId> copy(const world::World& w, ObjId holder, std::string_view list) {
  const auto ids = w.obj(holder).child_list(list);
  return {ids.begin(), ids.end()};
}

bool gangster(Class c) {
  const auto v = static_cast<std::uint8_t>(c);
  return v >= 20 && v <= 25;
}

std::uint32_t release_list(world::World& w, ObjId g, std::string_view list) {
  const auto ids = copy(w, g, list);
  for (const ObjId m : ids) release_member(w, g, m);
  return static_cast<std::uint32_t>(ids.size());
}

// Stops the program when the object is not a gang, so the callers use the result unchecked.
rec::Gang& gang_record(world::World& w, ObjId g) {
  auto* r = w.obj(g).cls == Class::Gang ? w.obj_mut(g).data.get<Class::Gang>() : nullptr;
  if (!r) base::fatal("not a gang object");
  return *r;
}

void kinds_of(const rec::TreeNode& n, std::vector<std::uint32_t>& out) {
  out.push_back(n.head.kind_word & 0xFF);
  for (const auto& c : n.children) kinds_of(c, out);
}

}  // namespace

// A dead member is released from the roster, but its gang and former gang links are not touched
// here.
void release_member(world::World& w, ObjId g, ObjId m) {
  const Class c = w.obj(m).cls;
  roster::release(w, g, m);
  if (w.is_dead(m)) return;
  world::person_links::set_gang(w, m, std::nullopt);
  if (c != Class::Gangster && c != Class::Lieutenant) world::person_links::set_former_gang(w, m, g);
}

Counters gang_end_with(world::World& w, ObjId g, bool clear_slot, std::uint32_t slot,
                       const std::optional<world::GangTiles>& leftover) {
  Counters n;
  for (const char* list : {world::link_names::ACCOUNTANT, world::link_names::LAWYER, world::link_names::LIEUTENANTS_A, world::link_names::LIEUTENANTS_B, world::link_names::GANGSTERS}) n.released += release_list(w, g, list);
  for (const ObjId v : copy(w, g, world::link_names::VEHICLES)) {
    vehicles::vehicle_retire::retire_vehicle(w, v, true);
    ++n.vehicles;
  }
  // The slot's tiles are emptied even if another gang now holds the slot; the list pass runs just
  // while the slot still names this gang.
  if (clear_slot && slot < w.gang_slots.size()) {
    if (w.gang_slots[slot].gang == g) map::tile_controller::gang_end_lists(w, g);
    w.gang_slots[slot].tiles = {};
  }
  if (leftover) map::tile_controller::gang_end_tiles(w, g, *leftover);
  for (const char* list : {world::link_names::HOODS_A, world::link_names::HOODS_B}) n.released += release_list(w, g, list);
  for (const ObjId m : copy(w, g, world::link_names::ANY)) {
    actions::detach(w, m);
    ++n.detached;
  }
  // Goes by the gang's index, so the gang's record must still be in place here.
  map::tile_controller::gang_end_scan(w, static_cast<std::uint8_t>(gang_record(w, g).gang_index));
  end_captives(w, g);
  w.reindex();
  return n;
}

// Captives are looked up by path number, so the path links and the paths themselves go after the
// loop. A captive outside classes 20 to 25 keeps its flags.
void end_captives(world::World& w, ObjId g) {
  const std::size_t paths = gang_record(w, g).paths.size();
  for (std::size_t i = 0; i < paths; ++i) {
    const auto to = world::captive_links::captive_of(w, g, i);
    if (!to || !gangster(w.obj(*to).cls)) continue;
    if (auto* h = w.obj_mut(*to).data.part<rec::HoodBase>()) h->flags &= ~((1u << 7) | (1u << 19));
  }
  std::erase_if(w.obj_mut(g).links, [](const auto& l) { return l.field.starts_with(world::link_names::PATHS_PREFIX); });
  gang_record(w, g).paths.clear();
}

std::vector<std::uint32_t> node_kinds(const rec::TreeNode& root) {
  std::vector<std::uint32_t> out;
  kinds_of(root, out);
  return out;
}

// Lowers the count of a kind once per node: a tree with kinds 3, 5 and 5 takes 1 from count 3 and
// 2 from count 5. A gang without a tree still has its stored tree cleared.
void clear_tree(world::World& w, ObjId g) {
  auto* r = w.obj(g).cls == Class::Gang ? w.obj(g).data.get<Class::Gang>() : nullptr;
  if (!r || !r->tree.root) {
    w.store_tree(g, std::nullopt, {});
    return;
  }
  // The kinds are collected before store_tree, as the nodes are needed to know which counts to
  // lower.
  const auto kinds = node_kinds(*r->tree.root);
  w.store_tree(g, std::nullopt, {});
  auto& rec = gang_record(w, g);
  for (const std::uint32_t k : kinds) {
    // Counts are kept as 4-byte values, kind 5 at bytes 20 to 23; kinds past 60 are not counted
    // down.
    if (k > 60) continue;
    std::int32_t v = 0;
    std::memcpy(&v, rec.node_counts.data() + 4 * k, 4);
    // Subtracting as unsigned makes the lowest value wrap instead of overflowing a signed integer;
    // a count of 0 becomes -1.
    v = static_cast<std::int32_t>(static_cast<std::uint32_t>(v) - 1);
    std::memcpy(rec.node_counts.data() + 4 * k, &v, 4);
  }
  rec.tree.root.reset();
  rec.tree.next_number = 0;
  rec.tree.kind_flags.fill(0);
}

void retire_gang(world::World& w, ObjId g) {
  actions::detach(w, g);
  w.list_remove(GANG_ROW, g);
  clear_tree(w, g);
  law::patrol::officer::set_link(w, g, world::link_names::TREE_AT_4, std::nullopt);
  std::erase_if(w.obj_mut(g).links, [](const auto& l) { return l.field.starts_with(world::link_names::ROUTE_PREFIX); });
  if (auto* p = w.obj_mut(g).data.part<rec::Person>()) p->route.reset();
  if (auto* a = w.obj_mut(g).data.actor()) world::set_life_state(*a, 3);
  w.tile_people.leave(g);
  w.list_add_unique(GRAVEYARD_ROW, g);
  // The index is marked stale here, not rebuilt as gang_end_with does.
  w.index.dirty = true;
}

void news_entry(world::World& w, std::uint32_t code, const Subject& s) {
  formats::save::report::Entry e;
  e.kind = code;
  e.data = formats::save::report::Plain{};
  auto& entries = w.game.report.entries;
  entries.push_back(std::move(e));
  // Links refer to the entry by its position. For a pair the second number tells the gangs apart:
  // 0 for the first, 1 for the second.
  const auto i = static_cast<std::uint32_t>(entries.size() - 1);
  if (s.pair) {
    w.game_links.push(world::object::Link{world::link_names::REPORT_PAIR, {i, 0, 0}, world::object::To{s.first}});
    w.game_links.push(world::object::Link{world::link_names::REPORT_PAIR, {i, 1, 0}, world::object::To{s.second}});
  } else {
    w.game_links.push(world::object::Link{world::link_names::REPORT_AT_8, {i, 0, 0}, world::object::To{s.first}});
  }
}

}  // namespace sim::gangs::gang_end
