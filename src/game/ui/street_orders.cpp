/*
 * Answers questions about a person from its object in the world, changing nothing there.
 * is_own_hood builds on alive and on gang_number, which takes the low bits of f84. A missing
 * object gives 0, or false from the predicates.
 */
#include "game/ui/street_orders.hpp"

namespace game::ui::street_orders {

using sim::world::object::Class;
using sim::world::object::ObjId;

namespace {

const formats::save::objects::person::HoodBase* hood_record(const sim::world::World& w, ObjId p) {
  const auto* o = w.objects.get(p);
  if (!o) return nullptr;
  switch (o->cls) {
    case Class::T1C:
    case Class::Hood:
    case Class::T1F:
      return o->data.part<formats::save::objects::person::HoodBase>();
    default:
      return nullptr;
  }
}

}  // namespace

std::uint8_t kind(const sim::world::World& w, ObjId p) {
  // Indexed by class number: class 20 gives 26. The bound check below keeps classes of 32 and up
  // from reading past the end.
  static constexpr std::uint8_t TYPES[32] = {0,  7,  0,  0,  8,  9,  10, 11, 12, 13, 15, 16, 17, 18, 19, 20,
                                             21, 22, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 0};
  const auto* o = w.objects.get(p);
  if (!o) return 0;
  const auto c = static_cast<std::uint8_t>(o->cls);
  return c < 32 ? TYPES[c] : 0;
}

std::uint32_t f84(const sim::world::World& w, ObjId p) {
  const auto* h = hood_record(w, p);
  return h ? h->flags : 0;
}

// Flags of 0x63 give gang 3. A result of 0 can also mean that there is no hood record.
std::uint32_t gang_number(const sim::world::World& w, ObjId p) { return f84(w, p) & 0x1F; }

bool alive(const sim::world::World& w, ObjId p) {
  const auto* o = w.objects.get(p);
  if (!o || w.is_dead(p)) return false;
  return o->data.life_state().value_or(0) == 0;
}

bool is_own_hood(const sim::world::World& w, ObjId p, std::uint32_t gang) {
  const auto* o = w.objects.get(p);
  if (!o) return false;
  const auto c = static_cast<std::uint8_t>(o->cls);
  if (c < static_cast<std::uint8_t>(Class::T1A) || c > static_cast<std::uint8_t>(Class::T1F)) return false;
  return alive(w, p) && gang_number(w, p) == gang;
}

}  // namespace game::ui::street_orders
