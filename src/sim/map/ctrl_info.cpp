/*
 * Flattens a tile's controller reference into a CtrlInfo, where the object's class decides the
 * kind and which fields are filled. An empty reference returns the defaults, with present false.
 */
#include "sim/map/ctrl_info.hpp"

#include "sim/world/world.hpp"
#include "sim/world/person_links.hpp"

namespace sim::map {

CtrlInfo ctrl_info(const world::World& w, const world::object::Ref& controller) {
  using world::object::Class;
  namespace rec = formats::save::objects::person;
  CtrlInfo c;
  const auto id = controller.to();
  if (!id) return c;
  c.present = true;
  c.id = *id;
  const auto& o = w.obj(*id);
  // Takes the first slot that names the gang, or none when no slot does.
  const auto slot_of = [&](world::ObjId gang) -> std::optional<std::uint32_t> {
    for (std::uint32_t s = 0; s < w.gang_slots.size(); ++s)
      if (w.gang_slots[s].gang == gang) return s;
    return std::nullopt;
  };
  if (o.cls == Class::Gangster) {
    c.kind = 1;
    // The slot comes from the gang link but the gang number from the squad's own flags, so one can
    // be set without the other.
    if (const auto l = world::person_links::gang_link(o))
      if (const auto gang = l->to()) c.slot = slot_of(*gang);
    if (const auto* squad = o.data.get<Class::Gangster>()) {
      c.gang_held = true;
      c.gang = static_cast<std::uint8_t>(squad->base.base.flags & 0x1F);
      c.byte_a = squad->base.skills[3];
      c.byte_b = squad->base.skills[9];
      c.wage_paid = squad->base.base.wage_paid;
    }
  } else if (o.cls == Class::Gang) {
    c.kind = 2;
    c.slot = slot_of(*id);
    if (const auto* h = o.data.part<rec::HoodBase>()) {
      c.gang_held = true;
      c.gang = static_cast<std::uint8_t>(h->flags & 0x1F);
    }
  } else {
    c.kind = 3;
  }
  return c;
}

}  // namespace sim::map
