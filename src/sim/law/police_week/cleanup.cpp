/*
 * Detaches people from routes, cars and queued orders, and supplies the row numbers and text
 * pruning for the weekly clean-up. A route lives in two places, the person's record and the
 * object's links, so the functions here change both together. clear_orders carries most of the
 * logic: it promotes a queued route, renames its links to match, and then decides whether the
 * route survives.
 */
#include "sim/law/police_week/cleanup.hpp"

#include <algorithm>
#include <array>
#include <unordered_set>
#include <utility>

#include "sim/law/force_links.hpp"
#include "sim/world/person_links.hpp"
#include "sim/world/world.hpp"

namespace sim::law::police_week {

namespace {

using world::object::Class;
using world::object::ObjId;
namespace p = formats::save::objects::person;

constexpr std::uint8_t DETECTIVE_DONE_KIND = 32;
constexpr std::uint8_t LEADER_KEEP_KIND = 33;
// Bits 10 to 14 of the route's flag word; clearing them turns 0xFFFF into 0x83FF.
constexpr std::uint16_t ORDER_BITS = 0x7C00;

bool route_link(std::string_view f) { return f.size() >= 6 && f.starts_with(world::link_names::ROUTE_PREFIX); }

std::vector<p::Route>* queued(world::World& w, ObjId id) {
  auto& d = w.obj_mut(id).data;
  if (auto* t = d.get<Class::PoliceSquad>()) return &t->base.routes;
  if (auto* t = d.get<Class::FbiLeader>()) return &t->base.routes;
  return nullptr;
}

}  // namespace

void drop_current_route(world::World& w, ObjId person) {
  const auto n = static_cast<std::uint8_t>(w.obj(person).cls);
  if (n < 11 || n > 30) return;
  auto& o = w.obj_mut(person);
  if (auto* pp = o.data.part<p::Person>()) pp->route.reset();
  std::erase_if(o.links, [](const auto& l) { return route_link(l.field); });
}

void clear_job_link(world::World& w, ObjId person) {
  const Class c = w.obj(person).cls;
  if (c != Class::Accountant && c != Class::Lawyer) return;
  const auto span = w.obj(person).child_list(world::link_names::VEHICLE);
  // Copied because the loop erases from the very list the span views.
  const std::vector<ObjId> cars(span.begin(), span.end());
  for (const ObjId car : cars) {
    for (auto& list : w.obj_mut(person).children)
      if (list.field == world::link_names::VEHICLE) std::erase(list.ids, car);
    auto& owner = w.obj_mut(car).owner;
    // The car loses its owner only if that is still this person; a car already owned by someone
    // else keeps him.
    if (owner && owner->id == person) owner.reset();
  }
}

void clear_link(world::World& w, ObjId id, std::string_view field) {
  std::erase_if(w.obj_mut(id).links, [&](const auto& l) { return l.field == field; });
}

// Works in two stages: the last queued route, if there is one, replaces the current one, and then
// the current route is dropped or stripped of its steps. The second stage also runs with an empty
// queue, on the route already held. The result tells only whether the class qualifies, not whether
// anything changed.
bool clear_orders(world::World& w, ObjId person) {
  const Class c = w.obj(person).cls;
  if (c != Class::PoliceSquad && c != Class::FbiLeader) return false;
  auto* queue = queued(w, person);
  auto& o = w.obj_mut(person);
  auto* pp = o.data.part<p::Person>();
  if (queue && !queue->empty()) {
    // Queued links carry their route's queue index in `at[0]`. With three routes queued the last
    // has index 2, so only queued links with 2 there survive the erase below.
    const auto taken = static_cast<std::uint32_t>(queue->size() - 1);
    p::Route route = std::move(queue->back());
    queue->clear();
    const auto flags = static_cast<std::uint16_t>((route.head.bits_0c[0] | route.head.bits_0c[1] << 8) & ~ORDER_BITS);
    route.head.bits_0c = {static_cast<std::uint8_t>(flags), static_cast<std::uint8_t>(flags >> 8)};
    pp->route = std::move(route);
    // Must run before the renaming: the old route's links go first, since afterwards the promoted
    // links bear the same names and would be erased with them.
    std::erase_if(o.links, [&](const auto& l) {
      if (l.field == world::link_names::ROUTE_STEP || l.field == world::person_links::ROUTE_TARGET) return true;
      return l.field.size() >= 9 && l.field.starts_with("routes_78") && l.at[0] != taken;
    });
    for (auto& l : o.links) {
      if (l.field == world::link_names::ROUTES_78_STEP) l.field = world::link_names::ROUTE_STEP;
      else if (l.field == force_links::QUEUED_TARGET) l.field = world::person_links::ROUTE_TARGET;
      else continue;
      // There is just one current route, so the former queue index becomes 0.
      l.at[0] = 0;
    }
  }
  if (pp->route) {
    const std::uint8_t kind = pp->route->head.order_type;
    // A squad loses its route only for kind 32, whereas a leader loses his for every kind except
    // 33.
    if ((c == Class::PoliceSquad && kind == DETECTIVE_DONE_KIND) || (c == Class::FbiLeader && kind != LEADER_KEEP_KIND)) {
      pp->route.reset();
      std::erase_if(o.links, [](const auto& l) { return route_link(l.field); });
    } else {
      // The route stays but starts without steps. Step links renamed above go as well, while the
      // target link remains.
      pp->route->steps.clear();
      std::erase_if(o.links, [](const auto& l) { return l.field == world::link_names::ROUTE_STEP; });
    }
  }
  return true;
}

bool clear_detective_orders(world::World& w) {
  const auto police = w.lists.police;
  if (!police || *police >= w.objects.size()) return false;
  const auto span = w.obj(*police).child_list(world::link_names::TYPE12_2);
  // Iterates over a copy of the list, so the loop does not depend on it staying unchanged.
  for (const ObjId d : std::vector<ObjId>(span.begin(), span.end())) clear_orders(w, d);
  return true;
}

namespace {

// Pairs of type code and world list row. Types 131 and 139 share row 10, so a row does not
// identify one type.
constexpr std::array<std::pair<std::uint32_t, std::size_t>, 13> BUILDING_LISTS = {
    {{3, 0}, {31, 1}, {33, 2}, {47, 3}, {52, 4}, {65, 5}, {115, 6}, {67, 7}, {68, 8}, {102, 9}, {131, 10}, {139, 10},
     {142, 12}}};
constexpr std::array<std::pair<std::uint32_t, std::size_t>, 11> PLOT_LISTS = {
    {{0, 13}, {1, 14}, {2, 15}, {3, 16}, {5, 18}, {6, 19}, {7, 17}, {8, 20}, {10, 21}, {12, 22}, {13, 23}}};

template <std::size_t N>
std::optional<std::size_t> list_of(const std::array<std::pair<std::uint32_t, std::size_t>, N>& table,
                                   std::uint32_t type) {
  for (const auto& [code, row] : table)
    if (code == type) return row;
  return std::nullopt;
}

}  // namespace

std::optional<std::size_t> building_guard_list(std::uint32_t type) { return list_of(BUILDING_LISTS, type); }
std::optional<std::size_t> plot_guard_list(std::uint32_t type) { return list_of(PLOT_LISTS, type); }

// The two tables hold 24 pairs but 23 different rows, 0 to 23 without 11; sorting first is what
// lets `unique` remove the repeated 10.
std::vector<std::size_t> dead_drop_lists() {
  std::vector<std::size_t> rows;
  for (const auto& [code, row] : BUILDING_LISTS) rows.push_back(row);
  for (const auto& [code, row] : PLOT_LISTS) rows.push_back(row);
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

std::size_t prune_event_texts(world::World& w) {
  using formats::save::objects::chunks::TextRecord;
  std::unordered_set<std::uint32_t> keys;
  // Positions are compared in tiles, five to a block, so a city 40 blocks wide accepts x from 0 to
  // 199.
  const std::int32_t width = static_cast<std::int32_t>(w.game.city.width) * 5;
  const std::int32_t height = static_cast<std::int32_t>(w.game.city.height) * 5;
  for (const auto owner : {w.lists.police, w.lists.fbi}) {
    if (!owner || *owner >= w.objects.size()) continue;
    for (const ObjId id : w.obj(*owner).child_list(world::link_names::EVENTS)) {
      if (id >= w.objects.size()) continue;
      const auto* e = w.obj(id).data.get<Class::CrimeEvent>();
      // The range test also protects the key, because a negative coordinate would wrap when
      // narrowed to 16 bits.
      if (!e || e->pos.x < 0 || e->pos.y < 0 || e->pos.x >= width || e->pos.y >= height) continue;
      keys.insert(TextRecord::key(static_cast<std::uint16_t>(e->pos.x), static_cast<std::uint16_t>(e->pos.y)));
    }
  }
  auto& texts = w.chunk_values.texts;
  const std::size_t before = texts.size();
  // Texts are matched by place alone, so one event on a tile keeps every text of that tile. With
  // no valid events the whole list is emptied.
  std::erase_if(texts, [&](const TextRecord& t) { return !keys.contains(t.place_key); });
  return before;
}

}  // namespace sim::law::police_week
