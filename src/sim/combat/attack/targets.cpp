/*
 * Turns one target into the list of people an attacker can shoot at. The target's kind decides
 * whose list makes up his group, the sight test cuts that group down for the given attacker, and a
 * squad's members are then spread over the result by index. A chosen target ends up packed into a
 * weapon goal.
 */
#include "sim/combat/attack/targets.hpp"

#include <string_view>

#include "sim/law/force_links.hpp"
#include "sim/people/hood_goals/sight.hpp"
#include "sim/world/person.hpp"
#include "sim/world/world.hpp"
#include "sim/world/person_links.hpp"

namespace sim::combat::attack {

namespace {

constexpr std::uint8_t WEAPON_GOAL = 3;

Group led_by(const world::World& w, ObjId lead, std::string_view list) {
  Group g{lead, {lead}};
  for (ObjId m : w.obj(lead).child_list(list)) g.people.push_back(m);
  return g;
}

}  // namespace

// A member whose lookup yields no live leader falls back to a group of one without a leader, which
// targets_and_cursor takes as a lone target.
Group group(const world::World& w, ObjId n) {
  const auto* e = w.obj(n).data.entity();
  const std::uint8_t k = e ? e->kind : 0;
  const Group alone{std::nullopt, {n}};
  auto via = [&](std::optional<ObjId> lead, std::string_view list) { return lead ? led_by(w, *lead, list) : alone; };
  switch (k) {
    case 0x11:
    case 0x13: return via(law::force_links::live_squad_of(w, n), world::link_names::MEMBERS);
    case 0x12:
    case 0x14: return led_by(w, n, world::link_names::MEMBERS);
    case 0x1C: return led_by(w, n, world::link_names::HOODS);
    case 0x1D: return via(world::person_links::live_squad_leader_of(w, n), world::link_names::HOODS);
    case 0x1F:
      if (world::person_links::live_lieutenant_of(w, n) == n) return led_by(w, n, world::link_names::HOODS);
      return via(world::person_links::live_squad_leader_of(w, n), world::link_names::HOODS);
    default: return alone;
  }
}

Targets targets_and_cursor(const world::Person& attacker, world::World& w, const people::PeopleRun& run, ObjId slot) {
  Group g = group(w, slot);
  Targets out;
  // A lone target skips the sight test, so it is returned even when the attacker cannot see it.
  if (!g.leader) {
    out.targets = {slot};
    return out;
  }
  out.leader = g.leader;
  for (std::size_t i = 0; i < g.people.size(); ++i) {
    if (!people::hood_goals::can_see(attacker, w, run, g.people[i])) continue;
    out.targets.push_back(g.people[i]);
    if (out.targets.size() == MAX_TARGETS) {
      // The cursor is taken without a sight test, and stays empty when the tenth target is also
      // the last of the group.
      if (i + 1 < g.people.size()) out.cursor = g.people[i + 1];
      break;
    }
  }
  return out;
}

std::vector<ObjId> targets(const world::Person& attacker, world::World& w, const people::PeopleRun& run, ObjId slot) {
  return targets_and_cursor(attacker, w, run, slot).targets;
}

// With t = 3 and n = 5 the result is 1, 2, 0, 1, 2; with t = 1 it is all zeros. For t = 0 it is
// empty whatever n is, so it must not be indexed by member then.
std::vector<std::size_t> distribute(std::size_t t, std::size_t n) {
  std::vector<std::size_t> out;
  if (t == 0) return out;
  out.reserve(n);
  std::size_t next = t > 1 ? 1 : 0;
  for (std::size_t k = 0; k < n; ++k) {
    out.push_back(next);
    next = next + 1 == t ? 0 : next + 1;
  }
  return out;
}

std::vector<std::size_t> select_targets(std::span<const bool> flags) {
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < flags.size() && out.size() < MAX_TARGETS; ++i)
    if (flags[i]) out.push_back(i);
  return out;
}

world::goals::Goal shoot_goal(std::uint32_t target_plus_one, const std::optional<world::goals::Pos>& spot) {
  world::goals::Goal g = world::goals::Goal::make(WEAPON_GOAL);
  g.set_u32(0x08, target_plus_one);
  g.set_u16(0x0C, 0);
  if (spot) {
    g.set_i16(0x0E, spot->x);
    g.set_i16(0x10, spot->y);
    g.set_u8(0x12, spot->sx);
    g.set_u8(0x13, spot->sy);
  }
  return g;
}

}  // namespace sim::combat::attack
