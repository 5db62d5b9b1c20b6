#include "sim/law/police_week/fbi_leaders.hpp"

#include <algorithm>
#include <vector>

#include "sim/law/police_week.hpp"
#include "sim/law/police_week/cleanup.hpp"
#include "sim/map/gang_bits/wide.hpp"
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

}  // namespace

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
