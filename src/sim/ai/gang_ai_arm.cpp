/*
 * Gives a gang's people weapons according to how dangerous their jobs are. gang_ai_arm has
 * arm_scores rate the people under both lieutenant lists, sorts the entries, deals out codes from
 * the gang's stock in that order and sets them with set_weapon. A score is the danger of a
 * person's or leader's jobs plus the person's own skill, where danger depends on the order type
 * and on whose territory it touches. The sort and set_weapon both use the world's random
 * generator, so their order matters for reproducible results.
 */
#include "sim/ai/gang_ai_arm.hpp"

#include <algorithm>
#include <initializer_list>

#include "base/fatal.hpp"
#include "formats/save/objects/gang.hpp"
#include "formats/save/objects/person_people.hpp"
#include "formats/save/objects/person_staff.hpp"
#include "sim/map/territory.hpp"
#include "sim/plans/store.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/grid.hpp"
#include "sim/world/person.hpp"
#include "sim/world/route_fields.hpp"
#include "sim/world/world.hpp"

namespace sim::ai::gang_ai_arm {

namespace {
using world::object::Class;
namespace rec = formats::save::objects::person;
using formats::save::objects::BitGrid;

bool any_of(std::uint8_t t, std::initializer_list<std::uint8_t> set) { return std::ranges::find(set, t) != set.end(); }

// Returns 2 if another gang's grid is hit, 1 if only the slot's own is, and 3 if none is. An own
// hit does not end the loop, because a later grid may still belong to a rival that is hit too.
std::uint8_t walk(const Grids& grids, std::uint32_t slot, auto&& hit) {
  bool own = false;
  for (std::size_t i = 0; i < grids.size(); ++i) {
    if (!hit(*grids[i])) continue;
    if (i != slot) return 2;
    own = true;
  }
  return own ? 1 : 3;
}

std::int32_t weight(const rec::RouteHead& head) {
  switch (head.order_type) {
    case 1: return 5;
    case 14: return 20;
    case 21: return 10;
    case 23: return 30;
    case 26: return (head.bits_0c[0] & 0x10) != 0 ? 10 : 20;
    default: return 1;
  }
}

// Risk 2, another gang's ground, adds the most: 5, against 1 for own ground and 2 for ground where
// no grid is hit.
std::int32_t bonus(std::uint8_t risk) { return risk == 1 ? 1 : risk == 3 ? 2 : 5; }

// The tile of a live object with an entity.
std::optional<TilePos> tile_of(const world::World& w, std::optional<ObjId> id) {
  if (!id || *id >= w.objects.size() || w.is_dead(*id)) return std::nullopt;
  const auto* e = w.obj(*id).data.entity();
  if (!e) return std::nullopt;
  return TilePos{e->pos.x, e->pos.y};
}

// Links are matched by field name and list position, so the place passed in must be the index of
// the route or slot it belongs to.
std::optional<ObjId> link_at(const world::World& w, ObjId id, std::string_view field, std::uint32_t place) {
  for (const auto& l : w.obj(id).links)
    if (l.field == field && l.at[0] == place && l.at[1] == 0) return l.target.to();
  return std::nullopt;
}

std::int32_t skill(const world::World& w, ObjId id) {
  const Class c = w.obj(id).cls;
  if (c != Class::Gangster && c != Class::Hood && c != Class::Lieutenant) return 0;
  const auto* h = w.obj(id).data.part<rec::Hood>();
  return h ? h->skills[7] : 0;
}
}  // namespace

Grids territory_grids(const world::World& w) {
  Grids out;
  for (std::size_t i = 0; i < std::min<std::size_t>(w.gang_slots.size(), 4); ++i) {
    const ObjId g = w.gang_slots[i].gang;
    const auto* gang = g < w.objects.size() ? w.obj(g).data.get<Class::Gang>() : nullptr;
    // A slot without a usable gang still gets an empty grid, since walk compares list positions
    // with the slot number. It is static because the list holds pointers.
    static const BitGrid none;
    out.push_back(gang ? &gang->grid_b : &none);
  }
  return out;
}

// Depending on the order type, checks either the destination's block or the overlap of the whole
// area with each gang's grid; types in neither list give 3. Type 19 uses the target's tile in
// place of the destination when there is one.
std::uint8_t order_risk(std::uint8_t t, std::int32_t x, std::int32_t y, const BitGrid& area,
                        const std::optional<TilePos>& target, std::uint32_t slot, const Grids& grids) {
  if (grids.empty()) return 3;
  const auto [px, py] = t == 19 && target ? *target : TilePos{x, y};
  const std::int32_t bx = world::block_of(static_cast<std::int16_t>(px)), by = world::block_of(static_cast<std::int16_t>(py));
  const auto block = [&] {
    return walk(grids, slot, [&](const BitGrid& g) {
      return static_cast<std::uint32_t>(bx) < g.w && static_cast<std::uint32_t>(by) < g.h && world::gbit(g, bx, by);
    });
  };
  const auto territory = [&] {
    return walk(grids, slot, [&](const BitGrid& g) { return map::territory::overlaps(g, area); });
  };
  // A negative block cannot be looked up, so only the types judged by area can still give
  // something other than 3.
  if (bx < 0 || by < 0) {
    if (target) return any_of(t, {7, 12, 14, 15, 18}) ? territory() : 3;
    return any_of(t, {7, 12, 14, 15, 18, 19}) ? territory() : 3;
  }
  if (t >= 32) return 3;
  if (target) {
    if (any_of(t, {0, 1, 2, 6, 8, 9, 13, 16, 17, 19, 21, 25, 27, 28, 31})) return block();
    return any_of(t, {7, 12, 14, 15, 18}) ? territory() : 3;
  }
  if (any_of(t, {0, 1, 2, 6, 8, 9, 13, 16, 17, 21, 25, 27, 28, 31})) return block();
  return any_of(t, {7, 12, 14, 15, 18, 19}) ? territory() : 3;
}

// An order of type 1 in a rival's block gives 5 + 5 = 10; one of type 14 whose area overlaps only
// the gang's own grid gives 20 + 1 = 21.
std::int32_t job_danger(const rec::RouteHead& head, const std::optional<TilePos>& target, std::uint32_t slot,
                        const Grids& grids) {
  return weight(head) +
         bonus(order_risk(head.order_type, world::destination(head).x, world::destination(head).y, head.grid_28, target, slot, grids));
}

std::int32_t person_danger(const world::World& w, ObjId person, std::uint32_t slot, const Grids& grids) {
  const auto n = static_cast<std::uint8_t>(w.obj(person).cls);
  if (n < 20 || n > 25) return 0;
  const auto* hb = w.obj(person).data.part<rec::HoodBase>();
  if (!hb) return 0;
  std::int32_t sum = 0;
  for (std::size_t i = 0; i < hb->routes.size(); ++i) {
    const auto target = tile_of(w, link_at(w, person, world::link_names::ROUTES_88_AT_1C, static_cast<std::uint32_t>(i)));
    sum += job_danger(hb->routes[i].head, target, slot, grids);
  }
  return sum;
}

// Hoods get their leader's danger plus their own skill, and the lieutenant gets 20 on top. People
// in the lieutenant's slots are rated by the plans named in their hours instead.
std::vector<ArmEntry> lieutenant_scores_from(world::World& w, std::uint32_t slot, ObjId lt,
                                             std::optional<std::uint32_t>& last_hour) {
  const Grids grids = territory_grids(w);
  std::vector<ArmEntry> out;
  const auto entry = [&](std::int32_t score, ObjId id) { out.push_back(ArmEntry{score, static_cast<std::int32_t>(id)}); };
  const std::int32_t u = person_danger(w, lt, slot, grids);
  entry(u + skill(w, lt) + 20, lt);
  for (ObjId m : w.obj(lt).child_list(world::link_names::HOODS)) entry(u + skill(w, m), m);
  for (ObjId s : w.obj(lt).child_list(world::link_names::TYPE1C)) {
    const std::int32_t v = person_danger(w, s, slot, grids);
    entry(v + skill(w, s), s);
    for (ObjId m : w.obj(s).child_list(world::link_names::HOODS)) entry(v + skill(w, m), m);
  }
  const auto* r = w.obj(lt).data.get<Class::Lieutenant>();
  if (!r) return out;
  for (std::size_t j = 0; j < r->slots.size(); ++j) {
    const auto p = link_at(w, lt, world::link_names::SLOTS_AT_0, static_cast<std::uint32_t>(j));
    if (!p || *p == lt || *p >= w.objects.size()) continue;
    std::int32_t sum = 0;
    for (const auto& hour : r->slots[j].hours) {
      // A run of the same plan id counts once: hours 7, 7, empty, 7, 8 add plans 7 and 8 once
      // each. last_hour is carried into the next slot and, through arm_scores, the next
      // lieutenant, so the visiting order affects scores.
      if (!hour || hour == last_hour) continue;
      last_hour = hour;
      const auto& plans = r->plans_b;
      const auto k = std::ranges::find_if(plans, [&](const rec::Plan& x) { return x.plan_id == *hour; });
      if (k == plans.end()) continue;
      const auto index = static_cast<std::size_t>(k - plans.begin());
      sum += job_danger(k->head, tile_of(w, plans::store::plan_link(w, lt, world::link_names::PLANS_B_HEAD, index)), slot, grids);
    }
    entry(sum + skill(w, *p), *p);
  }
  return out;
}

std::vector<ArmEntry> lieutenant_scores(world::World& w, std::uint32_t slot, ObjId lt) {
  std::optional<std::uint32_t> last_hour;
  return lieutenant_scores_from(w, slot, lt, last_hour);
}

// Weapons 1 to 3 get a random level of 1 to 3; 4, 5, 9, 10 and 11 keep level 0, and other codes
// become 0. The draw comes before the class check, so it is spent even when the person cannot be
// armed.
void set_weapon(world::World& w, ObjId person, std::uint8_t weapon) {
  std::uint8_t level = 0;
  if (weapon >= 1 && weapon <= 3)
    level = static_cast<std::uint8_t>(w.rng.next() % 3 + 1);
  else if (weapon > 3 && weapon != 4 && weapon != 5 && weapon != 9 && weapon != 10 && weapon != 11)
    weapon = 0;
  const Class c = w.obj(person).cls;
  if (c != Class::Gangster && c != Class::Hood && c != Class::Lieutenant) return;
  auto& data = w.obj_mut(person).data;
  if (auto* h = data.part<rec::Hood>()) {
    h->weapon = weapon;
    // The level goes into the flag word's two low bits; the rest of the word
    // (a squad leader's mark among it) stays, or an armed leader's squad
    // would never be stepped again.
    auto& flags = h->base.base.bits_64;
    const std::uint32_t word = (world::flags64_from_saved(flags) & ~3u) | level;
    flags = world::flags64_to_saved(word);
  }
  if (auto* e = data.entity()) {
    // The level replaces the sprite's place within its group of four: sprite 13 with level 3
    // becomes 12 + 3 = 15.
    const auto kept = static_cast<std::int16_t>(static_cast<std::int16_t>(e->sprite) / 4 * 4);
    e->sprite = static_cast<std::uint16_t>(kept + level);
  }
}

Scores arm_scores(world::World& w, std::uint32_t slot) {
  Scores out;
  std::optional<std::uint32_t> last_hour;
  const ObjId g = w.gang_slots.at(slot).gang;
  for (const char* list : {world::link_names::LIEUTENANTS_A, world::link_names::LIEUTENANTS_B}) {
    const auto ids = w.obj(g).child_list(list);
    // The ids are copied out first because the scoring call takes the world as mutable.
    const std::vector<ObjId> lts(ids.begin(), ids.end());
    for (const ObjId lt : lts) {
      auto part = lieutenant_scores_from(w, slot, lt, last_hour);
      out.entries.insert(out.entries.end(), part.begin(), part.end());
      if (const auto* r = w.obj(lt).data.get<Class::Lieutenant>(); r && !r->slots.empty()) out.slots = true;
    }
  }
  return out;
}

// Each turn takes the first kind still in stock, in the order of CODES, and falls back to 9 when
// all are used up. Stocks 1, 0, 2, 0, 0 for four people give 10, 1, 1, 9.
std::vector<std::uint8_t> arm_handout(const std::array<std::int32_t, 5>& stocks, std::size_t n) {
  static constexpr std::array<std::uint8_t, 5> CODES = {10, 3, 1, 2, 9};
  std::array<std::int32_t, 5> left = stocks;
  std::vector<std::uint8_t> out;
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    std::uint8_t code = 9;
    for (std::size_t k = 0; k < left.size(); ++k)
      if (left[k] > 0) {
        left[k] -= 1;
        code = CODES[k];
        break;
      }
    out.push_back(code);
  }
  return out;
}

Armed gang_ai_arm(world::World& w, std::uint32_t slot, bool fix) {
  Scores s = arm_scores(w, slot);
  plans::arm_sort(s.entries, w.rng, 1, [](int, const ArmEntry& p, const ArmEntry& e) {
    return p.a > e.a ? 1 : p.a < e.a ? -1 : 0;
  });
  // Codes are dealt from the front of the list, so reversing it turns round who gets first choice.
  if (fix) std::reverse(s.entries.begin(), s.entries.end());
  const auto& g = gang_of(w, w.gang_slots.at(slot).gang);
  // The order must match CODES in arm_handout, which pairs stock and code by position. The counts
  // are copies; the gang's own fields are not reduced here.
  const std::array<std::int32_t, 5> stocks = {
      static_cast<std::int32_t>(g.stock_weapon10), static_cast<std::int32_t>(g.stock_weapon3),
      static_cast<std::int32_t>(g.stock_weapon1), static_cast<std::int32_t>(g.stock_weapon2),
      static_cast<std::int32_t>(g.stock_weapon9)};
  const auto codes = arm_handout(stocks, s.entries.size());
  Armed out;
  out.slots = s.slots;
  for (std::size_t i = 0; i < s.entries.size(); ++i) {
    const auto person = static_cast<ObjId>(s.entries[i].b);
    set_weapon(w, person, codes[i]);
    out.weapons.emplace_back(person, codes[i]);
  }
  return out;
}

const rec::Gang& gang_of(const world::World& w, ObjId gang) {
  const auto* g = gang < w.objects.size() ? w.obj(gang).data.get<Class::Gang>() : nullptr;
  if (!g) base::fatal("internal error: entered unreachable code: gang object");
  return *g;
}

}  // namespace sim::ai::gang_ai_arm
