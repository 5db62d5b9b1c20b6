#include "sim/law/police_week/fbi_leaders.hpp"

#include <algorithm>
#include <vector>

#include "sim/combat/gangster_die/heir.hpp"
#include "sim/gangs/actions.hpp"
#include "sim/law/police_week.hpp"
#include "sim/law/police_week/cleanup.hpp"
#include "sim/map/gang_bits/wide.hpp"
#include "sim/vehicles/vehicle_retire.hpp"
#include "sim/world/world.hpp"

namespace sim::law::police_week {

using world::object::Class;
using world::object::ObjId;

namespace {

constexpr std::uint8_t SAME_GANG_TWICE = 10;

std::vector<ObjId> ids(std::span<const ObjId> s) { return {s.begin(), s.end()}; }

// The officer's stored bits: the flag byte of policemen and detectives, the
// 24 bits of agents and leaders.
void cool_officer(world::World& w, ObjId id) {
  auto& data = w.obj_mut(id).data;
  if (auto* p = data.part<formats::save::objects::person::Type11>()) {
    p->bits_90 = static_cast<std::uint8_t>(cool_down(p->bits_90));
  } else if (auto* a = data.part<formats::save::objects::person::Type13>()) {
    auto& b = a->bits_90;
    const std::uint32_t v = cool_down(b[0] | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16);
    b = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16)};
  }
}

using formats::save::objects::person::Type13;

constexpr std::uint8_t AGENT_KIND = 19, LEADER_KIND = 20;

// The agent part a rebuilt agent or leader takes. The order serial counter
// rises by the routes carried over.
Type13 rebuilt(world::World& w, const Type13& a, std::uint8_t kind) {
  Type13 out;
  out.base = a.base;
  out.base.base.base.base.kind = kind;
  out.f_70 = a.f_70;
  out.f_73 = a.f_73;
  out.bits_90 = a.bits_90;
  out.routes = a.routes;
  const std::size_t carried = a.routes.size() + (a.base.base.route ? 1 : 0);
  w.order_serial = static_cast<std::uint16_t>(w.order_serial + carried);
  return out;
}

void drop_children(world::object::Object& o, std::initializer_list<std::string_view> names) {
  std::erase_if(o.children, [&](const world::object::ChildList& c) {
    return std::find(names.begin(), names.end(), c.field) != names.end();
  });
}

}  // namespace

void leader_to_pool(world::World& w, ObjId fbi, ObjId leader, bool keep_cars) {
  gangs::actions::clear_links(w, leader, {"+0xBC", "+0xB8", "+0x88"});
  for (const ObjId car : ids(w.obj(leader).child_list("vehicle"))) {
    if (!keep_cars) {
      vehicles::vehicle_retire::retire_vehicle(w, car, false);
    } else if (w.obj(car).owner && w.obj(car).owner->id == leader) {
      combat::gangster_die::leave_owner(w, car);
    } else {
      for (auto& c : w.obj_mut(leader).children)
        if (c.field == "vehicle") std::erase(c.ids, car);
    }
  }
  const auto* part = w.obj(leader).cls == Class::T14 ? w.obj(leader).data.part<Type13>() : nullptr;
  if (!part) {
    combat::gangster_die::move_child(w, leader, fbi, "type13");
    return;
  }
  Type13 agent = rebuilt(w, *part, AGENT_KIND);
  auto links = w.obj(leader).links;
  gangs::actions::retire(w, leader);
  drop_children(w.obj_mut(leader), {"members", "vehicle"});
  const ObjId id = w.add_object(Class::T13, world::object::ObjData(std::move(agent)), world::object::Owner{fbi, "type13"});
  w.obj_mut(id).links = std::move(links);
}

std::optional<ObjId> fbi_new_leader(world::World& w, ObjId fbi) {
  const auto pool = w.obj(fbi).child_list("type13");
  if (pool.empty()) return std::nullopt;
  const std::uint32_t r = w.rng.next();
  const ObjId agent = pool[r % pool.size()];
  const auto* part = w.obj(agent).cls == Class::T13 ? w.obj(agent).data.part<Type13>() : nullptr;
  if (!part) return std::nullopt;
  formats::save::objects::person::Type14 leader;
  leader.base = rebuilt(w, *part, LEADER_KIND);
  auto& route = leader.base.base.base.route;
  const bool dropped = route && route->head.pos_14.x == -1 && route->head.f_10 == 0;
  if (dropped) route.reset();
  std::vector<world::object::Link> links;
  for (const auto& l : w.obj(agent).links)
    if (l.field != "+0x88" && !(dropped && l.field.starts_with("route."))) links.push_back(l);
  combat::gangster_die::leave_owner(w, agent);
  gangs::actions::retire(w, agent);
  const ObjId id = w.add_object(Class::T14, world::object::ObjData(std::move(leader)));
  auto& o = w.obj_mut(id);
  o.links = std::move(links);
  o.children.push_back({"members", {}});
  return id;
}

std::uint32_t cool_down(std::uint32_t bits) {
  std::uint32_t out = (bits & 0x0F) << 4;
  for (std::uint32_t i = 0; i < 4; ++i) {
    std::uint32_t c = bits >> (8 + 4 * i) & 15;
    if ((bits >> i & 1) && (bits >> (4 + i) & 1)) {
      c = SAME_GANG_TWICE;
    } else if (c > 0) {
      --c;
    }
    out |= c << (8 + 4 * i);
  }
  return out;
}

void walk_leaders(world::World& w, ObjId fbi, const std::function<void(ObjId)>& week) {
  for (std::size_t i = 0;;) {
    const auto before = w.obj(fbi).child_list("type14");
    if (i >= before.size()) return;
    const ObjId l = before[i];
    week(l);
    const auto after = w.obj(fbi).child_list("type14");
    if (std::find(after.begin(), after.end(), l) != after.end()) {
      ++i;
    } else if (!fix_qz10() && i != 0) {
      return;
    }
  }
}

void leader_give_order(world::World& w, ObjId leader, const formats::save::objects::person::RouteHead& head) {
  if (w.obj(leader).cls != Class::T14) return;
  if (auto* a = w.obj_mut(leader).data.part<formats::save::objects::person::Type13>())
    a->routes.push_back({head, {}});
}

bool clear_leader_orders(world::World& w) {
  if (!w.lists.t22) return false;
  for (const ObjId l : ids(w.obj(*w.lists.t22).child_list("type14"))) clear_orders(w, l);
  return true;
}

bool fbi_week_processing(world::World& w) {
  if (!w.lists.t22) return false;
  const ObjId fbi = *w.lists.t22;
  std::vector<ObjId> people;
  for (const ObjId l : w.obj(fbi).child_list("type14")) {
    people.push_back(l);
    for (const ObjId m : w.obj(l).child_list("members")) people.push_back(m);
  }
  for (const ObjId a : w.obj(fbi).child_list("type13")) people.push_back(a);
  for (const ObjId id : people) {
    const Class c = w.obj(id).cls;
    if (c >= Class::T11 && c <= Class::T14) cool_officer(w, id);
    map::gang_bits::fbi_cool_down(w, id);
  }
  if (auto* r = w.obj(fbi).cls == Class::T22 ? w.obj_mut(fbi).data.get<Class::T22>() : nullptr)
    for (std::size_t g = 0; g < 8; ++g) {
      auto& alert = r->f_166[g];
      if (r->f_15e[g] >= 2 && r->f_162[g] >= 2) {
        alert = 5;
      } else if (alert > 0) {
        --alert;
      }
      r->f_15e[g] = r->f_162[g];
      r->f_162[g] = 0;
    }
  return true;
}

}  // namespace sim::law::police_week
