#include "sim/combat/gangster_die.hpp"
#include "sim/combat/gangster_die/heir.hpp"

#include <algorithm>
#include <cstring>

#include "base/fatal.hpp"
#include "sim/combat/arrest_marker.hpp"
#include "sim/combat/death_report.hpp"
#include "sim/vehicles/park_car.hpp"
#include "sim/gangs/actions.hpp"
#include "sim/gangs/roster.hpp"
#include "sim/map/tile_controller.hpp"
#include "sim/orders/order_report/order_report.hpp"
#include "sim/people/people_run.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/id_search.hpp"
#include "sim/world/order_flags.hpp"
#include "sim/plans/street_order.hpp"
#include "sim/vehicles/car_riders.hpp"
#include "sim/world/person.hpp"
#include "sim/world/world.hpp"
#include "sim/world/person_links.hpp"
#include "sim/world/route_fields.hpp"
#include "sim/world/life_state.hpp"

namespace sim::combat::gangster_die {

namespace report = formats::save::report;
namespace person = formats::save::objects::person;
using world::object::Class;

namespace {

report::Rec6 rec6(const formats::save::objects::Pos& p) {
  return {static_cast<std::uint16_t>(p.x), static_cast<std::uint16_t>(p.y), p.sx, p.sy};
}

formats::save::names_used::PairBitmap bitmap(const formats::save::objects::BitGrid& g) {
  return {g.w, g.h, g.data.bytes()};
}

std::uint32_t item_id(const report::Item& item) {
  std::uint32_t id = 0;
  std::memcpy(&id, item.data(), sizeof id);
  return id;
}

bool holds_id(const std::vector<report::Item>& items, std::uint32_t id) {
  return std::any_of(items.begin(), items.end(), [&](const report::Item& i) { return item_id(i) == id; });
}

bool in_store(const world::World& w, std::optional<ObjId> id) { return id && *id < w.objects.size(); }

// The first link of the field: its target when it is a live object.
std::optional<ObjId> live_link(const world::World& w, ObjId from, std::string_view field) {
  const auto ref = w.obj(from).link(field);
  if (!ref) return std::nullopt;
  const auto to = ref->to();
  if (!in_store(w, to) || w.is_dead(*to)) return std::nullopt;
  return to;
}

// The first link of the field at place index i: its target, dead or not.
std::optional<ObjId> placed_link(const world::World& w, ObjId from, std::string_view field, std::size_t i) {
  for (const auto& l : w.obj(from).links)
    if (l.field == field && l.at[0] == i) {
      const auto to = l.target.to();
      return in_store(w, to) ? to : std::nullopt;
    }
  return std::nullopt;
}

// The place of the first head equal to the given one, looked up by link.
template <class List, class HeadOf>
std::optional<std::optional<ObjId>> find_in(const world::World& w, ObjId from, const List& list, HeadOf head_of,
                                            const RouteHead& head, std::string_view field) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (world::head_eq(head_of(list[i]), head)) return placed_link(w, from, field, i);
  return std::nullopt;
}

const RouteHead& route_head(const person::Route& r) { return r.head; }
const RouteHead& plan_head(const person::Plan& p) { return p.head; }

bool hood_class(Class c) {
  const auto n = static_cast<std::uint8_t>(c);
  return n >= 20 && n <= 25;
}

void merge(report::WithObject& into, const RouteHead& head, std::uint32_t result, std::vector<report::Item>& items) {
  if (into.value != result) {
    if (into.value == 0) {
      if (result != 1) into.value = result;
    } else if (into.value == 1) {
      into.value = result;
    }
  }
  std::erase_if(items, [&](const report::Item& i) { return holds_id(into.items, item_id(i)); });
  for (const auto& i : items)
    if (!holds_id(into.items, item_id(i))) into.items.push_back(i);
  auto or_bytes = [](std::vector<std::uint8_t>& to, const formats::save::objects::GridBytes& from) {
    const std::size_t n = std::min(to.size(), from.size());
    for (std::size_t k = 0; k < n; ++k) to[k] |= from[k];
  };
  auto& grids = into.object.bitmaps;
  or_bytes(grids[0].data, head.grid_28.data);
  if (grids[1].w == head.grid_38.w && grids[1].h == head.grid_38.h) or_bytes(grids[1].data, head.grid_38.data);
  into.object.men = static_cast<std::uint8_t>(into.object.men + head.men);
}

}  // namespace

report::ReportObject report_object(const RouteHead& head) {
  RouteHead h = head;
  world::order_flags::set(h, world::order_flags::get(h) | world::order_flags::DONE);
  report::ReportObject o;
  o.flags_lo = h.bits_0c[0];
  o.flags_hi = h.bits_0c[1];
  o.order_id = static_cast<std::uint16_t>(h.order_id);
  o.serial = static_cast<std::uint16_t>(h.serial);
  o.w_06 = static_cast<std::uint16_t>(h.g_79d59c);
  o.countdown = static_cast<std::uint16_t>(h.countdown);
  o.order_type = h.order_type;
  o.men = h.men;
  o.value = h.value;
  o.b_10 = h.hire_kind;
  o.b_11 = h.f_49;
  o.b_12 = h.setup_kind;
  o.b_13 = h.f_12;
  o.bitmaps[0] = bitmap(h.grid_28);
  o.bitmaps[1] = bitmap(h.grid_38);
  o.rec_a = rec6(world::destination(h));
  o.rec_b = rec6(h.pos_4a);
  return o;
}

std::optional<ObjId> order_target(const world::World& w, const world::Person& p, const RouteHead& head) {
  if (p.head && world::head_eq(*p.head, head)) return live_link(w, p.id, world::person_links::ROUTE_TARGET);
  const auto& o = w.obj(p.id);
  if (!hood_class(o.cls)) return std::nullopt;
  if (const auto* hb = o.data.part<person::HoodBase>())
    if (auto t = find_in(w, p.id, hb->routes, route_head, head, world::link_names::ROUTES_88_AT_1C)) return *t;
  std::optional<std::optional<ObjId>> t;
  if (const auto* lt = o.data.get<Class::Lieutenant>())
    t = find_in(w, p.id, lt->plans_b, plan_head, head, world::link_names::PLANS_B_HEAD);
  else if (const auto* lawyer = o.data.get<Class::Lawyer>())
    t = find_in(w, p.id, lawyer->routes, route_head, head, world::link_names::ROUTES_110_AT_1C);
  else if (const auto* acc = o.data.get<Class::Accountant>())
    t = find_in(w, p.id, acc->routes, route_head, head, world::link_names::ROUTES_FC_AT_1C);
  return t ? *t : std::nullopt;
}

void report_result_items(world::World& w, const RouteHead& head, std::uint32_t result, const world::Person& p,
                         std::vector<report::Item>& items) {
  if (!(world::order_flags::get(head) & world::order_flags::PLANNED)) return;
  if (world::person_links::live_gang_of(w, p.id)) {
    ++w.order_serial;
    auto& entries = w.game.report.entries;
    const auto found = std::find_if(entries.begin(), entries.end(), [&](const report::Entry& e) {
      const auto* r = std::get_if<report::WithObject>(&e.data);
      return (e.kind == 0 || e.kind == 7) && r && r->object.order_id == static_cast<std::uint16_t>(head.order_id);
    });
    if (found != entries.end()) {
      auto& r = std::get<report::WithObject>(found->data);
      const std::uint32_t grid_id = r.object.bitmaps[0].w;
      if (grid_id != 0 && grid_id == head.grid_28.w) merge(r, head, result, items);
    } else {
      const auto& o = w.obj(p.id);
      const auto* actor = o.data.actor();
      report::Entry e;
      e.kind = (p.hood_flags & 0x1F) == w.player_gang ? 0 : 7;
      e.v_04 = actor ? actor->game_id : p.game_id;
      report::WithObject r;
      r.object = report_object(head);
      const auto& rows = w.tables.crime_types;
      if (head.order_type < rows.size()) {
        const auto& row = rows[head.order_type];
        r.object.b_13 = world::order_flags::get(head) & world::order_flags::REPEAT ? row.byte8 : row.byte7;
      }
      if (const auto target = order_target(w, p, head))
        w.game_links.push(world::object::Link{
            world::link_names::REPORT_OBJECT, {static_cast<std::uint32_t>(entries.size()), 0, 0}, world::object::To{*target}});
      const auto& at = actor ? actor->base.pos : p.pos;
      r.pos_a = death_report::low_byte_if_negative(at.x);
      r.pos_b = death_report::low_byte_if_negative(at.y);
      r.items = items;
      r.value = result;
      e.data = std::move(r);
      entries.push_back(std::move(e));
    }
  }
  if (head.order_type == 21 || (head.order_type >= 24 && head.order_type <= 28))
    orders::order_report::gang_part_tile_target(w, head, result, p, order_target(w, p, head));
}

void report_serial_to_tick(world::World& w, std::uint16_t& counter, const std::function<void()>& operation) {
  const std::uint16_t before = w.order_serial;
  operation();
  counter = static_cast<std::uint16_t>(counter + static_cast<std::uint16_t>(w.order_serial - before));
  w.order_serial = before;
}

void report_result(world::World& w, std::uint16_t& counter, const RouteHead& head, std::uint32_t result,
                   const world::Person& p) {
  report_serial_to_tick(w, counter, [&] {
    std::vector<report::Item> items;
    report_result_items(w, head, result, p, items);
  });
}

void report_orders(world::World& w, std::uint16_t& counter, const world::Person& p, std::uint32_t result) {
  if (p.head) report_result(w, counter, *p.head, result, p);
  const auto& o = w.obj(p.id);
  if (!hood_class(o.cls)) return;
  std::vector<RouteHead> heads;
  if (const auto* hb = o.data.part<person::HoodBase>())
    for (const auto& r : hb->routes) heads.push_back(r.head);
  for (const auto& h : heads)
    if (h.order_type != 16) report_result(w, counter, h, result, p);
}

// ---- deaths and successions ----------------------------------------------------

namespace {

constexpr std::string_view UNEXPECTED_HEIR = "Gangster_die: successor of an unexpected class";
constexpr std::string_view GOALS_KEPT = "Gangster_die: Order_copy keeps the successor's goals";
constexpr std::uint8_t NO_GANG = 15;
constexpr std::uint8_t VEHICLE_GOAL = 10;
constexpr std::uint8_t LEAVING_CAR = 3;

bool leader_class(Class c) { return c == Class::Gangster || c == Class::Lieutenant; }

std::uint16_t& counter_of(people::PeopleRun& run, std::uint16_t& spare) {
  return run.route_counter ? *run.route_counter : spare;
}

void bump(people::PeopleRun& run, std::size_t n = 1) {
  if (run.route_counter) *run.route_counter = static_cast<std::uint16_t>(*run.route_counter + n);
}

void note(people::PeopleRun& run, std::string_view text) {
  if (run.stubs) run.stubs->hit(text);
}

void set_life(world::World& w, ObjId id, std::uint8_t state) {
  if (auto* a = w.obj_mut(id).data.actor()) world::set_life_state(*a, state);
}

// Replaces the heir's links of the prefix by copies of the dead man's.
void copy_links_with(world::World& w, ObjId from, ObjId to, std::string_view prefix) {
  std::vector<world::object::Link> copies;
  for (const auto& l : w.obj(from).links)
    if (l.field.starts_with(prefix)) copies.push_back(l);
  auto& links = w.obj_mut(to).links;
  std::erase_if(links, [&](const world::object::Link& l) { return l.field.starts_with(prefix); });
  links.insert(links.end(), copies.begin(), copies.end());
}

std::optional<std::size_t> marker_of(const people::PeopleRun& run, ObjId id) {
  if (!run.markers) return std::nullopt;
  const auto it = run.markers->person_marker.find(id);
  if (it == run.markers->person_marker.end()) return std::nullopt;
  return it->second;
}

// A tile the dead gangster held goes back to his gang.
void hand_tile_back(world::World& w, ObjId id) {
  const auto& o = w.obj(id);
  const auto* r = leader_class(o.cls) ? o.data.part<person::Type1C>() : nullptr;
  if (!r || !(r->squad_flags & 1)) return;
  const auto* a = o.data.actor();
  const std::int16_t x = static_cast<std::int16_t>(std::uint16_t{a->spot_x});
  const std::int16_t y = static_cast<std::int16_t>(std::uint16_t{a->spot_y});
  if (w.on_map(x, y)) {
    const auto block = static_cast<std::uint32_t>(world::block_index(x, y, w.city_width()));
    const auto tile = static_cast<std::uint32_t>(world::tile_in_block(x, y));
    const auto* b = w.game.city.blocks.get(block);
    const std::size_t tag = b && tile < b->tiles.size() ? b->tiles[tile].body.index() : 0;
    if (tag >= 1 && tag <= 11 && map::tile_controller::controller_of(w, block, tile) == id) {
      const auto gang = world::person_links::live_gang_of(w, id);
      map::tile_controller::set_controller_on(w, w.place_map_shared(), block, tile, gang.has_value(), gang.value_or(0));
    }
  }
  w.obj_mut(id).data.part<person::Type1C>()->squad_flags &= static_cast<std::uint8_t>(~1u);
}

}  // namespace

bool driving(const world::Person& p) {
  if (!p.head || p.goals.empty()) return false;
  const auto& l = world::goals::drive_list(p.goals);
  return !l.empty() && l.front().kind() == VEHICLE_GOAL && l.front().u8(12) != LEAVING_CAR;
}

std::optional<std::uint8_t> life(const world::World& w, ObjId id) {
  if (id >= w.objects.size() || !world::is_person_class(w.obj(id).cls)) return std::nullopt;
  return w.obj(id).data.life_state();
}

std::optional<std::size_t> successor(std::span<const std::uint8_t> states) {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i] == 0) return i;
  return std::nullopt;
}

void leave_owner(world::World& w, ObjId child) {
  if (const auto old = w.obj(child).owner)
    for (auto& list : w.obj_mut(old->id).children)
      if (list.field == old->field) {
        world::id_search::erase(list.ids, child);
        break;
      }
  if (w.obj(child).owner) w.obj_mut(child).owner.reset();
  w.index.dirty = true;
}

void move_child(world::World& w, ObjId child, ObjId parent, std::string_view field) {
  leave_owner(w, child);
  auto& holder = w.obj_mut(parent);
  auto list = std::find_if(holder.children.begin(), holder.children.end(),
                           [&](const world::object::ChildList& c) { return c.field == field; });
  if (list == holder.children.end()) {
    holder.children.push_back({field, {child}});
  } else if (world::id_search::find(list->ids, child) == list->ids.size()) {
    list->ids.push_back(child);
  }
  w.obj_mut(child).owner = world::object::Owner{parent, field};
}

std::optional<ObjId> promote(world::World& w, people::PeopleRun& run, ObjId hood) {
  const auto* carried = w.obj(hood).cls == Class::Hood ? w.obj(hood).data.get<Class::Hood>() : nullptr;
  if (!carried) {
    note(run, UNEXPECTED_HEIR);
    return std::nullopt;
  }
  person::Type1C gangster;
  gangster.base = *carried;
  auto& body = gangster.base.base.base.base;
  body.base.base.kind = 0x1C;
  if (body.route) bump(run);
  body.route.reset();
  auto links = gangs::actions::copied_links(w, hood, {world::person_links::GANG, world::person_links::FORMER_GANG, world::person_links::LIEUTENANT});
  gangs::actions::detach(w, hood);
  plans::street_order::retire(w, run, hood);
  const ObjId id = w.add_object(Class::Gangster, world::object::ObjData(std::move(gangster)));
  gangs::actions::copy_flags64(w, id);
  auto& o = w.obj_mut(id);
  o.links.insert(o.links.end(), links.begin(), links.end());
  for (std::string_view list : {world::link_names::HOODS, world::link_names::CARS, world::link_names::TRUCKS}) o.children.push_back({list, {}});
  w.reindex();
  gangs::roster::refresh_attitudes(w, id);
  w.sync_tile(id);
  return id;
}

void take_over(world::World& w, people::PeopleRun& run, world::Person& dead, ObjId heir, const Inheritance& what) {
  if (what.car) {
    world::person_links::set_car(w, heir, *what.car);
    vehicles::car_riders::add_passenger(w, *what.car, heir);
  }
  if (auto h = run.load(w, heir)) {
    if (dead.head) {
      const std::int16_t serial = dead.head->order_id;
      if (!h->head) {
        bump(run);
        if (run.markers) run.markers->planned.erase({heir, serial});
        h->goals = dead.goals;
      } else if (run.markers) {
        if (run.markers->planned.contains({dead.id, serial}))
          run.markers->planned.insert({heir, serial});
        else
          run.markers->planned.erase({heir, serial});
      }
      if (h->head) note(run, GOALS_KEPT);
      h->head = *dead.head;
      w.obj_mut(dead.id);
      copy_links_with(w, dead.id, heir, world::link_names::ROUTE_PREFIX);
    }
    run.store(w, *h);
  }
  auto hood_part = [&](ObjId id) -> person::HoodBase* {
    const auto n = static_cast<std::uint8_t>(w.obj(id).cls);
    return n >= 20 && n <= 25 ? w.obj_mut(id).data.part<person::HoodBase>() : nullptr;
  };
  if (const auto* from = hood_part(dead.id)) {
    auto copies = from->routes;
    bump(run, copies.size());
    if (auto* to = hood_part(heir)) to->routes = std::move(copies);
  }
  copy_links_with(w, dead.id, heir, world::link_names::ROUTES_88_PREFIX);
  if (auto* ms = run.markers)
    if (auto it = ms->gangster_msgs.find(dead.id); it != ms->gangster_msgs.end()) {
      auto list = std::move(it->second);
      ms->gangster_msgs.erase(it);
      ms->gangster_msgs[heir] = std::move(list);
    }
  const auto members = w.obj(dead.id).child_list(world::link_names::HOODS);
  for (ObjId m : std::vector<ObjId>(members.begin(), members.end())) {
    world::person_links::set_squad_leader(w, m, heir);
    move_child(w, m, heir, world::link_names::HOODS);
  }
  if (const auto k = marker_of(run, dead.id)) {
    auto& ms = *run.markers;
    ms.person_marker.erase(dead.id);
    ms.person_marker[heir] = *k;
    const std::uint8_t state = arrest_marker::street_state(w, dead.id);
    arrest_marker::set_street_state(w, heir, state);
    if (what.mark) set_life(w, dead.id, 2);
    if (*k < ms.markers.size() && !ms.markers[*k].squad)
      ms.markers[*k].add(w, heir);
    else
      ms.squad_add(w, *k, heir);
    if (state == 3) arrest_marker::slot_return(w, run, *k, heir);
    arrest_marker::set_street_state(w, dead.id, 0);
    if (what.mark) set_life(w, dead.id, 0);
  }
  if (what.lieutenant)
    move_child(w, heir, *what.lieutenant, world::link_names::TYPE1C);
  else
    leave_owner(w, heir);
}

SquadSnapshot squad_snapshot(const world::World& w, ObjId leader) {
  SquadSnapshot s;
  const auto hoods = w.obj(leader).child_list(world::link_names::HOODS);
  s.members.assign(hoods.begin(), hoods.end());
  for (ObjId m : s.members) s.states.push_back(life(w, m).value_or(255));
  return s;
}

std::optional<ObjId> heir_of(world::World& w, people::PeopleRun& run, ObjId leader, ObjId member, bool was_driving) {
  for (auto& list : w.obj_mut(leader).children)
    if (list.field == world::link_names::HOODS) std::erase(list.ids, member);
  if (w.obj(member).data.entity() == nullptr || w.obj(member).data.entity()->kind != 0x1D) return member;
  const auto made = promote(w, run, member);
  if (made && was_driving) {
    w.unlink_from_map(*made);
    w.unlink_from_map(member);
  }
  return made;
}

std::optional<ObjId> leave_car(world::World& w, ObjId person) {
  const auto car = world::person_links::live_car_of(w, person);
  if (!car) return std::nullopt;
  vehicles::car_riders::remove_passenger(w, *car, person);
  return car;
}

void finish_marker(world::World& w, people::PeopleRun& run, ObjId person) {
  const auto k = marker_of(run, person);
  if (!k || arrest_marker::street_state(w, person) != 0 || *k >= run.markers->markers.size()) return;
  run.markers->markers[*k].closed = true;
}

void leave_marker(world::World& w, people::PeopleRun& run, ObjId person) {
  if (const auto k = marker_of(run, person)) run.markers->remove_from_marker(w, *k, person);
}

void gangster_die(world::Person& p, world::World& w, people::PeopleRun& run) {
  bool at_wheel = driving(p);
  leave_marker(w, run, p.id);
  hand_tile_back(w, p.id);
  const auto car = leave_car(w, p.id);
  if (!car) at_wheel = false;
  const auto squad = squad_snapshot(w, p.id);
  if (const auto k = successor(squad.states)) {
    const auto heir = heir_of(w, run, p.id, squad.members[*k], at_wheel);
    if (!heir) return;
    take_over(w, run, p, *heir, {car, world::person_links::live_lieutenant_of(w, p.id), true});
  } else {
    if (at_wheel) vehicles::park_car::park_car(w, run, *car);
    if (const auto lt = world::person_links::live_lieutenant_of(w, p.id)) {
      for (ObjId m : squad.members) {
        const auto member = run.load(w, m);
        if (!member || (member->hood_flags & 0x1F) != NO_GANG) {
          move_child(w, m, *lt, world::link_names::HOODS_A);
          continue;
        }
        for (auto& list : w.obj_mut(p.id).children)
          if (list.field == world::link_names::HOODS) std::erase(list.ids, m);
        if (w.obj(m).owner) w.obj_mut(m).owner.reset();
        w.list_add_unique(15, m);
      }
      w.index.dirty = true;
    }
    std::uint16_t spare = 0;
    report_orders(w, counter_of(run, spare), p, 4);
    finish_marker(w, run, p.id);
  }
  world::person_links::set_car(w, p.id, std::nullopt);
}

}  // namespace sim::combat::gangster_die
