/*
 * Applies what finished jobs and donations do to the per-gang hostility bytes of people, gangs and
 * groups. Writes go through a shared test that the slot is at most 7 and lies within the used
 * columns, and they do nothing when it fails. The functions ending in _due only check whether an
 * effect applies, and the matching _finish functions call them before acting. A donation has two
 * separate halves, bribe_pay for the money and bribe_attitudes for the goodwill.
 */
#include "sim/orders/plan_finish.hpp"

#include <algorithm>
#include <vector>

#include "sim/core/arith.hpp"
#include "sim/core/money_trace.hpp"
#include "sim/map/tile_virtuals.hpp"
#include "sim/orders/business/order_business.hpp"
#include "sim/orders/order_state.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/life_state.hpp"
#include "sim/world/person.hpp"
#include "sim/world/world.hpp"
#include "sim/world/person_links.hpp"

namespace sim::orders::plan_finish {

namespace rec = formats::save::objects::person;
using formats::save::objects::GangBytes;
using world::object::Class;
using world::object::ObjId;
using world::object::Object;

namespace {

// The actor part of a person-like object (classes Actor to T24).
const rec::Actor* actor_of(const Object& o) {
  return o.cls >= Class::Actor && o.cls <= Class::Informer ? o.data.actor() : nullptr;
}
rec::Actor* actor_of(Object& o) { return o.cls >= Class::Actor && o.cls <= Class::Informer ? o.data.actor() : nullptr; }

// The used count is taken over hostility, fear and attitude together, so a column counts as used
// if one of the three rows needs it. With a count of 4, slot 5 is left alone.
bool column(const rec::Actor& a, std::uint32_t slot) { return slot < GangBytes::used({a.hostility, a.fear, a.attitude}); }

std::uint8_t clamp_byte(std::int64_t v) { return static_cast<std::uint8_t>(std::clamp<std::int64_t>(v, 0, 255)); }

// hostility[slot] scaled by num / 2^19, by the rule of set_hostility.
void scale_rows(Object& o, std::uint8_t slot, std::uint32_t num) {
  if (slot > 7) return;
  // A hostility of 200 becomes about 190 with num 498085 and about 180 with 471870.
  set_hostility(o, slot, static_cast<std::uint8_t>(core::arith::scale_q19(hostility(o, slot), num)));
}

}  // namespace

bool gang_column(const rec::Actor& a, std::uint8_t slot) { return column(a, slot); }

std::uint8_t hostility(const Object& o, std::uint8_t slot) {
  const auto* a = actor_of(o);
  // Reading needs no used column, unlike the setters; an unused one is simply read.
  return a && slot <= 7 ? a->hostility[slot] : 0;
}

void hostility_add(Object& o, std::uint8_t slot, std::int32_t amount) {
  auto* a = actor_of(o);
  if (!a || slot > 7 || !column(*a, slot)) return;
  // The sum is widened so that it clamps instead of wrapping: 250 + 10 gives 255, and 20 - 30
  // gives 0.
  a->hostility[slot] = clamp_byte(std::int64_t{a->hostility[slot]} + amount);
}

void set_hostility(Object& o, std::uint8_t slot, std::uint8_t value) {
  auto* a = actor_of(o);
  if (!a || slot > 7 || !column(*a, slot)) return;
  // For a gang object 50 becomes 106 and 107 stays, so repeated scaling cannot bring a gang below
  // 106. Other classes take the value as it is.
  a->hostility[slot] = o.cls == Class::Gang && value < 107 ? 106 : value;
}

void attitude_hit(world::World& w, ObjId person, std::uint8_t slot, std::int16_t amount) {
  auto& o = w.obj_mut(person);
  auto* a = actor_of(o);
  if (!a || slot > 7 || !column(*a, slot)) return;
  const std::uint8_t h = clamp_byte(std::int64_t{a->hostility[slot]} + amount);
  // The floor holds for whatever was there before: 60 + 16 is 76 and becomes 106, while 100 + 16
  // stays 116.
  a->hostility[slot] = std::max<std::uint8_t>(h, 106);
}

void bribe_pay(world::World& w, std::size_t slot, std::int32_t amount) {
  if (slot >= w.gang_slots.size()) return;
  auto* g = w.obj_mut(w.gang_slots[slot].gang).data.get<Class::Gang>();
  if (!g) return;
  // The sum is done unsigned, where wrapping is defined, and cast back to the field's type. The
  // field f_504 grows by the same amount that the cash loses.
  g->cash = static_cast<decltype(g->cash)>(static_cast<std::uint32_t>(g->cash) - static_cast<std::uint32_t>(amount));
  core::money_trace::book(static_cast<std::uint32_t>(slot), "bribes and donations", -std::int64_t{amount});
  g->f_504 = static_cast<decltype(g->f_504)>(static_cast<std::uint32_t>(g->f_504) + static_cast<std::uint32_t>(amount));
}

// Goodwill works in three circles: police and mayor keep about 95 percent of their hostility, the
// groups about 90 percent, and controllers of nearby buildings lose a fixed amount.
void bribe_attitudes(world::World& w, std::uint8_t g, std::int16_t x, std::int16_t y) {
  for (const auto& official : {w.lists.police, w.lists.mayor})
    if (official && *official < w.objects.size()) scale_rows(w.obj_mut(*official), g, 498085);
  // A copy of the row is walked, so the loop holds even if the list changes while objects are
  // edited.
  const std::vector<ObjId> groups = w.lists.rows[3];
  for (ObjId id : groups) {
    if (id >= w.objects.size() || w.is_dead(id)) continue;
    auto& o = w.obj_mut(id);
    scale_rows(o, g, 471870);
    // Dock group members are records inside the group, not objects, so scale_rows cannot reach
    // them. The write below goes straight to the byte, which is why slot and column are tested
    // here again.
    if (o.cls != Class::DockGroup || g > 7) continue;
    if (auto* t = o.data.get<Class::DockGroup>())
      for (auto& m : t->members) {
        auto& a = m.base.base.base;
        if (column(a, g)) a.hostility[g] = static_cast<std::uint8_t>(core::arith::scale_q19(a.hostility[g], 471870));
      }
  }
  map::tile_virtuals::LazyAnchors anchors;
  const std::int32_t bx0 = world::block_of(x), by0 = world::block_of(y);
  for (std::int32_t by = by0 - 5; by <= by0 + 5; ++by)
    for (std::int32_t bx = bx0 - 5; bx <= bx0 + 5; ++bx) {
      // Near the city's edge the square is cut off; a donation in block (0, 0) reaches 6 x 6
      // blocks.
      if (bx < 0 || by < 0 || bx >= w.city_width() || by >= w.city_height()) continue;
      const auto index = static_cast<std::size_t>(by * w.city_width() + bx);
      auto* block = w.game.city.blocks.get_mut(index);  // stamps the block
      if (!block) continue;
      block->land_value = static_cast<std::uint8_t>(std::min(255, block->land_value + 16));
      for (std::int32_t row = 1; row <= 3; ++row)
        for (std::int32_t col = 1; col <= 3; ++col) {
          const auto* b = w.game.city.blocks.get(index);
          // Tiles lie in rows of five, and only the inner 3 x 3 are visited: row 1, column 1 is
          // cell 6 and row 3, column 3 is cell 18.
          const std::size_t cell = static_cast<std::size_t>(row * 5 + col);
          if (cell >= b->tiles.size() || b->tiles[cell].base.own_kind < 1 || b->tiles[cell].base.own_kind > 10) continue;
          const auto c = anchors.controller(w, static_cast<std::int16_t>(world::block_start(bx) + col), static_cast<std::int16_t>(world::block_start(by) + row));
          if (!c || *c >= w.objects.size() || w.obj(*c).cls == Class::CrimeEvent) continue;
          const auto* e = w.obj(*c).data.entity();
          // The amount is applied per tile, so a controller found for two tiles of kind 0x0F loses
          // 60.
          const std::int32_t amount = !e ? 0 : e->kind == 0x0F ? -30 : e->kind == 0x18 ? -40 : 0;
          if (amount != 0) hostility_add(w.obj_mut(*c), g, amount);
        }
    }
}

bool raise_wage_demand(world::World& w, std::uint16_t flags, bool has_target, ObjId person) {
  if (!has_target || person >= w.objects.size() || w.is_dead(person)) return false;
  const auto& o = w.obj(person);
  if (const auto* a = actor_of(o); a && world::life_state(*a) != 0) return false;
  // Of the masked bits, 0 and 11 must be set and 10, 12, 13 and 14 clear; the other bits do not
  // matter.
  if ((flags & 0x7C01) != 0x0801) return false;
  const auto* e = o.data.entity();
  if (!e || e->kind < 0x1A || e->kind > 0x1F) return false;
  const auto gang = world::person_links::gang_of(w, person);
  if (!gang || w.is_dead(*gang)) return false;
  if (o.cls < Class::Accountant || o.cls > Class::Lieutenant) return false;
  auto* hb = w.obj_mut(person).data.part<rec::HoodBase>();
  if (!hb) return false;
  hb->wage_demanded = static_cast<std::uint16_t>(hb->wage_demanded + 50);
  return true;
}

bool attitude_hit_due(const world::World& w, std::uint16_t flags, bool has_target, ObjId victim) {
  if ((flags & world::order_flags::DONE) == 0 || !has_target || victim >= w.objects.size()) return false;
  const auto gang = world::person_links::gang_of(w, victim);
  // The victim may be dead by now; it is his gang that must still exist.
  return gang && !w.is_dead(*gang);
}

bool order14_finish(world::World& w, const world::Person& p, std::uint16_t flags, bool has_target, ObjId victim) {
  if (!attitude_hit_due(w, flags, has_target, victim)) return false;
  // The hit lands on the gang object, not on the victim. The gang is present here because
  // attitude_hit_due has just found it.
  attitude_hit(w, *world::person_links::gang_of(w, victim), order_state::gang_slot(p), 16);
  return true;
}

bool hit_due(const world::World& w, bool has_target, ObjId target) {
  if (!has_target || target >= w.objects.size() || w.is_dead(target)) return false;
  const auto* a = actor_of(w.obj(target));
  // A target without an actor part has no life state to fail and counts as due.
  return !a || world::life_state(*a) == 0;
}

bool hit_finish(world::World& w, const world::Person& p, const formats::save::objects::person::RouteHead& order,
                bool has_target, ObjId target) {
  ++w.order_serial;
  if (!hit_due(w, has_target, target)) return false;
  // The effects read the order from the person's head, so the reported order is set on a copy and
  // the person's present order stays untouched.
  world::Person copy = p;
  copy.head = order;
  business::hit_effects_map(copy, w, nullptr, 50, true, target);
  return true;
}

}  // namespace sim::orders::plan_finish
