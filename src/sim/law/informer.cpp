/*
 * Provides the building blocks for informers: where the gangs' doors are, in which order to visit
 * them, which look to take, who belongs to a target and how many of those people are on offer. The
 * doors found by hq_doors have the form pick_waypoints shuffles. gang_walk fixes the order of
 * people on which the sale code's counting, pricing and marking rest. The world is read and not
 * changed here; the random generator is the one thing that advances.
 */
#include "sim/law/informer.hpp"

#include <algorithm>
#include <string_view>
#include <variant>

#include "base/fatal.hpp"
#include "sim/core/rng.hpp"
#include "sim/law/informer_visits.hpp"
#include "sim/people/spawn.hpp"
#include "sim/map/saved_tile.hpp"
#include "sim/world/life_state.hpp"
#include "sim/world/world.hpp"

namespace sim::law::informer {

using world::object::Class;
namespace body = formats::save::city::body;
using Pos = formats::save::objects::Pos;

// The result is indexed by gang slot, so a skipped slot stays empty and does not shift the later
// ones.
std::array<std::optional<Pos>, 4> hq_doors(const world::World& w) {
  std::array<std::optional<Pos>, 4> doors{};
  for (std::size_t g = 0; g < 4 && g < w.gang_slots.size(); ++g) {
    const auto& o = w.obj(w.gang_slots[g].gang);
    const auto* gang = o.data.get<Class::Gang>();
    if (o.cls != Class::Gang || !gang) base::fatal("internal error: entered unreachable code: gang slot holds a gang");
    if (o.data.life_state() == world::life::DEAD) continue;
    const auto at = gang->pos_2d0;
    const auto* tile = map::saved_tile::at(w, at.x, at.y);
    if (!tile) continue;
    const auto& tb = tile->body;
    const auto* k2 = std::holds_alternative<body::Kind2>(tb)   ? &std::get<body::Kind2>(tb).k2
                     : std::holds_alternative<body::Kind4>(tb) ? &std::get<body::Kind4>(tb).k2
                                                               : nullptr;
    // The first anchor word read as signed -1 means there is no door to visit.
    if (!k2 || static_cast<std::int16_t>(k2->rec_56.a) == -1) continue;
    doors[g] = Pos{static_cast<std::int16_t>(k2->rec_56.a), static_cast<std::int16_t>(k2->rec_56.b), k2->rec_56.c,
                   k2->rec_56.d};
  }
  return doors;
}

std::array<Pos, 4> pick_waypoints(const std::array<std::optional<Pos>, 4>& doors, core::rng::GameRng& rng) {
  // The mask gives 0 to 31 and the fold maps 24 to 31 onto 0 to 7, so one draw always suffices.
  // The first eight permutations each own two of the 32 outcomes, the rest one.
  std::uint32_t r = rng.next() & 31;
  if (r >= 24) r -= 24;
  const auto& perm = sim::people::spawn::PERMUTATIONS[r];
  std::array<Pos, 4> slots{};
  slots.fill(sim::people::spawn::empty_pos());
  // Door k goes to place perm[k]: with a permutation 2, 0, 3, 1, door 0 is visited third.
  for (std::size_t k = 0; k < 4; ++k) slots[perm[k]] = doors[k].value_or(sim::people::spawn::empty_pos());
  return slots;
}

std::uint8_t spawn_mode(std::span<const std::uint32_t> values) {
  for (std::uint8_t k = 0; k < 3; ++k)
    if (std::ranges::find(values, k) == values.end()) return k;
  return 3;
}

// Callers take the first few unknown people of this list, so changing the order changes who is
// priced and revealed. Nothing removes duplicates: a person on two lists appears twice.
std::vector<ObjId> gang_walk(const world::World& w, std::uint8_t target) {
  std::vector<ObjId> out;
  if (target == FREE_HOODS) {
    // Row 5 is listed before row 4, and only entities of kind 0x1D are taken.
    for (const std::uint8_t row : {5, 4})
      for (const ObjId id : w.lists.rows[row])
        if (const auto* e = w.obj(id).data.entity(); e && e->kind == 0x1D) out.push_back(id);
    return out;
  }
  if (target >= w.gang_slots.size()) return out;
  const auto add = [&](ObjId owner, std::string_view name) {
    const auto list = w.obj(owner).child_list(name);
    out.insert(out.end(), list.begin(), list.end());
  };
  const auto squad = [&](ObjId member) {
    out.push_back(member);
    add(member, world::link_names::HOODS);
  };
  const ObjId gang = w.gang_slots[target].gang;
  add(gang, world::link_names::HOODS_A);
  add(gang, world::link_names::HOODS_B);
  for (const std::string_view lts : {world::link_names::LIEUTENANTS_A, world::link_names::LIEUTENANTS_B})
    for (const ObjId lt : w.obj(gang).child_list(lts)) {
      out.push_back(lt);
      add(lt, world::link_names::HOODS);
      add(lt, world::link_names::HOODS_A);
      add(lt, world::link_names::HOODS_B);
      for (const ObjId m : w.obj(lt).child_list(world::link_names::TYPE1C)) squad(m);
    }
  for (const ObjId m : w.obj(gang).child_list(world::link_names::GANGSTERS)) squad(m);
  return out;
}

// The halving rounds down, so a level 1 informer offers 0 of a target with 5 unknown people, while
// a level 6 one offers 3.
std::int32_t knows_of(std::size_t unknown, std::int32_t level) {
  if (unknown >= 9) return level;
  if (unknown >= 4 && unknown <= 7) return level / 2;
  return 0;
}

}  // namespace sim::law::informer
