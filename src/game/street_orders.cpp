/*
 * Answers questions about a person object from its flags word and life state. gang_number and
 * is_own_hood both go through f84, which reads the flags by way of hood_record's class check.
 */
#include "game/street_orders.hpp"

namespace game::street_orders {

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

// 0 also stands for a missing object or one without this record, so callers cannot tell these from
// flags of 0.
std::uint32_t f84(const sim::world::World& w, ObjId p) {
  const auto* h = hood_record(w, p);
  return h ? h->flags : 0;
}

// The low five bits: flags 0x45 give gang 5.
std::uint32_t gang_number(const sim::world::World& w, ObjId p) { return f84(w, p) & 0x1F; }

bool alive(const sim::world::World& w, ObjId p) {
  const auto* o = w.objects.get(p);
  if (!o || w.is_dead(p)) return false;
  // An object without a life state counts as alive, as one with state 0 does.
  return o->data.life_state().value_or(0) == 0;
}

bool is_own_hood(const sim::world::World& w, ObjId p, std::uint32_t gang) {
  const auto* o = w.objects.get(p);
  if (!o) return false;
  const auto c = static_cast<std::uint8_t>(o->cls);
  if (c < static_cast<std::uint8_t>(Class::T1A) || c > static_cast<std::uint8_t>(Class::T1F)) return false;
  return alive(w, p) && gang_number(w, p) == gang;
}

}  // namespace game::street_orders
