#include "sim/law/captive_week.hpp"

#include <algorithm>
#include <array>

#include "sim/gangs/actions.hpp"
#include "sim/world/world.hpp"

namespace sim::law::captive_week {

namespace {

using world::ObjId;
using world::object::Class;
namespace p = formats::save::objects::person;

constexpr std::uint32_t NO_SLOT = 15;

std::vector<ObjId> copy_of(const world::World& w, ObjId id, std::string_view list) {
  const auto l = w.obj(id).child_list(list);
  return {l.begin(), l.end()};
}

// Takes the person out of the object's first list of that name; true when
// it held him.
bool take_out(world::World& w, ObjId from, std::string_view list, ObjId person) {
  const auto held = w.obj(from).child_list(list);
  if (std::ranges::find(held, person) == held.end()) return false;
  for (auto& l : w.obj_mut(from).children)
    if (l.field == list) {
      std::erase(l.ids, person);
      break;
    }
  return true;
}

bool gang_people(Class c) {
  return c == Class::T1A || c == Class::T1B || c == Class::T1C || c == Class::Hood || c == Class::Gang ||
         c == Class::T1F;
}

// The squad is the dead person: its members go to the lieutenant's
// "hoods_a" (or lose their owner) and leave the squad's links.
void dissolve(world::World& w, ObjId lieutenant, ObjId squad) {
  for (const ObjId m : copy_of(w, squad, "hoods")) {
    take_out(w, squad, "hoods", m);
    const auto& o = w.obj(m);
    const auto* h = gang_people(o.cls) ? o.data.part<p::HoodBase>() : nullptr;
    if (h && (h->flags & 0x1F) != NO_SLOT) {
      gangs::actions::attach(w, m, lieutenant, "hoods_a");
    } else {
      w.obj_mut(m).owner.reset();
    }
    gangs::actions::clear_links(w, m, {"+0xBC"});
  }
  gangs::actions::clear_links(w, squad, {"+0x154"});
  take_out(w, lieutenant, "type1c", squad);
}

}  // namespace

Unlinked unlink_member_with(world::World& w, ObjId q, ObjId person, bool gz1) {
  for (const std::string_view list : {"t1a", "t1b", "hoods_a", "hoods_b"})
    if (take_out(w, q, list, person)) return {{q, list}};
  Unlinked out;
  for (const std::string_view list : {"t1f_a", "t1f_b"}) {
    for (const ObjId t : copy_of(w, q, list)) {
      if (t == person) {
        take_out(w, q, list, person);
        return {{q, list}};
      }
      if (take_out(w, t, "hoods", person)) return {{t, "hoods"}};
      if (take_out(w, t, "hoods_a", person)) return {{t, "hoods_a"}};
      if (take_out(w, t, "hoods_b", person)) {
        out.push_back({t, "hoods_b"});
        if (gz1) return out;
      } else if (!gz1) {
        return out;
      }
      for (const ObjId r : copy_of(w, t, "type1c")) {
        if (take_out(w, r, "hoods", person)) {
          out.push_back({r, "hoods"});
          return out;
        }
        if (r == person) {
          dissolve(w, t, r);
          out.push_back({t, "type1c"});
          return out;
        }
      }
    }
  }
  return out;
}

std::pair<std::uint8_t, std::uint8_t> assault_values(const world::World& w, std::span<const ObjId> people) {
  std::uint8_t strength = 0, second = 0;
  for (const ObjId id : people) {
    const auto& o = w.obj(id);
    if (!gang_people(o.cls)) continue;
    if (o.cls == Class::Hood || o.cls == Class::T1C || o.cls == Class::T1F)
      if (const auto* h = o.data.part<p::Hood>()) strength = std::max(strength, h->skills[1]);
    if (const auto* h = o.data.part<p::HoodBase>()) second = std::max(second, h->intelligence);
  }
  return {strength, second};
}

Unlinked unlink_member(world::World& w, ObjId q, ObjId person) { return unlink_member_with(w, q, person, fix_gz1()); }

}  // namespace sim::law::captive_week
