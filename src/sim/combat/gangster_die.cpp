#include "sim/combat/gangster_die.hpp"

#include <algorithm>
#include <cstring>

#include "base/fatal.hpp"
#include "sim/combat/death_report.hpp"
#include "sim/lifecycle/calls.hpp"
#include "sim/plans/flags.hpp"
#include "sim/world/person.hpp"
#include "sim/world/world.hpp"

namespace sim::combat::gangster_die {

namespace report = formats::save::report;
namespace person = formats::save::objects::person;
using world::object::Class;

void gangster_die(world::Person&, world::World&, people::PeopleRun&) {
  base::not_built("sim::combat::gangster_die::gangster_die");
}

namespace {

report::Rec6 rec6(const formats::save::objects::Pos& p) {
  return {static_cast<std::uint16_t>(p.x), static_cast<std::uint16_t>(p.y), p.f_4, p.f_5};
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
  into.object.b_0b = static_cast<std::uint8_t>(into.object.b_0b + head.f_11);
}

}  // namespace

report::ReportObject report_object(const RouteHead& head) {
  RouteHead h = head;
  plans::flags::set(h, plans::flags::get(h) | plans::flags::DONE);
  report::ReportObject o;
  o.b_00 = h.bits_0c[0];
  o.b_01 = h.bits_0c[1];
  o.w_02 = static_cast<std::uint16_t>(h.f_04);
  o.w_04 = static_cast<std::uint16_t>(h.f_06);
  o.w_06 = static_cast<std::uint16_t>(h.g_79d59c);
  o.w_08 = static_cast<std::uint16_t>(h.f_08);
  o.b_0a = h.f_10;
  o.b_0b = h.f_11;
  o.v_0c = h.f_20;
  o.b_10 = h.f_24;
  o.b_11 = h.f_49;
  o.b_12 = h.f_48;
  o.b_13 = h.f_12;
  o.bitmaps[0] = bitmap(h.grid_28);
  o.bitmaps[1] = bitmap(h.grid_38);
  o.rec_a = rec6(h.pos_14);
  o.rec_b = rec6(h.pos_4a);
  return o;
}

std::optional<ObjId> order_target(const world::World& w, const world::Person& p, const RouteHead& head) {
  if (p.head && world::head_eq(*p.head, head)) return live_link(w, p.id, "route.+0x1C");
  const auto& o = w.obj(p.id);
  if (!hood_class(o.cls)) return std::nullopt;
  if (const auto* hb = o.data.part<person::HoodBase>())
    if (auto t = find_in(w, p.id, hb->routes, route_head, head, "routes_88.+0x1C")) return *t;
  std::optional<std::optional<ObjId>> t;
  if (const auto* lt = o.data.get<Class::T1F>())
    t = find_in(w, p.id, lt->plans_b, plan_head, head, "plans_b.head");
  else if (const auto* lawyer = o.data.get<Class::T1B>())
    t = find_in(w, p.id, lawyer->routes, route_head, head, "routes_110.+0x1C");
  else if (const auto* acc = o.data.get<Class::T1A>())
    t = find_in(w, p.id, acc->routes, route_head, head, "routes_fc.+0x1C");
  return t ? *t : std::nullopt;
}

void report_result_items(world::World& w, const RouteHead& head, std::uint32_t result, const world::Person& p,
                         std::vector<report::Item>& items) {
  if (!(plans::flags::get(head) & plans::flags::PLANNED)) return;
  if (live_link(w, p.id, "+0x74")) {
    ++w.order_serial;
    auto& entries = w.game.report.entries;
    const auto found = std::find_if(entries.begin(), entries.end(), [&](const report::Entry& e) {
      const auto* r = std::get_if<report::WithObject>(&e.data);
      return (e.kind == 0 || e.kind == 7) && r && r->object.w_02 == static_cast<std::uint16_t>(head.f_04);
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
      if (head.f_10 < rows.size()) {
        const auto& row = rows[head.f_10];
        r.object.b_13 = plans::flags::get(head) & plans::flags::REPEAT ? row.byte8 : row.byte7;
      }
      if (const auto target = order_target(w, p, head))
        w.game_links.push(world::object::Link{
            "report.object", {static_cast<std::uint32_t>(entries.size()), 0, 0}, world::object::To{*target}});
      const auto& at = actor ? actor->base.pos : p.pos;
      r.pos_a = death_report::low_byte_if_negative(at.x);
      r.pos_b = death_report::low_byte_if_negative(at.y);
      r.items = items;
      r.value = result;
      e.data = std::move(r);
      entries.push_back(std::move(e));
    }
  }
  if (head.f_10 == 21 || (head.f_10 >= 24 && head.f_10 <= 28))
    lifecycle::calls().gang_part_tile_target(w, head, result, p, order_target(w, p, head));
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
    if (h.f_10 != 16) report_result(w, counter, h, result, p);
}

}  // namespace sim::combat::gangster_die
