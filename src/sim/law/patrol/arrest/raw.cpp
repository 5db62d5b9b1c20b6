/*
 * Gives the arrest code checked access to single fields in the records of gang people and gangs.
 * The accessors that touch a record first test the id's range and the object's part or class, and
 * answer with false, none or null when the test fails. No state is kept here; writes go straight
 * into the world's objects.
 */
#include "sim/law/patrol/arrest/raw.hpp"

#include <array>

#include "sim/people/hood_goals/dying.hpp"
#include "sim/world/world.hpp"

namespace sim::law::patrol::arrest::raw {

namespace {
using world::object::Class;
namespace rec = formats::save::objects::person;

bool hood_class(Class c) { return c == Class::Hood || c == Class::Gangster || c == Class::Lieutenant; }

}  // namespace

bool has_flag(const world::World& w, ObjId id, std::uint32_t bit) {
  const auto* h = id < w.objects.size() ? w.obj(id).data.part<rec::HoodBase>() : nullptr;
  return h && (h->flags & bit) != 0;
}

void set_flag(world::World& w, ObjId id, std::uint32_t bit, bool on) {
  // The part is looked up read-only first, so obj_mut is reached only when there is a flags word
  // to change.
  if (id >= w.objects.size() || !w.obj(id).data.part<rec::HoodBase>()) return;
  auto* h = w.obj_mut(id).data.part<rec::HoodBase>();
  h->flags = on ? h->flags | bit : h->flags & ~bit;
}

std::uint8_t bias(const world::World&, ObjId) { return 0; }

std::optional<std::uint8_t> weapon(const world::World& w, ObjId id) {
  if (id >= w.objects.size() || !hood_class(w.obj(id).cls)) return std::nullopt;
  const auto* h = w.obj(id).data.part<rec::Hood>();
  return h ? std::optional<std::uint8_t>{h->weapon} : std::nullopt;
}

void set_weapon(world::World& w, ObjId id, std::uint8_t weapon) {
  // A value here proves the id, the class and the hood part at once, which is why the part pointer
  // can be used without another test.
  if (!raw::weapon(w, id)) return;
  w.obj_mut(id).data.part<rec::Hood>()->weapon = weapon;
}

bool holds_building(const world::World&, ObjId) { return false; }

std::optional<world::Pos> lie_low_pos(const world::World& w, ObjId gang) {
  if (gang >= w.objects.size() || w.is_dead(gang)) return std::nullopt;
  const auto* g = w.obj(gang).data.get<Class::Gang>();
  return g ? std::optional<world::Pos>{world::Pos::from_saved(g->pos_2d6)} : std::nullopt;
}

// The pointer leads into the holder's own record, so a caller changes the count in place and
// should use it at once rather than keep it.
std::uint32_t* stock(world::World& w, ObjId holder, std::uint8_t weapon) {
  const auto slot = people::hood_goals::stock_slot(weapon);
  if (!slot || holder >= w.objects.size() || w.is_dead(holder)) return nullptr;
  auto& o = w.obj_mut(holder);
  // Slot 0 is the weapon 10 count, followed by 9, 2, 1 and 3. The lieutenant's and the gang's
  // lists must keep the same order, as one slot number indexes both.
  if (o.cls == Class::Lieutenant)
    if (auto* l = o.data.get<Class::Lieutenant>()) return std::array{&l->stock_weapon10, &l->stock_weapon9, &l->stock_weapon2, &l->stock_weapon1, &l->stock_weapon3}[*slot];
  if (o.cls == Class::Gang)
    if (auto* g = o.data.get<Class::Gang>())
      return std::array{&g->stock_weapon10, &g->stock_weapon9, &g->stock_weapon2, &g->stock_weapon1,
                        &g->stock_weapon3}[*slot];
  return nullptr;
}

}  // namespace sim::law::patrol::arrest::raw
